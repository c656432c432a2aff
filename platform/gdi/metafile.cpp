// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/metafile.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace zt::gdi {
namespace {

uint16_t Word(std::string_view b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

constexpr double kPixelsPerInch = 96.0;

// The library keeps no state between pictures, but its font set-up is not
// known to be safe on two threads at once.
std::mutex& LibraryMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

bool IsWindowsMetafile(std::string_view bytes) {
  if (bytes.size() >= 22 && Word(bytes, 0) == 0xCDD7 && Word(bytes, 2) == 0x9AC6) return true;
  if (bytes.size() < 18) return false;
  const uint16_t type = Word(bytes, 0), headerWords = Word(bytes, 2), version = Word(bytes, 4);
  return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

std::optional<MetafilePicture> DrawWindowsMetafile(std::string_view bytes, int maxSide) {
  if (!IsWindowsMetafile(bytes) || maxSide <= 0) return std::nullopt;
  std::lock_guard<std::mutex> lock(LibraryMutex());
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_gd_function;
  wmfAPI* api = nullptr;
  // Errors in a record the library can pass over leave the rest drawn; it
  // writes nothing to standard error of its own.
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    return std::nullopt;
  }
  std::optional<MetafilePicture> picture;
  // The library reads the buffer only; its interface takes it unqualified.
  std::string copy(bytes);
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()),
                   static_cast<long>(copy.size())) == wmf_E_None) {
    wmfD_Rect box;
    unsigned int w = 0, h = 0;
    if (wmf_scan(api, 0, &box) == wmf_E_None &&
        wmf_display_size(api, &w, &h, kPixelsPerInch, kPixelsPerInch) == wmf_E_None && w > 0 &&
        h > 0) {
      const double scale = std::min(1.0, static_cast<double>(maxSide) / std::max(w, h));
      wmf_gd_t* gd = WMF_GD_GetData(api);
      gd->type = wmf_gd_image;
      gd->bbox = box;
      gd->width = std::max(1u, static_cast<unsigned int>(std::lround(w * scale)));
      gd->height = std::max(1u, static_cast<unsigned int>(std::lround(h * scale)));
      if (wmf_play(api, 0, &box) == wmf_E_None && gd->gd_image) {
        if (const int* from = wmf_gd_image_pixels(gd->gd_image)) {
          MetafilePicture p;
          p.width = static_cast<int>(gd->width);
          p.height = static_cast<int>(gd->height);
          p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
          for (std::size_t i = 0; i < p.pixels.size(); ++i) {
            // The library's pixels carry transparency 0 (opaque) to 127.
            const auto v = static_cast<uint32_t>(from[i]);
            const uint32_t clear = (v >> 24) & 0x7F;
            const uint32_t alpha = 255 - ((clear << 1) | (clear >> 6));
            p.pixels[i] = alpha << 24 | (v & 0xFFFFFF);
          }
          picture = std::move(p);
        }
      }
    }
    wmf_mem_close(api);
  }
  wmf_api_destroy(api);
  return picture;
}

}  // namespace zt::gdi
