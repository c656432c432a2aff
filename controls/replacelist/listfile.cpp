// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/listfile.h"

#include <algorithm>
#include <vector>

#include "platform/core/text.h"

namespace swaplex {
namespace {

// Reads little-endian fields; every read checks what is left, so a damaged
// length can never reach past the end or ask for more memory than the file.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Left() const { return bytes_.size() - pos_; }

  bool U8(uint32_t& v) { return Read(1, v); }
  bool U16(uint32_t& v) { return Read(2, v); }
  bool U32(uint32_t& v) { return Read(4, v); }
  bool I32(int32_t& v) {
    uint32_t u = 0;
    if (!Read(4, u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }

  // A length below 255 takes one byte; 0xFF announces a 16-bit length, and 0xFFFF after it a
  // 32-bit one. 300 characters are stored as FF 2C 01 and then 300 bytes.
  bool CountedString(std::u32string& out) {
    uint32_t len = 0;
    if (!U8(len)) return false;
    if (len == 0xFF) {
      if (!U16(len)) return false;
      if (len == 0xFFFE) return false;  // 16-bit text: never written
      if (len == 0xFFFF && !U32(len)) return false;
    }
    if (len > Left()) return false;
    out.resize(len);
    for (uint32_t k = 0; k < len; ++k)
      out[k] = zt::text::Cp1252Char(static_cast<unsigned char>(bytes_[pos_ + k]));
    pos_ += len;
    return true;
  }

 private:
  // Consumes nothing when too few bytes are left. The lowest byte comes first, so 2C 01 gives 0x2C
  // + 0x100 = 300.
  bool Read(std::size_t size, uint32_t& v) {
    if (Left() < size) return false;
    v = 0;
    for (std::size_t k = 0; k < size; ++k)
      v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_ + k])) << (8 * k);
    pos_ += size;
    return true;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

void PutLE(std::string& out, uint32_t v, int size) {
  for (int k = 0; k < size; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

// In the range below, a character that would be read back as another one becomes '?': U+0080 does,
// because byte 0x80 is the euro sign in Windows-1252.
char CodePageByte(char32_t c) {
  // The codes the code page leaves undefined were read as themselves.
  if (c >= 0x80 && c <= 0x9F)
    return static_cast<char>(zt::text::Cp1252Char(static_cast<unsigned char>(c)) == c ? c : '?');
  return static_cast<char>(zt::text::Cp1252Code(c));
}

// The limits mirror CountedString: 254 characters take the one-byte length, 255 the 16-bit one.
// 65,534 already needs the 32-bit form, because the reader rejects 0xFFFE as a length.
void PutCountedString(std::string& out, std::u32string_view s) {
  const auto len = static_cast<uint32_t>(s.size());
  if (len < 0xFF) {
    PutLE(out, len, 1);
  } else if (len < 0xFFFE) {
    PutLE(out, 0xFF, 1);
    PutLE(out, len, 2);
  } else {
    PutLE(out, 0xFF, 1);
    PutLE(out, 0xFFFF, 2);
    PutLE(out, len, 4);
  }
  for (char32_t c : s) out.push_back(CodePageByte(c));
}

// NextReplItem cuts the first character off as the case flag, so a key without one must not get
// into the list.
bool IsEntryKey(std::u32string_view key) {
  return !key.empty() && (key[0] == U'Y' || key[0] == U'N');
}

}  // namespace

// Picks the first size above one and a half times n: 400 entries give 600 and so 1009 buckets,
// while 5,000 give the cap of 7001. Zero or a negative count gives 503.
std::size_t BucketCount(int64_t n) {
  const int64_t m = n + n / 2;
  for (int64_t size : {503, 1009, 2003, 3001, 4001, 5003, 6007})
    if (m < size) return static_cast<std::size_t>(size);
  return 7001;
}

std::optional<ListData> ParseListFile(std::string_view bytes) {
  ByteReader in(bytes);
  ListData list;
  int32_t firstCount = 0;
  uint32_t count = 0;
  if (!in.I32(list.maxCoreLength) || !in.I32(list.maxLeadingPunctuation) ||
      !in.I32(list.maxTrailingPunctuation) || !in.I32(firstCount) || !in.U16(count))
    return std::nullopt;
  if (count == 0xFFFF && !in.U32(count)) return std::nullopt;
  // The maxima only ever grow from 0; a negative one is damage.
  if (list.maxCoreLength < 0 || list.maxLeadingPunctuation < 0 || list.maxTrailingPunctuation < 0)
    return std::nullopt;
  // Every entry takes at least two bytes.
  if (count > in.Left() / 2) return std::nullopt;
  // This first count only sizes the table, and BucketCount bounds it; the loop runs on the second
  // count, which was checked against the bytes left.
  list.entries.rehash(BucketCount(firstCount));
  std::u32string key, replacement;
  for (uint32_t k = 0; k < count; ++k) {
    if (!in.CountedString(key) || !in.CountedString(replacement) || !IsEntryKey(key))
      return std::nullopt;
    // If a key occurs twice, the later entry wins.
    list.entries.insert_or_assign(key, replacement);
  }
  return list;
}

std::string SerializeListFile(const ListData& list) {
  std::vector<const std::pair<const std::u32string, std::u32string>*> order;
  order.reserve(list.entries.size());
  // The largest header: four 32-bit fields, a 16-bit count and its 32-bit extension. The 14 added
  // below is two length prefixes of at most 7 bytes.
  std::size_t size = 22;
  for (const auto& entry : list.entries) {
    order.push_back(&entry);
    size += entry.first.size() + entry.second.size() + 14;
  }
  // Sorted so that the same list gives the same bytes whatever the order in the hash map.
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->first < b->first; });

  std::string out;
  out.reserve(size);
  const auto n = static_cast<uint32_t>(list.entries.size());
  PutLE(out, static_cast<uint32_t>(list.maxCoreLength), 4);
  PutLE(out, static_cast<uint32_t>(list.maxLeadingPunctuation), 4);
  PutLE(out, static_cast<uint32_t>(list.maxTrailingPunctuation), 4);
  PutLE(out, n, 4);
  // Unlike a string length, 65,534 still fits the short form here; from 65,535 on, a marker and a
  // 32-bit count are written.
  if (n < 0xFFFF) {
    PutLE(out, n, 2);
  } else {
    PutLE(out, 0xFFFF, 2);
    PutLE(out, n, 4);
  }
  for (const auto* entry : order) {
    PutCountedString(out, entry->first);
    PutCountedString(out, entry->second);
  }
  return out;
}

}  // namespace swaplex
