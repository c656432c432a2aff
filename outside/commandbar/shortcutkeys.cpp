// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/commandbar/shortcutkeys.h"

#include "platform/core/text.h"

namespace zt::commandbar {
namespace {

// Converts shortcut codes to and from key strokes and text by plain arithmetic on code ranges,
// keeping no state. Letters form one range, the function keys four blocks described by a table
// that three of the functions share, and Insert and Delete have single codes. ShortcutFromText
// reads a key and then asks ShortcutFromKey for its code, so both accept the same combinations.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kVkInsert = 45;
constexpr int kVkDelete = 46;
constexpr int kVkA = 65;
constexpr int kVkF1 = 112;

// The function-key blocks: first code and modifiers.
struct FBlock {
  int16_t first;
  int shift;
  const char* prefix;
};
// Each block holds twelve codes and starts where the one before ends: 27, 39, 51, 63, and 63 + 12
// = 75 is the first single code.
constexpr FBlock kFBlocks[] = {
    {27, 0, ""}, {39, kCtrl, "Ctrl+"}, {51, kShift, "Shift+"}, {63, kCtrl | kShift, "Ctrl+Shift+"}};

// Digits "1".."12" as a number; 0 for anything else.
int FunctionNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 2) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // The leading-zero test refuses "05"; "12" gives 1 * 10 + 2 = 12, while "13" is out of range and
  // gives 0.
  return n >= 1 && n <= 12 && digits[0] != '0' ? n : 0;
}

}  // namespace

int16_t ShortcutFromText(std::string_view text) {
  if (text.empty()) return 0;
  int shift = 0;
  // Prefixes may come in either order: "Shift+Ctrl+F5" and "Ctrl+Shift+F5" both give shift 3 and
  // key 116, hence code 63 + 4 = 67.
  for (;;) {
    if (zt::text::StartsWithNoCase(text, "Ctrl+")) {
      shift |= kCtrl;
      text.remove_prefix(5);
    } else if (zt::text::StartsWithNoCase(text, "Shift+")) {
      shift |= kShift;
      text.remove_prefix(6);
    } else {
      break;
    }
  }
  int keyCode = 0;
  // A lone "F" is one character long and so is taken as the letter, not as a function key.
  if (text.size() == 1 && zt::text::IsLetter(static_cast<unsigned char>(text[0]))) {
    keyCode = zt::text::ToUpper(static_cast<unsigned char>(text[0]));
  } else if (text.size() >= 2 && (text[0] == 'F' || text[0] == 'f')) {
    const int n = FunctionNumber(text.substr(1));
    if (n != 0) keyCode = kVkF1 + n - 1;
  } else if (zt::text::EqualsNoCase(text, "Del") || zt::text::EqualsNoCase(text, "Delete")) {
    keyCode = kVkDelete;
  } else if (zt::text::EqualsNoCase(text, "Ins") || zt::text::EqualsNoCase(text, "Insert")) {
    keyCode = kVkInsert;
  }
  if (keyCode == 0) return -1;
  const int16_t code = ShortcutFromKey(keyCode, shift);
  // A real key without a code, such as "Ctrl+Del" or a bare "A", becomes -1, which keeps 0 for the
  // empty text.
  return code == 0 ? -1 : code;
}

std::string ShortcutText(int16_t code) {
  if (code >= 1 && code <= 26) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
  for (const FBlock& b : kFBlocks) {
    if (code >= b.first && code < b.first + 12) {
      return std::string(b.prefix) + "F" + std::to_string(code - b.first + 1);
    }
  }
  switch (code) {
    case 75: return "Ctrl+Insert";
    case 76: return "Shift+Insert";
    case 77: return "Del";
    case 78: return "Shift+Del";
    default: return "";
  }
}

KeyStroke ShortcutKey(int16_t code) {
  if (code >= 1 && code <= 26) return {kVkA + code - 1, kCtrl};
  for (const FBlock& b : kFBlocks) {
    if (code >= b.first && code < b.first + 12) return {kVkF1 + code - b.first, b.shift};
  }
  switch (code) {
    case 75: return {kVkInsert, kCtrl};
    case 76: return {kVkInsert, kShift};
    case 77: return {kVkDelete, 0};
    case 78: return {kVkDelete, kShift};
    default: return {};
  }
}

int16_t ShortcutFromKey(int keyCode, int shift) {
  if (shift & ~(kShift | kCtrl)) return 0;  // no shortcut uses Alt
  if (keyCode >= kVkA && keyCode < kVkA + 26) {
    // Letters need exactly Ctrl: key 79 (O) gives 79 - 65 + 1 = 15, but with Shift added it gives
    // 0.
    return shift == kCtrl ? static_cast<int16_t>(keyCode - kVkA + 1) : 0;
  }
  if (keyCode >= kVkF1 && keyCode < kVkF1 + 12) {
    for (const FBlock& b : kFBlocks) {
      if (b.shift == shift) return static_cast<int16_t>(b.first + keyCode - kVkF1);
    }
    // The table covers shift values 0 to 3 and Alt is refused above, so this is reached only if a
    // block is taken out.
    return 0;
  }
  if (keyCode == kVkInsert) return shift == kCtrl ? 75 : shift == kShift ? 76 : 0;
  if (keyCode == kVkDelete) return shift == 0 ? 77 : shift == kShift ? 78 : 0;
  return 0;
}

}  // namespace zt::commandbar
