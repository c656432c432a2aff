// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for stored thumbnails: the check a fill makes and
// the decode a drawn thumbnail gets.
#include <cstddef>
#include <cstdint>
#include <string>

#include "outside/thumbnails/thumbnaillist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool whole = zt::thumbnails::ThumbnailLooksWhole(bytes);
  const zt::gdi::Bitmap picture = zt::thumbnails::DecodeThumbnail(bytes);
  if (!whole && !picture.IsEmpty()) __builtin_trap();  // decoded what the check refused
  if (picture.Width() > zt::thumbnails::kStoredSide || picture.Height() > zt::thumbnails::kStoredSide)
    __builtin_trap();
  return 0;
}
