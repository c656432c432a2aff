// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/tiffclient.h"

#include "controls/pageimage/image/imagefile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace ZNDImage {

namespace {

// libtiff refuses single allocations above this: a header that lies about
// its sizes cannot make it take the machine's memory.
constexpr tmsize_t kMaxSingleAlloc = tmsize_t{512} << 20;

using Client = TiffHandle::Client;

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t n) {
  auto* c = static_cast<Client*>(h);
  try {
    if (c->patchLength == 0)
      return static_cast<tmsize_t>(c->file->Read(buffer, static_cast<std::size_t>(n)));
    const uint64_t from = c->file->GetPosition() - c->base;
    const std::size_t got = c->file->Read(buffer, static_cast<std::size_t>(n));
    const uint64_t to = from + got;
    const auto at = static_cast<uint64_t>(c->patchAt);
    // Only the overlap of the bytes read and the patch is replaced: 8 bytes read from offset 0
    // with a 4-byte patch at 4 change buffer[4] to buffer[7], and a short read ends the loop
    // sooner.
    for (uint64_t i = std::max(from, at);
         i < std::min(to, at + static_cast<uint64_t>(c->patchLength)); ++i)
      static_cast<unsigned char*>(buffer)[i - from] = c->patch[i - at];
    return static_cast<tmsize_t>(got);
  } catch (...) {
    // libtiff calls back from C: a failed read is a short read, never an exception.
    return 0;
  }
}

tmsize_t WriteProc(thandle_t h, void* buffer, tmsize_t n) {
  auto* c = static_cast<Client*>(h);
  try {
    c->file->Write(buffer, static_cast<std::size_t>(n));
    return n;
  } catch (...) {
    // The first failure is the one kept; Close rethrows it, while libtiff sees just a write of 0
    // bytes.
    if (!c->writeError) c->writeError = std::current_exception();
    return 0;
  }
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  auto* c = static_cast<Client*>(h);
  try {
    uint64_t pos = 0;
    if (whence == SEEK_SET) {
      pos = c->file->Seek(static_cast<int64_t>(c->base + offset), CFile::SeekFrom::Begin);
    } else if (whence == SEEK_CUR) {
      // A backward step arrives as a huge unsigned offset, which the cast makes negative. With
      // base 100, position 110 and a step of -20, the target 90 is raised to 100 and the result is
      // 0.
      const int64_t target = static_cast<int64_t>(c->file->GetPosition()) +
                             static_cast<int64_t>(offset);
      pos = c->file->Seek(std::max<int64_t>(target, static_cast<int64_t>(c->base)),
                          CFile::SeekFrom::Begin);
    } else {
      pos = c->file->Seek(std::max<int64_t>(static_cast<int64_t>(offset),
                                            -static_cast<int64_t>(c->base)),
                          CFile::SeekFrom::End);
    }
    return pos - c->base;
  } catch (...) {
    // libtiff calls back from C: a failed seek is its error value.
    return static_cast<toff_t>(-1);
  }
}

int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t h) {
  auto* c = static_cast<Client*>(h);
  const uint64_t length = c->file->GetLength();
  // A file shorter than base counts as empty; the bare subtraction would wrap to a huge size.
  return length > c->base ? length - c->base : 0;
}

// 0 means nothing was mapped, so libtiff gets its bytes through ReadProc, where the patch is
// applied.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int KeepError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  auto* message = static_cast<std::string*>(user);
  if (message != nullptr && message->empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    *message = std::string(module != nullptr ? module : "TIFF") + ": " + text;
  }
  // Nonzero tells libtiff the message is dealt with, so its global handler is not called as well.
  return 1;
}

int DropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffHandle::TiffHandle(CFile* file, const char* mode) {
  client_.file = file;
  client_.base = file->GetPosition();
  client_.message = &message_;
  Open(mode);
}

TiffHandle::TiffHandle(CFile* file, const TiffDirectoryAt& first) {
  client_.file = file;
  client_.base = file->GetPosition();
  client_.message = &message_;
  // The pointer follows the byte order mark and the version (and in a
  // BigTIFF file the pointers' size and a reserved word).
  client_.patchAt = first.bigTiff ? 8 : 4;
  client_.patchLength = first.bigTiff ? 8 : 4;
  for (int i = 0; i < client_.patchLength; ++i) {
    // Offset 0x0102 in a classic file becomes 02 01 00 00 when little-endian and 00 00 01 02 when
    // big-endian.
    const int shift = 8 * (first.bigEndian ? client_.patchLength - 1 - i : i);
    client_.patch[i] = static_cast<unsigned char>(first.offset >> shift);
  }
  Open("r");
  client_.patchLength = 0;  // libtiff reads the header once, as it opens
}

void TiffHandle::Open(const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAlloc);
  TIFFOpenOptionsSetErrorHandlerExtR(options, &KeepError, &message_);
  TIFFOpenOptionsSetWarningHandlerExtR(options, &DropWarning, nullptr);
  const std::string fullMode = std::string(mode) + "m";
  // libtiff holds the addresses of client_ and message_ from here on, so the handle must stay
  // where it was built until TIFFClose.
  tif_ = TIFFClientOpenExt("page image", fullMode.c_str(), &client_, &ReadProc,
                           &WriteProc, &SeekProc, &CloseProc, &SizeProc,
                           &MapProc, &UnmapProc, options);
  TIFFOpenOptionsFree(options);
}

// Reports nothing: a write failure still kept in client_ is lost with the handle, so a writer
// calls Close first.
TiffHandle::~TiffHandle() {
  if (tif_ != nullptr) TIFFClose(tif_);
}

bool TiffHandle::Close() {
  bool ok = true;
  if (tif_ != nullptr) {
    // Flushed before message_ is looked at, so that an error in writing what is still pending
    // counts. An error kept since the opening gives false too.
    TIFFFlush(tif_) ;
    ok = message_.empty();
    TIFFClose(tif_);
    tif_ = nullptr;
  }
  if (client_.writeError) {
    std::exception_ptr error = client_.writeError;
    // Cleared before the throw, so a second Close does not raise it again.
    client_.writeError = nullptr;
    std::rethrow_exception(error);
  }
  return ok;
}

}  // namespace ZNDImage
