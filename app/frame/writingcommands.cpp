// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/writingcommands.h"

#include <string>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/writingwindows.h"
#include "app/frame/combobars.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frame/textformatcommands.h"
#include "app/frameface/messagebox.h"
#include "app/highlights/highlightsface.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/textedit/selectionformatting.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/lists.h"
#include "platform/forms/toolbar.h"

namespace mainframe {
namespace {

// Carries a font, size or style chosen in the combo bars to the active text document and to the
// stored settings, and in the other direction shows a selection's format in both copies of the
// row. The shared count app::ComboUpdateDepth keeps the two directions apart: code that only shows
// a value holds a Depth, and Begin drops a list click that arrives while the count is above zero.
// Because it counts, holders may nest, and the destructor lowers it again on an early return or an
// exception. WritingRow drives the showing side from the window's selection and caret.
struct Depth {
  Depth() { ++app::ComboUpdateDepth; }
  ~Depth() { --app::ComboUpdateDepth; }
  Depth(const Depth&) = delete;
  Depth& operator=(const Depth&) = delete;
};

// Null when the frame has no combo bars or that copy lacks the list, so callers test the result
// before use.
zt::forms::ComboBox* List(frmMDI& frame, int copy, bool size) {
  ComboBars* bars = frame.Combos();
  if (!bars) return nullptr;
  ComboBarControls& b = bars->Bar(copy);
  return size ? b.comboWritingFontSize : b.comboWritingFont;
}

// Steps 1-3 shared by the font and size lists: the twin takes the index,
// and a read-only window stops the choice.  doc: the active window.
bool Begin(frmMDI& frame, bool size, int index, int16_t& doc) {
  // Above zero the list was moved by code showing a format, not by the user, and acting on it
  // would write that format back.
  if (app::ComboUpdateDepth > 0) return false;
  {
    // Held for the mirroring loop alone: moving the twin must not count as a second choice, while
    // the work after it runs at the former depth.
    Depth depth;
    for (int copy = 0; copy < 2; ++copy) {
      zt::forms::ComboBox* list = List(frame, copy, size);
      // The copy that was clicked already has the index and is passed over. A shorter twin is left
      // alone: with 5 entries, index 5 is out of its range.
      if (list && list->ListIndex() != index && index < list->ListCount()) list->SetListIndex(index);
    }
  }
  FramePorts& n = frame.Ports();
  doc = n.documents.ActiveDocTag();
  // Without an active window the choice goes on, so that it can still become the current setting.
  return !(doc > 0 && n.writing && !n.writing->windows.IsEditable(doc));
}

// A font or a size chosen puts the highlighter pen down first.
void LeaveHighlighter(frmMDI& frame, int16_t doc) {
  Highlight::FrameHighlights* highlights = frame.Ports().highlights;
  if (highlights && highlights->HighlighterActive()) highlights->CancelHighlighter(doc);
}

// The test of the writing port also lets callers use that pointer unchecked once this returns
// true.
bool TextWindow(frmMDI& frame, int16_t doc) {
  return doc > 0 && frame.Ports().writing && !frame.Ports().documents.IsDisplayingPicture(doc);
}

void Store(frmMDI& frame, const char* name, const std::string& value) {
  frame.Ports().prefs.SaveToPrefFile(varModule::SettingsKey("Fonts"), name, value);
}

const char* OnOff(bool on) { return on ? "True" : "False"; }

}  // namespace

// Reads the name from copy 0 whichever copy was clicked, since Begin has brought both to the same
// index.
void ComboWritingFontClicked(frmMDI& frame, int index) {
  zt::Guard("ComboWritingFontClicked", [&] {
    int16_t doc = 0;
    if (!Begin(frame, false, index, doc)) return;
    zt::forms::ComboBox* list = List(frame, 0, false);
    if (!list || list->Text().empty()) return;
    LeaveHighlighter(frame, doc);
    app::Settings.FontName = list->Text();
    // Without a text window the choice stays in app::Settings: it is neither applied, spoken nor
    // saved to the preference file.
    if (!TextWindow(frame, doc)) return;
    frame.Ports().writing->formatting.ApplyFontName(doc, app::Settings.FontName);
    // The flag starts out false, so a choice made before the main frame is activated stays silent.
    if (app::MainFrameActivated)
      frame.Ports().speech.SpeakControlText("Writing font set to " + app::Settings.FontName);
    Store(frame, "FontName", app::Settings.FontName);
    // The click took the focus to the list; typing should go on in the document.
    frame.Ports().writing->windows.FocusDocumentText(doc);
  });
}

void ComboWritingFontSizeClicked(frmMDI& frame, int index) {
  zt::Guard("ComboWritingFontSizeClicked", [&] {
    int16_t doc = 0;
    if (!Begin(frame, true, index, doc)) return;
    zt::forms::ComboBox* list = List(frame, 0, true);
    if (!list) return;
    int size = 0;
    try {
      // Throws on text that does not begin with a number, the blank entry included; "12" gives 12.
      size = std::stoi(list->Text());
    } catch (...) {
      return;  // the blank entry
    }
    if (size <= 0) return;
    LeaveHighlighter(frame, doc);
    app::Settings.FontSize = static_cast<int16_t>(size);
    if (!TextWindow(frame, doc)) return;
    frame.Ports().writing->formatting.ApplyFontSize(doc, size);
    if (app::MainFrameActivated)
      frame.Ports().speech.SpeakControlText("Writing font size set to " + std::to_string(size));
    Store(frame, "FontSize", std::to_string(size));
    frame.Ports().writing->windows.FocusDocumentText(doc);
  });
}

// Takes all three states from the clicked toolbar at once. Unlike the lists, it needs an open,
// editable window: without one neither the settings nor the preference file change.
void tlbWritingFontStyleClicked(frmMDI& frame, zt::forms::ToolBar& toolbar) {
  zt::Guard("frmMDI::tlbWritingFontStyleClicked()", [&] {
    FramePorts& n = frame.Ports();
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc == 0 || !n.writing || !n.writing->windows.IsEditable(doc)) return;
    auto on = [&toolbar](const char* key) {
      zt::forms::ToolButton* b = toolbar.Button(key);
      // A button the toolbar lacks counts as off.
      return b && b->Value() == 1;
    };
    const bool bold = on("tlbBold"), italic = on("tlbItalic"), underline = on("tlbUnderline");
    app::Settings.FontBold = bold;
    app::Settings.FontItalic = italic;
    app::Settings.FontUnderline = underline;
    Store(frame, "FontBold", OnOff(bold));
    Store(frame, "FontItalic", OnOff(italic));
    Store(frame, "FontUnderline", OnOff(underline));
    // A picture window skips the formatting only; the style has been stored by this point.
    if (!n.documents.IsDisplayingPicture(doc)) n.writing->formatting.ApplyFontStyle(doc, bold, italic, underline);
    n.writing->windows.FocusDocumentText(doc);
  });
}

void UpdateWritingFontStyleUI(frmMDI& frame, bool bold, bool italic, bool underline) {
  zt::Guard("frmMDI::UpdateWritingFontStyleUI()", [&] {
    ComboBars* bars = frame.Combos();
    if (!bars) return;
    for (int copy = 0; copy < 2; ++copy) {
      zt::forms::ToolBar* t = bars->Bar(copy).tlbWritingFontStyle;
      // One copy may lack its toolbar; the other is still updated.
      if (!t) continue;
      const std::pair<const char*, bool> states[] = {
          {"tlbBold", bold}, {"tlbItalic", italic}, {"tlbUnderline", underline}};
      for (const auto& [key, value] : states)
        if (zt::forms::ToolButton* b = t->Button(key)) b->SetValue(value ? 1 : 0);
    }
  });
}

namespace {

// Both copies of the font and size boxes show the font: the first entry
// of its name, without regard to case (a font read from a file may differ
// from the list in letter case alone), and of its size, the empty entry
// standing for mixed sizes (0).  A font or size the list lacks leaves the
// box as it is.
void ShowFont(ComboBars& bars, const std::string& name, int32_t size) {
  for (int copy = 0; copy < 2; ++copy) {
    ComboBarControls& b = bars.Bar(copy);
    // A box that already shows the name keeps its entry, even if the name stands in the list more
    // than once.
    if (zt::forms::ComboBox* list = b.comboWritingFont; list && !zt::text::EqualsNoCase(list->Text(), name)) {
      for (int i = 0; i < list->ListCount(); ++i) {
        if (!zt::text::EqualsNoCase(list->List(i), name)) continue;
        if (list->ListIndex() != i) list->SetListIndex(i);
        break;
      }
    }
    if (zt::forms::ComboBox* list = b.comboWritingFontSize) {
      if (list->Text().empty() && list->ListCount() > 1) list->SetListIndex(1);
      if (size <= 0 || list->Text() != std::to_string(size)) {
        for (int i = 0; i < list->ListCount(); ++i) {
          const std::string entry = list->List(i);
          // Passes over entries that do not fit. With "", "10", "12" and size 12, the blank is
          // skipped because 12 > 0, "10" differs, and index 2 is chosen; size 0 stops at the
          // blank, index 0.
          if (entry.empty() ? size > 0 : entry != std::to_string(size)) continue;
          if (list->ListIndex() != i) list->SetListIndex(i);
          break;
        }
      }
    }
  }
}

}  // namespace

void ShowWritingFormat(frmMDI& frame, const WritingFormat& format) {
  ComboBars* bars = frame.Combos();
  if (!bars) return;
  // Spans every call below, so alignment and line spacing are shown under the same raised count as
  // the fonts.
  Depth depth;
  ShowFont(*bars, format.fontName, format.fontSize);
  UpdateWritingFontStyleUI(frame, format.bold, format.italic, format.underline);
  SetTextAlignmentUI(frame, format.alignment);
  ShowLineSpacingUI(frame, format.lineSpacing);
}

// Leaves the alignment and line spacing controls untouched.
void ShowWritingFont(frmMDI& frame, const std::string& name, int32_t size, bool bold, bool italic,
                     bool underline) {
  ComboBars* bars = frame.Combos();
  if (!bars) return;
  Depth depth;
  ShowFont(*bars, name, size);
  UpdateWritingFontStyleUI(frame, bold, italic, underline);
}

void WritingRow::UpdateWritingControls(int16_t doc) {
  frmMDI* frame = side_.Frame();
  TextBoxModule::SelectionFormat f;
  // When the format cannot be read, the row and the language both stay as they were.
  if (!frame || !formatting_.Read(doc, f)) return;
  // The values are matched by position, so their order must follow the fields of WritingFormat.
  ShowWritingFormat(*frame, {f.fontName, f.fontSize, f.bold, f.italic, f.underline, f.alignment, f.lineSpacing});
  UpdateLanguageControl(doc);
}

void WritingRow::UpdateLanguageControl(int16_t doc) {
  frmMDI* frame = side_.Frame();
  ComboBars* bars = frame ? frame->Combos() : nullptr;
  if (!bars) return;
  // The reading language is handed in for the case where the window gives none of its own.
  const int32_t language = windows_.LanguageAtCaret(doc, app::ReadingLanguage());
  bars->ShowLanguage(language, vocalonModule::GetLanguageName(language));
}

}  // namespace mainframe
