// Zandrel Tessaly - GPL-3.0-or-later
// A document's own toolbar set: the layout of all four bars packed into
// one value of the document's tag, applied (in memory only) when the
// document opens and rewritten each time it is saved.
//
//   name§size§visible¦id§id§…§¦position§…§°   (button bars 0 and 1)
//   name§visible¦id§id§…§°                    (combo bars 2 and 3)
#include <cstdlib>

#include "app/common/tagproplist.h"
#include "app/core/errorlog.h"
#include "app/frameface/framestate.h"
#include "app/core/messagehook.h"
#include "app/frameface/messagebox.h"
#include "app/modes/featurelocks.h"
#include "app/toolbars/toolbars.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Toolbars {
namespace {

using mainframe::Bars;

// The three separators nest: ° ends a bar's section, ¦ parts a section into header, items and
// separators, and § ends a field. Each is two bytes in UTF-8, so the code steps over one by its
// size().
constexpr std::string_view kSection = "\xC2\xB0";  // °
constexpr std::string_view kPart = "\xC2\xA6";     // ¦
constexpr std::string_view kField = "\xC2\xA7";    // §

// Field n (from 1) of text cut at sep; "" when there are fewer.
std::string Piece(std::string_view text, std::string_view sep, int n) {
  // With text "a§b§" and n = 2 the loop moves start past the first § and the result is "b". With n
  // = 3 the result is "", because nothing follows the closing §.
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) return {};
    start = at + sep.size();
  }
  const std::size_t end = text.find(sep, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// A name may hold none of the value's own characters: they would shift
// every field after it.
std::string PackName(std::string name) {
  for (std::string_view c : {kSection, kPart, kField}) {
    for (std::size_t at = name.find(c); at != std::string::npos; at = name.find(c, at + 1)) {
      name.replace(at, c.size(), "_");
    }
  }
  return name;
}

// value is written on success alone. Blank text, or text with something left after the number such
// as "12x", returns false and leaves the caller's value as it was.
bool ParseInt(const std::string& text, int& value) {
  const std::string t(zt::text::Trim(text));
  if (t.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (!end || *end != '\0') return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseBool(const std::string& text, bool& value) {
  const std::string t(zt::text::Trim(text));
  if (zt::text::EqualsNoCase(t, "True")) value = true;
  else if (zt::text::EqualsNoCase(t, "False")) value = false;
  else return false;
  return true;
}

bool Blank(const std::string& s) { return zt::text::Trim(s).empty(); }

}  // namespace

// A button bar named "Main" of size 1, visible, with ids 3 and 7 at positions 1 and 2 and a
// separator at 2, becomes "Main§1§True¦3§7§¦2§°". A combo bar has no size field and no separator
// part.
std::string ToolbarModule::EncodeDocToolbar() const {
  std::string value;
  for (int bar = 0; bar < kBarCount; ++bar) {
    std::string header = PackName(layout_.names[bar]) + std::string(kField);
    if (bar <= kButtonBarTwo) {
      const int16_t size = bar == 0 ? Bars.buttonBarOneButtonSize : Bars.buttonBarTwoButtonSize;
      const bool visible = bar == 0 ? Bars.buttonBarOneVisible : Bars.buttonBarTwoVisible;
      header += std::to_string(size) + std::string(kField) + (visible ? "True" : "False");
    } else {
      header += (bar == 2 ? Bars.comboBarOneVisible : Bars.comboBarTwoVisible) ? "True" : "False";
    }
    std::string items;
    for (int k = 1; k <= ItemCount(bar); ++k) {
      const int16_t id = layout_.ButtonAtPosition(bar, k);
      if (id > 0) items += std::to_string(id) + std::string(kField);
    }
    value += header + std::string(kPart) + items;
    if (bar <= kButtonBarTwo) {
      std::string seps;
      for (int k = 1; k <= kButtonCount; ++k) {
        if (layout_.GetSeparator(bar, k)) seps += std::to_string(k) + std::string(kField);
      }
      value += std::string(kPart) + seps;
    }
    value += kSection;
  }
  // The tag ends a value at ";".
  for (char& c : value) {
    if (c == ';') c = '_';
  }
  return value;
}

// Works straight on layout_ and Bars, bar by bar. A bad field is reported and skipped while the
// remaining fields are still applied, so a false result means partly applied, not rejected.
bool ToolbarModule::DecodeDocToolbar(const std::string& value) {
  bool clean = true;
  auto bad = [&clean] {
    clean = false;
    LexicalModule::ErrorReporter(false, "Toolbars::ApplyDocToolbar()");
  };
  for (int bar = 0; bar < kBarCount; ++bar) {
    const std::string section = Piece(value, kSection, bar + 1);
    const std::string header = Piece(section, kPart, 1);
    const std::string items = Piece(section, kPart, 2);
    const std::string seps = Piece(section, kPart, 3);
    layout_.names[bar] = Piece(header, kField, 1);
    if (bar <= kButtonBarTwo) {
      int size = 0;
      bool visible = false;
      // The size must fit the int16_t it is stored in. A section that is absent altogether leaves
      // the size and visibility as they were and is not reported.
      if (ParseInt(Piece(header, kField, 2), size) && size >= 0 && size <= 32767) {
        (bar == 0 ? Bars.buttonBarOneButtonSize : Bars.buttonBarTwoButtonSize) = static_cast<int16_t>(size);
      } else if (!section.empty()) {
        bad();
      }
      if (ParseBool(Piece(header, kField, 3), visible)) {
        (bar == 0 ? Bars.buttonBarOneVisible : Bars.buttonBarTwoVisible) = visible;
      } else if (!section.empty()) {
        bad();
      }
    } else {
      bool visible = false;
      if (ParseBool(Piece(header, kField, 2), visible)) {
        (bar == 2 ? Bars.comboBarOneVisible : Bars.comboBarTwoVisible) = visible;
      } else if (!section.empty()) {
        bad();
      }
    }
    const int count = ItemCount(bar);
    // The value lists just the items that have a place, so the old places and separators must go
    // first; otherwise an item missing from the value would keep its former place. -1 means no
    // place.
    for (int id = 1; id <= count; ++id) layout_.positions[bar][id] = -1;
    if (bar <= kButtonBarTwo) layout_.separators[bar].fill(false);
    for (int k = 1; k <= count; ++k) {
      const std::string f = Piece(items, kField, k);
      // The loop asks for as many fields as the bar has items, so a shorter list gives blanks at
      // its end. They are no error.
      if (Blank(f)) continue;
      int id = 0;
      if (!ParseInt(f, id) || id < 1 || id > count) {
        bad();
        continue;
      }
      // The field's number is the position: "7§3§" puts id 7 at 1 and id 3 at 2. An id listed
      // twice ends at the later position.
      layout_.positions[bar][id] = static_cast<int16_t>(k);
    }
    if (bar <= kButtonBarTwo) {
      for (int k = 1; k <= kButtonCount; ++k) {
        // Here the number inside the field is the position, unlike the item list, where the
        // field's place counts.
        const std::string g = Piece(seps, kField, k);
        if (Blank(g)) continue;
        int p = 0;
        if (!ParseInt(g, p) || p < 1 || p > kButtonCount) {
          bad();
          continue;
        }
        layout_.separators[bar][p] = true;
      }
    }
    layout_.SetTBDirty(bar);
  }
  return clean;
}

// An empty value counts as no set, which is how SaveTBToDoc with include false takes the set out
// of a document.
bool ToolbarModule::DocContainsToolbarInfo(int16_t doc) {
  return zt::GuardValue<bool>("Toolbars::DocContainsToolbarInfo()", false, [&] {
    if (doc <= 0 || !ports_.windows.HasDocumentObject(doc)) return false;
    return !fileModule::GetPropValueFromTag(ports_.windows.DocumentTag(doc), kDocToolbarKey).empty();
  });
}

// Stores the layout as it stands in memory now, and marks the document as changed because its tag
// is part of what gets saved.
void ToolbarModule::SaveTBToDoc(int16_t doc, bool include) {
  zt::Guard("Toolbars::SaveTBToDoc()", [&] {
    if (doc <= 0 || !ports_.windows.HasDocumentObject(doc)) return;
    if (!app::FeatureLocks.CustomizableToolbarsEnabled) return;
    const std::string value = include ? EncodeDocToolbar() : std::string();
    ports_.windows.SetDocumentTag(
        doc, fileModule::SetPropValueInTag(ports_.windows.DocumentTag(doc), kDocToolbarKey, value));
    ports_.windows.MarkDirty(doc);
  });
}

// Refreshes a set the document already carries; it doesn't give one to a document without it.
void ToolbarModule::SaveDocToolbar(int16_t doc) {
  if (DocContainsToolbarInfo(doc)) SaveTBToDoc(doc, true);
}

void ToolbarModule::ApplyDocToolbar(int16_t doc) {
  if (!DocContainsToolbarInfo(doc)) return;
  zt::Guard("Toolbars::ApplyDocToolbar()", [&] {
    DecodeDocToolbar(fileModule::GetPropValueFromTag(ports_.windows.DocumentTag(doc), kDocToolbarKey));
  });
  // The flag is raised after decoding and before the bars are redrawn; EndDocumentSet is called
  // when the Customize Toolbars dialog saves a layout of the user's own.
  documentSetShown_ = true;
  SetToolbarPopupNames();
  ApplyToolbarLayout(false);
  std::string prompt;
  zt::Guard("Toolbars::ApplyDocToolbar()", [&] {
    ports_.dialogs.ZNDLBox(
        "This document contains a custom toolbar set.  Your personal toolbar preferences "
        "will be restored next time you start Zandrel Tessaly.",
        &prompt, 0, app::kMbInformation);
  });
}

}  // namespace Toolbars
