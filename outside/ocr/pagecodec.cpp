// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/pagecodec.h"

#include <zlib.h>

#include <cstring>

#include "outside/ocr/ocrerrors.h"
#include "platform/core/text.h"

namespace zt::ocr::detail {
namespace {

// Turns a page's content into one self-checking byte string and back. EncodePage writes the body
// into its own Writer first, because the header must state its length, then wraps it in a second
// Writer that ends with a CRC. DecodePage checks the envelope from the outside in before it parses
// the body through a Reader. Both walk the fields in the same order, so a change to one needs the
// same change in the other.
constexpr char kMagic[8] = {'Z', 'T', 'O', 'C', 'R', 'P', 'G', 0x1A};
// Magic, version and body length make 14 bytes, so the body starts at offset 14. The closing CRC
// is not counted, which is why DecodePage adds 4 to this.
constexpr std::size_t kHeaderBytes = 8 + 2 + 4;
// The smallest encoding of a word, a line and a region: what a count may
// promise per item at most.
constexpr std::size_t kWordBytes = 16 + 4;
constexpr std::size_t kLineBytes = 16 + 4;
constexpr std::size_t kRegionBytes = 16 + 4 + 4;
// A zone has no variable part, so this is its exact size, not just a lower bound.
constexpr std::size_t kZoneBytes = 4 + 16;

class Writer {
 public:
  void U16(uint16_t v) {
    out_.push_back(static_cast<char>(v & 0xFF));
    out_.push_back(static_cast<char>(v >> 8));
  }
  // Shifting makes the output independent of the host's byte order: 0x01020304 goes out as 04 03
  // 02 01.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Rect(const OcrRect& r) {
    I32(r.left);
    I32(r.top);
    I32(r.right);
    I32(r.bottom);
  }
  void Count(std::size_t n) { U32(static_cast<uint32_t>(n)); }
  void Bytes(std::string_view b) { out_.append(b); }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  uint32_t U32() {
    Need(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      // Without the step through unsigned char, a byte such as 0xFF would sign-extend where char
      // is signed and set all the higher bits of v.
      v |= static_cast<uint32_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
    }
    pos_ += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  OcrRect Rect() {
    OcrRect r;
    r.left = I32();
    r.top = I32();
    r.right = I32();
    r.bottom = I32();
    return r;
  }
  // A count of items of at least itemBytes each.
  std::size_t Count(std::size_t itemBytes) {
    const uint32_t n = U32();
    // Dividing the bytes left cannot overflow as n * itemBytes could. With 100 bytes left and
    // 20-byte items, 5 passes and 6 raises, before the caller resizes anything to n.
    if (n > (in_.size() - pos_) / itemBytes) Damaged();
    return n;
  }
  std::string_view Bytes(std::size_t n) {
    Need(n);
    std::string_view b = in_.substr(pos_, n);
    pos_ += n;
    return b;
  }
  bool AtEnd() const { return pos_ == in_.size(); }

 private:
  void Need(std::size_t n) const {
    // pos_ moves only after this check, so it never passes the end and the subtraction cannot
    // wrap.
    if (in_.size() - pos_ < n) Damaged();
  }
  [[noreturn]] static void Damaged() { RaiseOcr(kErrStreamDamaged); }
  std::string_view in_;
  std::size_t pos_ = 0;
};

uint32_t Crc(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace

std::string EncodePage(const PageContent& content) {
  Writer body;
  body.I32(content.width);
  body.I32(content.height);
  body.I32(content.dpi);
  body.Count(content.zones.size());
  for (const ZoneData& z : content.zones) {
    body.I32(z.kind);
    body.Rect(z.rect);
  }
  body.Count(content.regions.size());
  for (const RegionData& r : content.regions) {
    body.Rect(r.rect);
    body.I32(r.fromArea);
    body.Count(r.lines.size());
    for (const LineData& l : r.lines) {
      body.Rect(l.rect);
      body.Count(l.words.size());
      for (const WordData& w : l.words) {
        body.Rect(w.rect);
        body.Count(w.text.size());
        body.Bytes(w.text);
      }
    }
  }
  Writer all;
  all.Bytes(std::string_view(kMagic, sizeof kMagic));
  all.U16(kStreamVersion);
  all.Count(body.Out().size());
  all.Bytes(body.Out());
  // The CRC is computed before U32 appends it, so it covers magic, version, length and body but
  // not itself.
  all.U32(Crc(all.Out()));
  // Out() returns a reference, so without the move the whole string would be copied.
  return std::move(all.Out());
}

PageContent DecodePage(std::string_view bytes) {
  // The size test keeps memcmp inside the input; anything shorter than the magic, empty input
  // included, counts as foreign rather than damaged.
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    RaiseOcr(kErrStreamForeign);
  }
  // At least 18 bytes from here on, which keeps the fixed offsets below in range and the length
  // subtraction from wrapping.
  if (bytes.size() < kHeaderBytes + 4) RaiseOcr(kErrStreamDamaged);
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const uint16_t version = static_cast<uint16_t>(byteAt(8) | (byteAt(9) << 8));
  // Tested before length and CRC, so a stream of another version is reported as that even if the
  // rest of its layout differs.
  if (version != kStreamVersion) {
    RaiseOcr(kErrStreamVersion, "version " + std::to_string(version));
  }
  Reader header(bytes.substr(10, 4));
  const uint32_t bodyBytes = header.U32();
  // The length must match exactly: a 50-byte stream has to state 32. Both a cut tail and extra
  // bytes at the end are refused.
  if (bodyBytes != bytes.size() - kHeaderBytes - 4) RaiseOcr(kErrStreamDamaged);
  Reader crc(bytes.substr(bytes.size() - 4));
  if (crc.U32() != Crc(bytes.substr(0, bytes.size() - 4))) RaiseOcr(kErrStreamDamaged);

  Reader in(bytes.substr(kHeaderBytes, bodyBytes));
  PageContent c;
  c.width = in.I32();
  c.height = in.I32();
  c.dpi = in.I32();
  const std::size_t zones = in.Count(kZoneBytes);
  c.zones.resize(zones);
  for (ZoneData& z : c.zones) {
    z.kind = in.I32();
    z.rect = in.Rect();
  }
  const std::size_t regions = in.Count(kRegionBytes);
  c.regions.resize(regions);
  for (RegionData& r : c.regions) {
    r.rect = in.Rect();
    r.fromArea = in.I32();
    r.lines.resize(in.Count(kLineBytes));
    for (LineData& l : r.lines) {
      l.rect = in.Rect();
      l.words.resize(in.Count(kWordBytes));
      for (WordData& w : l.words) {
        w.rect = in.Rect();
        const std::size_t length = in.Count(1);
        w.text = std::string(in.Bytes(length));
        // The CRC only shows that the bytes are unchanged, not that they make sense, so the text
        // is still checked word by word.
        if (!text::IsValidUtf8(w.text)) RaiseOcr(kErrStreamDamaged);
      }
    }
  }
  // Body bytes left over after the last region are an error too. A width or height of 0 is
  // accepted, a dpi of 0 is not.
  if (!in.AtEnd() || c.width < 0 || c.height < 0 || c.dpi <= 0) RaiseOcr(kErrStreamDamaged);
  return c;
}

}  // namespace zt::ocr::detail
