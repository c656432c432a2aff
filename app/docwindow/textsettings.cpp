// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/textsettings.h"

#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/pageimageevents.h"
#include "app/textedit/textcolours.h"
#include "app/voicenotes/soundmodule.h"
#include "outside/richtext/atx45.h"

namespace docwindow {

void ApplyStoredTextSettings(app::Documents& table, FrameDocuments& documents) {
  const app::UserSettings& s = app::Settings;
  const auto text = static_cast<int32_t>(ColorNumberToRGB(s.TextColorNumber));
  const auto background = static_cast<int32_t>(ColorNumberToRGB(s.BackgroundColorNumber));
  const int16_t active = documents.ActiveDocTag();
  for (const WindowEntry& entry : documents.OpenWindows()) {
    frmChildDoc* w = Window(table, entry.docTag);
    if (!w || !w->IsEditable() || !w->IsDisplayingText()) continue;
    for (ATX45Lib::ATX45* box : {&w->Text().TextBox1(), &w->Text().TextBox2()}) {
      const int16_t protect = box->WriteProtect();
      const int32_t start = box->SelStart(), length = box->SelLength();
      const int32_t scroll = box->ScrollVert();
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
      if (box->BackColor() != background) box->SetBackColor(background);
      auto storedFont = [&] {
        box->SetFontName(s.FontName);
        box->SetFontSize(s.FontSize);
        box->SetFontBold(s.FontBold ? 1 : 0);
        box->SetFontItalic(s.FontItalic ? 1 : 0);
        box->SetFontUnder(s.FontUnderline ? 1 : 0);
      };
      // The active document takes the font.  A plain text's first pane
      // takes it over its whole text, while it is the pane in use (a
      // footnote being written in the lower pane leaves it as it is); any
      // other pane, and a rich text, which keeps its own fonts (its
      // headings, its sizes), on the selection, once it is put back: at a
      // caret only what is typed next takes the font.
      const bool plainText = w->Model() && w->Model()->FormFileIsASCIIText();
      const bool wholeText = box == &w->Text().TextBox1() && plainText;
      const bool takesFont = entry.docTag == active && !(wholeText && w->Text().BoxInUse() == 2);
      box->SetSelStart(0);
      box->SetSelLength(box->TextLength());
      if (takesFont && wholeText) storedFont();
      // Red text: the voice-note anchors turn blue first, so they stay
      // seen.
      if (s.TextColorNumber == 12)
        SoundModule::ResetSoundTagsInRange(*box, 0, box->TextLength(),
                                           static_cast<int32_t>(ColorNumberToRGB(9)));
      // Highlighter-coloured words and the blue anchors of notes keep
      // their colour.
      TextBoxModule::SetTextColorKeepHighlights(*box, 0, box->TextLength(), text,
                                                [](int16_t number) { return ColorNumberToRGB(number); });
      box->SetSpaceWidthAdjustment(s.TextWordSpacing);
      box->SetSelStart(start);
      box->SetSelLength(length);
      if (takesFont && !wholeText) storedFont();
      box->SetScrollVert(scroll);
      box->SetWriteProtect(protect);
    }
  }
}

void FollowDragDropSetting(app::Documents& table, FrameDocuments& documents) {
  for (const WindowEntry& entry : documents.OpenWindows())
    if (frmChildDoc* w = Window(table, entry.docTag)) w->CheckDragDropEnabled();
}

// The Options dialog's settings on the open windows.
void DocumentWindows::CheckDragDropEnabled() { FollowDragDropSetting(docs_, *this); }
void DocumentWindows::ApplyTextOptions() { ApplyStoredTextSettings(docs_, *this); }

bool DocumentWindows::ActiveTextFont(TextFont& font) {
  const int16_t doc = ActiveDocTag();
  frmChildDoc* w = doc == 0 ? nullptr : Window(docs_, doc);
  if (!w || !w->IsDisplayingText()) return false;
  ATX45Lib::ATX45& box = w->Text().TextBox();
  font.name = box.FontName();
  font.size = box.FontSize();
  font.bold = box.FontBold();
  font.italic = box.FontItalic();
  font.underline = box.FontUnder();
  return true;
}

void DocumentWindows::RefreshImageHighlightsAndNotes() {
  const int16_t doc = ActiveDocTag();
  if (doc != 0 && IsDisplayingPicture(doc)) n_.Highlights().RefreshImageHighlights(doc);
}

bool DocumentWindows::ShowNewScans() { return docs_.settings.displayNewScans; }
void DocumentWindows::SetShowNewScans(bool on) { docs_.settings.displayNewScans = on; }

}  // namespace docwindow
