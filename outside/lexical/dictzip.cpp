// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/dictzip.h"

#include <zlib.h>

#include <utility>

#include "platform/core/files.h"

namespace zt::lexical {
namespace {

// Gives random access to a dictd data file held in memory. Open passes the file's bytes to
// OpenBytes, which takes anything without the gzip magic as plain data and sends the rest through
// ParseHeader. That fills chunkStart_ or, without a chunk table, swaps bytes_ for the inflated
// whole. Read turns an uncompressed range into chunk numbers and inflates those chunks afresh on
// each call.
constexpr unsigned char kGzip1 = 0x1f, kGzip2 = 0x8b;
constexpr int kFlagCrc = 2, kFlagExtra = 4, kFlagName = 8, kFlagComment = 16;
// A plain gzip file (no chunk table) is inflated whole, up to this size.
constexpr uint64_t kMaxWholeSize = uint64_t{512} << 20;

// The casts keep a byte above 0x7f from being sign-extended; hex bytes 34 12 give 0x1234. The
// caller must have checked that at + 1 lies inside b.
uint32_t Le16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
uint32_t Le32(const std::string& b, std::size_t at) {
  return Le16(b, at) | (Le16(b, at + 2) << 16);
}

// Inflates raw deflate data; up to limit bytes of output.
std::optional<std::string> Inflate(std::string_view in, uint64_t limit) {
  z_stream z{};
  // Negative window bits make zlib expect raw deflate, without a header or trailer of its own.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char buffer[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_SYNC_FLUSH);
    const std::size_t got = sizeof buffer - z.avail_out;
    // Tested before appending, so out never grows past limit however far the data would expand.
    if (out.size() + got > limit) {
      inflateEnd(&z);
      return std::nullopt;
    }
    out.append(buffer, got);
    if (rc == Z_BUF_ERROR && z.avail_in == 0) rc = Z_STREAM_END;  // a chunk ends mid-stream
    if (rc == Z_OK && got == 0 && z.avail_in == 0) rc = Z_STREAM_END;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

bool DictzipFile::Fail(std::string why) {
  problem_ = std::move(why);
  open_ = false;
  bytes_.clear();
  chunkStart_.clear();
  return false;
}

bool DictzipFile::Open(const std::string& path) {
  int error = 0;
  auto bytes = zt::files::ReadFile(path, &error);
  if (!bytes) return Fail("\"" + path + "\" cannot be read: " + zt::files::ErrorText(error));
  return OpenBytes(std::move(*bytes));
}

bool DictzipFile::OpenBytes(std::string bytes) {
  bytes_ = std::move(bytes);
  problem_.clear();
  chunkStart_.clear();
  compressed_ = bytes_.size() >= 2 && static_cast<unsigned char>(bytes_[0]) == kGzip1 &&
                static_cast<unsigned char>(bytes_[1]) == kGzip2;
  if (!compressed_) {
    size_ = bytes_.size();
    open_ = true;
    return true;
  }
  open_ = ParseHeader();
  return open_;
}

bool DictzipFile::ParseHeader() {
  const std::string& b = bytes_;
  // 18 bytes are the fixed 10-byte gzip header plus the 8-byte trailer.
  if (b.size() < 18 || b[2] != 8) return Fail("not a deflate file");
  const int flags = static_cast<unsigned char>(b[3]);
  std::size_t pos = 10;
  uint32_t chunkCount = 0;
  std::vector<uint32_t> sizes;
  if (flags & kFlagExtra) {
    const uint32_t xlen = Le16(b, pos);
    pos += 2;
    if (pos + xlen > b.size()) return Fail("damaged header");
    const std::size_t end = pos + xlen;
    while (pos + 4 <= end) {
      const uint32_t len = Le16(b, pos + 2);
      const std::size_t data = pos + 4;
      if (data + len > end) return Fail("damaged header");
      if (b[pos] == 'R' && b[pos + 1] == 'A' && len >= 6) {
        chunkLength_ = Le16(b, data + 2);
        chunkCount = Le16(b, data + 4);
        // Three two-byte numbers precede the sizes, so three chunks need a len of at least 6 + 2 *
        // 3 = 12.
        if (chunkLength_ == 0 || len < 6 + 2 * chunkCount) return Fail("damaged chunk table");
        for (uint32_t i = 0; i < chunkCount; ++i) sizes.push_back(Le16(b, data + 6 + 2 * i));
      }
      pos = data + len;
    }
    pos = end;
  }
  for (int flag : {kFlagName, kFlagComment}) {
    if (!(flags & flag)) continue;
    while (pos < b.size() && b[pos] != 0) ++pos;
    // Steps over the closing zero. Without one, pos ends beyond b.size() and the check before
    // dataEnd refuses the file.
    ++pos;
  }
  if (flags & kFlagCrc) pos += 2;
  if (pos + 8 > b.size()) return Fail("damaged header");
  const uint64_t dataEnd = b.size() - 8;
  if (sizes.empty()) {
    // An ordinary gzip file: inflate it whole.
    auto all = Inflate(std::string_view(b).substr(pos, dataEnd - pos), kMaxWholeSize);
    if (!all) return Fail("damaged compressed data");
    // b refers to bytes_, so pos and dataEnd mean nothing after this line; clearing compressed_
    // sends Read down its plain path.
    bytes_ = std::move(*all);
    compressed_ = false;
    size_ = bytes_.size();
    return true;
  }
  uint64_t at = pos;
  for (uint32_t s : sizes) {
    chunkStart_.push_back(at);
    at += s;
  }
  // The extra entry gives the last chunk an end: pos 40 with sizes 100 and 80 makes 40, 140, 220.
  chunkStart_.push_back(at);
  if (at > dataEnd) return Fail("the chunk table runs past the end of the file");
  // The uncompressed size modulo 2^32 stands in the trailer; the chunks
  // bound it from above.
  const uint64_t isize = Le32(b, b.size() - 4);
  const uint64_t most = uint64_t{chunkLength_} * chunkCount;
  size_ = isize <= most ? isize : most;
  return true;
}

std::optional<std::string> DictzipFile::Read(uint64_t offset, uint32_t size) const {
  // Subtracting avoids offset + size, which could wrap.
  if (!open_ || offset > size_ || size > size_ - offset) return std::nullopt;
  if (!compressed_) return bytes_.substr(offset, size);
  if (size == 0) return std::string();
  // With chunkLength_ 1000, offset 2500 and size 600, first is 2, last is 3099 / 1000 = 3 and skip
  // is 500.
  const uint64_t first = offset / chunkLength_;
  const uint64_t last = (offset + size - 1) / chunkLength_;
  if (last + 1 >= chunkStart_.size()) return std::nullopt;
  std::string out;
  for (uint64_t i = first; i <= last; ++i) {
    std::string_view chunk(bytes_.data() + chunkStart_[i], chunkStart_[i + 1] - chunkStart_[i]);
    auto data = Inflate(chunk, chunkLength_);
    if (!data) return std::nullopt;
    out += *data;
  }
  const uint64_t skip = offset - first * chunkLength_;
  // Chunks may inflate to less than the header promised, and substr would then come up short or
  // throw.
  if (skip + size > out.size()) return std::nullopt;
  return out.substr(skip, size);
}

}  // namespace zt::lexical
