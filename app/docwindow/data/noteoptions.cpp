// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/noteoptions.h"

#include <charconv>
#include <optional>

#include "app/common/tagproplist.h"
#include "app/core/errorlog.h"
#include "outside/docstore/document.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace app {

namespace {

// Converts a document's note options between typed values and text entries in the document tag.
// Loading decodes each entry and parses it, or takes a whole set of defaults when the tag names no
// sticky font. Saving builds the new tag in a local string and sets it once. The change handlers
// all go through Changed, which decides whether a new value applies, whether it's written to the
// tag at once and whom to tell. A value taken from changed user defaults stays in memory until the
// next save puts it in the tag.
constexpr char kLoadName[] = "frmChildDoc::LoadNoteOptionsFromCurrentFile()";
constexpr char kSaveName[] = "frmChildDoc::SaveNoteOptionsToCurrentFile()";

std::string Stored(const std::string& v) { return v; }
std::string Stored(bool v) { return v ? "True" : "False"; }
std::string Stored(int16_t v) { return std::to_string(v); }

std::string_view Trimmed(std::string_view s) { return zt::text::TrimAny(s, " \t"); }

std::optional<int16_t> ParseInt16(std::string_view s) {
  s = Trimmed(s);
  // from_chars accepts a minus sign but no plus, so "+12" needs its sign removed to be read as 12.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int16_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: "12pt" fails because parsing stops at "p", and "40000" because
  // it doesn't fit in 16 bits.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(std::string_view s) {
  s = Trimmed(s);
  if (zt::text::EqualsNoCase(s, "True")) return true;
  if (zt::text::EqualsNoCase(s, "False")) return false;
  // Numbers count as flags too: "-1" and "1" give true, "0" gives false, and "yes" gives no value.
  if (auto n = ParseInt16(s)) return *n != 0;
  return std::nullopt;
}

double FileVersion(const std::string& tag) {
  // Kept in a named string because the trimmed view below points into it.
  const std::string v = fileModule::GetPropValueFromTag(tag, "ZTessalyVersion");
  const std::string_view s = Trimmed(v);
  double d = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // A missing or unreadable version gives 0 and so counts as older than 7. Text after the number
  // is ignored: "7.5b" gives 7.5.
  return ec == std::errc() ? d : 0;
}

// Strings are compared without regard to case, so a change from "Arial" to "arial" is no change
// for Changed. Being no template, this overload is chosen over the one below for strings.
bool SameValue(const std::string& a, const std::string& b) { return zt::text::EqualsNoCase(a, b); }
template <typename T>
bool SameValue(const T& a, const T& b) {
  return a == b;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// "%" has to be escaped along with the separators, or a value that itself contains "%3B" would be
// read back as ";". It's stored as "%253B" and decodes to "%3B" again.
std::string EncodeNoteOptionValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '%')
      out += "%25";
    else if (c == ';')
      out += "%3B";
    else if (c == '=')
      out += "%3D";
    else
      out += c;
  }
  return out;
}

std::string DecodeNoteOptionValue(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    // Two more characters must follow the "%", so the one at the end of "100%" is copied as it
    // stands.
    if (stored[i] == '%' && i + 2 < stored.size()) {
      const int hi = HexValue(stored[i + 1]), lo = HexValue(stored[i + 2]);
      const char c = static_cast<char>(hi * 16 + lo);
      // Only what the writer escapes; any other "%" is a plain character
      // of an older value.
      if (hi >= 0 && lo >= 0 && (c == '%' || c == ';' || c == '=')) {
        out += c;
        // Together with the loop's own step this passes all three characters, so a decoded "%" is
        // never taken as the start of another escape.
        i += 2;
        continue;
      }
    }
    out += stored[i];
  }
  return out;
}

void DocumentNoteOptions::LoadNoteOptionsFromGlobalValues() {
  values_ = ports_.UserDefaults();
}

void DocumentNoteOptions::LoadNoteOptionsFromCurrentFile() {
  zt::docstore::Document* doc = ports_.Document();
  if (!doc) return;
  const std::string tag = doc->Tag();
  auto read = [&](std::string_view key) {
    return DecodeNoteOptionValue(fileModule::GetPropValueFromTag(tag, key));
  };
  const std::string stickyFont = read(DocNoteOptions::kStickyNoteFont);
  // The sticky font stands for the whole set: if it's missing, the other keys aren't looked at and
  // every option comes from one set of defaults.
  if (stickyFont.empty()) {
    if (FileVersion(tag) >= 7)
      LoadNoteOptionsFromGlobalValues();
    else
      values_ = NoteOptionValues{};
    return;
  }
  namespace k = DocNoteOptions;
  NoteOptionValues& v = values_;
  // Text that doesn't parse is reported and the field keeps the value it had before the load; the
  // same goes for flags.
  auto number = [&](std::string_view key, int16_t& field) {
    if (auto n = ParseInt16(read(key)))
      field = *n;
    else
      LexicalModule::ErrorReporter(false, kLoadName);
  };
  auto flag = [&](std::string_view key, bool& field) {
    if (auto b = ParseBool(read(key)))
      field = *b;
    else
      LexicalModule::ErrorReporter(false, kLoadName);
  };
  v.stickyFontName = stickyFont;
  number(k::kStickyNoteFontSize, v.stickyFontSize);
  flag(k::kStickyNoteFontBold, v.stickyFontBold);
  flag(k::kStickyNoteFontItalic, v.stickyFontItalic);
  number(k::kStickyNoteForeColor, v.stickyForeColor);
  number(k::kStickyNoteBackColor, v.stickyBackColor);
  v.stickyReadingOrder = read(k::kStickyNoteReadingOrder);
  // An empty reading order is replaced by the default, here and for text notes, with the same
  // words as in NoteOptionValues.
  if (v.stickyReadingOrder.empty()) v.stickyReadingOrder = "After Secondary Text";
  v.textFontName = read(k::kTextNoteFont);
  number(k::kTextNoteFontSize, v.textFontSize);
  flag(k::kTextNoteFontBold, v.textFontBold);
  flag(k::kTextNoteFontItalic, v.textFontItalic);
  number(k::kTextNoteForeColor, v.textForeColor);
  v.textReadingOrder = read(k::kTextNoteReadingOrder);
  if (v.textReadingOrder.empty()) v.textReadingOrder = "In Place";
}

void DocumentNoteOptions::SaveNoteOptionsToCurrentFile() {
  zt::docstore::Document* doc = ports_.Document();
  if (!doc) return;
  namespace k = DocNoteOptions;
  const NoteOptionValues& v = values_;
  std::string tag = doc->Tag();
  auto put = [&](std::string_view key, const std::string& value) {
    // Each key has its own guard, and tag is assigned only once the new text is complete, so a key
    // that raises leaves the earlier entries in place.
    zt::Guard(kSaveName, [&] {
      tag = fileModule::SetPropValueInTag(tag, key, EncodeNoteOptionValue(value));
    });
  };
  put(k::kStickyNoteFont, Stored(v.stickyFontName));
  put(k::kStickyNoteFontSize, Stored(v.stickyFontSize));
  put(k::kStickyNoteFontBold, Stored(v.stickyFontBold));
  put(k::kStickyNoteFontItalic, Stored(v.stickyFontItalic));
  put(k::kStickyNoteForeColor, Stored(v.stickyForeColor));
  put(k::kStickyNoteBackColor, Stored(v.stickyBackColor));
  put(k::kStickyNoteReadingOrder, Stored(v.stickyReadingOrder));
  put(k::kTextNoteFont, Stored(v.textFontName));
  put(k::kTextNoteFontSize, Stored(v.textFontSize));
  put(k::kTextNoteFontBold, Stored(v.textFontBold));
  put(k::kTextNoteFontItalic, Stored(v.textFontItalic));
  put(k::kTextNoteForeColor, Stored(v.textForeColor));
  put(k::kTextNoteReadingOrder, Stored(v.textReadingOrder));
  doc->SetTag(tag);
}

// One body serves strings, numbers and flags, as field points to the member to change. Without a
// document, or with an equal value, nothing is stored or marked.
template <typename T>
void DocumentNoteOptions::Changed(T NoteOptionValues::*field, const T& value,
                                  std::string_view key, bool bFromDefaults, bool readingOrder) {
  zt::docstore::Document* doc = ports_.Document();
  if (!doc || SameValue(values_.*field, value)) return;
  // The document wins key by key: if the default size goes from 12 to 14 and the tag holds a size,
  // the document keeps its own; if the tag has none, 14 applies.
  if (bFromDefaults && !fileModule::GetPropValueFromTag(doc->Tag(), key).empty()) return;
  values_.*field = value;
  if (!bFromDefaults)
    doc->SetTag(fileModule::SetPropValueInTag(doc->Tag(), key, EncodeNoteOptionValue(Stored(value))));
  // Also reached for a changed default, which has altered the options in memory but not the tag.
  ports_.MarkDirty();
  // Told last, so a window that redraws on this call already finds the new order in Values().
  if (readingOrder) ports_.ReadingOrderChanged();
}

namespace k = DocNoteOptions;
using V = NoteOptionValues;

// Like the handlers below, differs from the others only in member, key and the last argument,
// which is true for the two reading orders alone.
void DocumentNoteOptions::StickyFontChanged(const std::string& s, bool d) {
  zt::Guard("frmChildDoc::StickyFontChanged()", [&] { Changed(&V::stickyFontName, s, k::kStickyNoteFont, d, false); });
}
void DocumentNoteOptions::StickyFontSizeChanged(int16_t n, bool d) {
  zt::Guard("frmChildDoc::StickyFontSizeChanged()", [&] { Changed(&V::stickyFontSize, n, k::kStickyNoteFontSize, d, false); });
}
void DocumentNoteOptions::StickyFontBoldChanged(bool b, bool d) {
  zt::Guard("frmChildDoc::StickyFontBoldChanged()", [&] { Changed(&V::stickyFontBold, b, k::kStickyNoteFontBold, d, false); });
}
void DocumentNoteOptions::StickyFontItalicChanged(bool b, bool d) {
  zt::Guard("frmChildDoc::StickyFontItalicChanged()", [&] { Changed(&V::stickyFontItalic, b, k::kStickyNoteFontItalic, d, false); });
}
void DocumentNoteOptions::StickyForeColorChanged(int16_t n, bool d) {
  zt::Guard("frmChildDoc::StickyForeColorChanged()", [&] { Changed(&V::stickyForeColor, n, k::kStickyNoteForeColor, d, false); });
}
void DocumentNoteOptions::StickyBackColorChanged(int16_t n, bool d) {
  zt::Guard("frmChildDoc::StickyBackColorChanged()", [&] { Changed(&V::stickyBackColor, n, k::kStickyNoteBackColor, d, false); });
}
void DocumentNoteOptions::StickyReadingOrderChanged(const std::string& s, bool d) {
  zt::Guard("frmChildDoc::StickyReadingOrderChanged()", [&] { Changed(&V::stickyReadingOrder, s, k::kStickyNoteReadingOrder, d, true); });
}
void DocumentNoteOptions::TextFontChanged(const std::string& s, bool d) {
  zt::Guard("frmChildDoc::TextFontChanged()", [&] { Changed(&V::textFontName, s, k::kTextNoteFont, d, false); });
}
void DocumentNoteOptions::TextFontSizeChanged(int16_t n, bool d) {
  zt::Guard("frmChildDoc::TextFontSizeChanged()", [&] { Changed(&V::textFontSize, n, k::kTextNoteFontSize, d, false); });
}
void DocumentNoteOptions::TextFontBoldChanged(bool b, bool d) {
  zt::Guard("frmChildDoc::TextFontBoldChanged()", [&] { Changed(&V::textFontBold, b, k::kTextNoteFontBold, d, false); });
}
void DocumentNoteOptions::TextFontItalicChanged(bool b, bool d) {
  zt::Guard("frmChildDoc::TextFontItalicChanged()", [&] { Changed(&V::textFontItalic, b, k::kTextNoteFontItalic, d, false); });
}
void DocumentNoteOptions::TextForeColorChanged(int16_t n, bool d) {
  zt::Guard("frmChildDoc::TextForeColorChanged()", [&] { Changed(&V::textForeColor, n, k::kTextNoteForeColor, d, false); });
}
void DocumentNoteOptions::TextReadingOrderChanged(const std::string& s, bool d) {
  zt::Guard("frmChildDoc::TextReadingOrderChanged()", [&] { Changed(&V::textReadingOrder, s, k::kTextNoteReadingOrder, d, true); });
}

}  // namespace app
