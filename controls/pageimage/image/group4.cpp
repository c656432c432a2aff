// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/group4.h"

#include <array>
#include <string_view>

namespace ZNDImage {
namespace {

// The run-length codes of the fax standard (ITU-T T.4, tables 2 and 3):
// terminating codes for runs 0 to 63, make-up codes for multiples of 64,
// and the make-up codes from 1792 to 2560 both colours share.
struct RunCode {
  int run;
  std::string_view code;
};
constexpr RunCode kWhiteTerminating[] = {
    {0, "00110101"}, {1, "000111"}, {2, "0111"}, {3, "1000"}, {4, "1011"}, {5, "1100"},
    {6, "1110"}, {7, "1111"}, {8, "10011"}, {9, "10100"}, {10, "00111"}, {11, "01000"},
    {12, "001000"}, {13, "000011"}, {14, "110100"}, {15, "110101"}, {16, "101010"}, {17, "101011"},
    {18, "0100111"}, {19, "0001100"}, {20, "0001000"}, {21, "0010111"}, {22, "0000011"},
    {23, "0000100"}, {24, "0101000"}, {25, "0101011"}, {26, "0010011"}, {27, "0100100"},
    {28, "0011000"}, {29, "00000010"}, {30, "00000011"}, {31, "00011010"}, {32, "00011011"},
    {33, "00010010"}, {34, "00010011"}, {35, "00010100"}, {36, "00010101"}, {37, "00010110"},
    {38, "00010111"}, {39, "00101000"}, {40, "00101001"}, {41, "00101010"}, {42, "00101011"},
    {43, "00101100"}, {44, "00101101"}, {45, "00000100"}, {46, "00000101"}, {47, "00001010"},
    {48, "00001011"}, {49, "01010010"}, {50, "01010011"}, {51, "01010100"}, {52, "01010101"},
    {53, "00100100"}, {54, "00100101"}, {55, "01011000"}, {56, "01011001"}, {57, "01011010"},
    {58, "01011011"}, {59, "01001010"}, {60, "01001011"}, {61, "00110010"}, {62, "00110011"},
    {63, "00110100"}};
constexpr RunCode kWhiteMakeUp[] = {
    {64, "11011"}, {128, "10010"}, {192, "010111"}, {256, "0110111"}, {320, "00110110"},
    {384, "00110111"}, {448, "01100100"}, {512, "01100101"}, {576, "01101000"}, {640, "01100111"},
    {704, "011001100"}, {768, "011001101"}, {832, "011010010"}, {896, "011010011"},
    {960, "011010100"}, {1024, "011010101"}, {1088, "011010110"}, {1152, "011010111"},
    {1216, "011011000"}, {1280, "011011001"}, {1344, "011011010"}, {1408, "011011011"},
    {1472, "010011000"}, {1536, "010011001"}, {1600, "010011010"}, {1664, "011000"},
    {1728, "010011011"}};
constexpr RunCode kBlackTerminating[] = {
    {0, "0000110111"}, {1, "010"}, {2, "11"}, {3, "10"}, {4, "011"}, {5, "0011"}, {6, "0010"},
    {7, "00011"}, {8, "000101"}, {9, "000100"}, {10, "0000100"}, {11, "0000101"}, {12, "0000111"},
    {13, "00000100"}, {14, "00000111"}, {15, "000011000"}, {16, "0000010111"}, {17, "0000011000"},
    {18, "0000001000"}, {19, "00001100111"}, {20, "00001101000"}, {21, "00001101100"},
    {22, "00000110111"}, {23, "00000101000"}, {24, "00000010111"}, {25, "00000011000"},
    {26, "000011001010"}, {27, "000011001011"}, {28, "000011001100"}, {29, "000011001101"},
    {30, "000001101000"}, {31, "000001101001"}, {32, "000001101010"}, {33, "000001101011"},
    {34, "000011010010"}, {35, "000011010011"}, {36, "000011010100"}, {37, "000011010101"},
    {38, "000011010110"}, {39, "000011010111"}, {40, "000001101100"}, {41, "000001101101"},
    {42, "000011011010"}, {43, "000011011011"}, {44, "000001010100"}, {45, "000001010101"},
    {46, "000001010110"}, {47, "000001010111"}, {48, "000001100100"}, {49, "000001100101"},
    {50, "000001010010"}, {51, "000001010011"}, {52, "000000100100"}, {53, "000000110111"},
    {54, "000000111000"}, {55, "000000100111"}, {56, "000000101000"}, {57, "000001011000"},
    {58, "000001011001"}, {59, "000000101011"}, {60, "000000101100"}, {61, "000001011010"},
    {62, "000001100110"}, {63, "000001100111"}};
constexpr RunCode kBlackMakeUp[] = {
    {64, "0000001111"}, {128, "000011001000"}, {192, "000011001001"}, {256, "000001011011"},
    {320, "000000110011"}, {384, "000000110100"}, {448, "000000110101"}, {512, "0000001101100"},
    {576, "0000001101101"}, {640, "0000001001010"}, {704, "0000001001011"}, {768, "0000001001100"},
    {832, "0000001001101"}, {896, "0000001110010"}, {960, "0000001110011"},
    {1024, "0000001110100"}, {1088, "0000001110101"}, {1152, "0000001110110"},
    {1216, "0000001110111"}, {1280, "0000001010010"}, {1344, "0000001010011"},
    {1408, "0000001010100"}, {1472, "0000001010101"}, {1536, "0000001011010"},
    {1600, "0000001011011"}, {1664, "0000001100100"}, {1728, "0000001100101"}};
constexpr RunCode kSharedMakeUp[] = {
    {1792, "00000001000"}, {1856, "00000001100"}, {1920, "00000001101"}, {1984, "000000010010"},
    {2048, "000000010011"}, {2112, "000000010100"}, {2176, "000000010101"}, {2240, "000000010110"},
    {2304, "000000010111"}, {2368, "000000011100"}, {2432, "000000011101"}, {2496, "000000011110"},
    {2560, "000000011111"}};

// A run code looked up by the next kPeek bits: the run, the code's length,
// and whether a terminating code follows (make-up) or the run ends.
enum class Kind : uint8_t { kNone, kEnds, kGoesOn };
struct RunEntry {
  uint16_t run = 0;
  uint8_t length = 0;
  Kind kind = Kind::kNone;
};

template <int kPeek>
struct RunTable {
  std::array<RunEntry, std::size_t{1} << kPeek> entries{};
  constexpr void Put(const RunCode* codes, std::size_t count, Kind kind) {
    for (std::size_t i = 0; i < count; ++i) {
      const int length = static_cast<int>(codes[i].code.size());
      uint32_t value = 0;
      for (char c : codes[i].code) value = value * 2 + (c == '1' ? 1 : 0);
      const int spare = kPeek - length;
      for (uint32_t k = 0; k < (uint32_t{1} << spare); ++k)
        entries[(value << spare) | k] = {static_cast<uint16_t>(codes[i].run),
                                         static_cast<uint8_t>(length), kind};
    }
  }
};

template <int kPeek, std::size_t T, std::size_t M>
constexpr RunTable<kPeek> MakeRunTable(const RunCode (&terminating)[T], const RunCode (&makeUp)[M]) {
  RunTable<kPeek> table;
  table.Put(terminating, T, Kind::kEnds);
  table.Put(makeUp, M, Kind::kGoesOn);
  table.Put(kSharedMakeUp, std::size(kSharedMakeUp), Kind::kGoesOn);
  return table;
}

// White codes are at most 12 bits long, black ones 13.
constexpr int kWhitePeek = 12, kBlackPeek = 13;
constexpr auto kWhiteRuns = MakeRunTable<kWhitePeek>(kWhiteTerminating, kWhiteMakeUp);
constexpr auto kBlackRuns = MakeRunTable<kBlackPeek>(kBlackTerminating, kBlackMakeUp);

// The two-dimensional modes (T.4 table 4) by the next 7 bits.
enum class Mode : uint8_t { kNone, kPass, kHorizontal, kVertical };
struct ModeEntry {
  Mode mode = Mode::kNone;
  int8_t offset = 0;  // a vertical mode's a1 - b1
  uint8_t length = 0;
};
constexpr std::array<ModeEntry, 128> MakeModeTable() {
  std::array<ModeEntry, 128> table{};
  for (int v = 0; v < 128; ++v) {
    ModeEntry& e = table[static_cast<std::size_t>(v)];
    if (v >= 0x40) e = {Mode::kVertical, 0, 1};          // 1
    else if (v >> 4 == 3) e = {Mode::kVertical, 1, 3};   // 011
    else if (v >> 4 == 2) e = {Mode::kVertical, -1, 3};  // 010
    else if (v >> 4 == 1) e = {Mode::kHorizontal, 0, 3}; // 001
    else if (v >> 3 == 1) e = {Mode::kPass, 0, 4};       // 0001
    else if (v >> 1 == 3) e = {Mode::kVertical, 2, 6};   // 000011
    else if (v >> 1 == 2) e = {Mode::kVertical, -2, 6};  // 000010
    else if (v == 3) e = {Mode::kVertical, 3, 7};        // 0000011
    else if (v == 2) e = {Mode::kVertical, -3, 7};       // 0000010
    // 0000001 (an extension) and 0000000 (an end of line or block) stop.
  }
  return table;
}
constexpr auto kModes = MakeModeTable();

constexpr std::array<uint8_t, 256> MakeReversed() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    int r = 0;
    for (int b = 0; b < 8; ++b)
      if (i & (1 << b)) r |= 0x80 >> b;
    table[static_cast<std::size_t>(i)] = static_cast<uint8_t>(r);
  }
  return table;
}
constexpr auto kReversed = MakeReversed();

// A row written from its changing elements: black from changes[0] to
// changes[1], from changes[2] ...
template <bool kBlackIsOne>
void WriteRow(uint8_t* row, const int32_t* changes, uint32_t count, uint32_t width) {
  RowOfSpans<kBlackIsOne> spans(row, width);
  for (uint32_t i = 0; i < count; i += 2) {
    const auto from = static_cast<uint32_t>(changes[i]);
    const uint32_t to = i + 1 < count ? static_cast<uint32_t>(changes[i + 1]) : width;
    if (from < to) spans.Black(from, to);
  }
  spans.End();
}

// The code's bits, held in a local of the row's decode so that they stay
// in registers beside the row's stores.
struct Bits {
  const uint8_t* at;
  const uint8_t* end;
  bool lowBitFirst;
  uint64_t buffer;  // the next bits, from the top
  int held;
  std::size_t pastEnd;

  // Tops the buffer up to at least 57 bits; past the strip's end with
  // zero bytes, which decode as no code.
  void Fill() {
    if (!lowBitFirst && end - at >= 8) {
      // Eight bytes at once; the bits past the whole bytes taken are the
      // next bytes' own, so the next fill lays the same bits over them.
      uint64_t v;
      std::memcpy(&v, at, 8);
      if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
      buffer |= v >> held;
      const int taken = (63 - held) >> 3;
      at += taken;
      held += taken * 8;
      return;
    }
    while (held <= 56) {
      uint8_t b = 0;
      if (at < end) {
        b = *at++;
        if (lowBitFirst) b = kReversed[b];
      } else {
        ++pastEnd;
      }
      buffer |= static_cast<uint64_t>(b) << (56 - held);
      held += 8;
    }
  }
  uint32_t Peek(int n) const { return static_cast<uint32_t>(buffer >> (64 - n)); }
  void Skip(int n) {
    buffer <<= n;
    held -= n;
  }
};

// One run of a colour: make-up codes, then a terminating code.
template <bool kWhite>
inline bool ReadRun(Bits& bits, int32_t width, int32_t& run) {
  run = 0;
  for (;;) {
    if (bits.held < 16) bits.Fill();
    const RunEntry& e = kWhite ? kWhiteRuns.entries[bits.Peek(kWhitePeek)]
                              : kBlackRuns.entries[bits.Peek(kBlackPeek)];
    const Kind kind = e.kind;
    if (kind == Kind::kNone) return false;
    bits.Skip(e.length);
    run += e.run;
    if (kind == Kind::kEnds) return true;
    if (run > width) return false;
  }
}

}  // namespace

Group4Rows::Group4Rows(const uint8_t* code, std::size_t size, bool lowBitFirst, uint32_t width)
    : at_(code),
      end_(code + size),
      lowBitFirst_(lowBitFirst),
      width_(static_cast<int32_t>(width)),
      above_(2 * std::size_t{width} + 8, static_cast<int32_t>(width)),
      line_(2 * std::size_t{width} + 8, static_cast<int32_t>(width)) {}

bool Group4Rows::Next(uint8_t* row, bool blackIsOne) {
  Bits bits{at_, end_, lowBitFirst_, buffer_, held_, pastEnd_};
  const int32_t w = width_;
  const int32_t* above = above_.data();
  int32_t* line = line_.data();
  // Room for the three widths that end the line.
  const std::size_t room = line_.size() - 3;
  std::size_t count = 0;
  int32_t a0 = -1;  // the coding position; before the row's first pixel at first
  int colour = 0;   // a0's: white
  // b1 is above[j]: the first change past a0 to the colour opposite a0's
  // (even elements turn to black); j keeps that parity.
  std::size_t j = 0;
  while (a0 < w) {
    while (above[j] <= a0) j += 2;
    if (bits.held < 16) bits.Fill();
    if (static_cast<int64_t>(bits.buffer) < 0) {
      // 1: a1 under b1, most of a page's codes.  b1 lies past a0 and
      // within the width.
      bits.Skip(1);
      const int32_t a1 = above[j];
      if (count >= room) return false;
      line[count++] = a1;
      a0 = a1;
      colour ^= 1;
      j = j > 0 ? j - 1 : 1;
      continue;
    }
    const ModeEntry m = kModes[bits.Peek(7)];
    bits.Skip(m.length);
    const int32_t start = a0 < 0 ? 0 : a0;
    switch (m.mode) {
      case Mode::kVertical: {
        const int32_t a1 = above[j] + m.offset;
        if (a1 <= a0 || a1 > w || count >= room) return false;
        line[count++] = a1;
        a0 = a1;
        colour ^= 1;
        // The next b1 is past a1 with the other parity: above[j - 1] may
        // still lie past a1 after a step to the left.
        j = j > 0 ? j - 1 : 1;
        break;
      }
      case Mode::kPass:
        // Passes b2, which an encoder codes only when it lies before a1.
        if (above[j + 1] >= w) return false;
        a0 = above[j + 1];
        j += 2;
        break;
      case Mode::kHorizontal: {
        int32_t first = 0, second = 0;
        const bool read = colour == 0
                              ? ReadRun<true>(bits, w, first) && ReadRun<false>(bits, w, second)
                              : ReadRun<false>(bits, w, first) && ReadRun<true>(bits, w, second);
        if (!read) return false;
        const int32_t a1 = start + first, a2 = a1 + second;
        // Only a row's first run and a run ending it may be empty: a
        // change on a change would make the row above ambiguous.
        if (a1 <= a0 || (a2 == a1 && a2 != w) || a2 > w || count + 1 >= room) return false;
        line[count++] = a1;
        line[count++] = a2;
        a0 = a2;
        break;
      }
      case Mode::kNone:
        return false;
    }
  }
  // Zero bytes past the end decode as no code; more than a buffer's worth
  // read means the row's codes ran past the strip.
  if (bits.pastEnd > 8) return false;
  at_ = bits.at;
  buffer_ = bits.buffer;
  held_ = bits.held;
  pastEnd_ = bits.pastEnd;
  line[count] = line[count + 1] = line[count + 2] = w;
  if (blackIsOne) {
    WriteRow<true>(row, line, static_cast<uint32_t>(count), static_cast<uint32_t>(w));
  } else {
    WriteRow<false>(row, line, static_cast<uint32_t>(count), static_cast<uint32_t>(w));
  }
  above_.swap(line_);
  return true;
}

}  // namespace ZNDImage
