// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/docpropswindows.h"

#include "app/common/pagetext.h"
#include "app/core/help.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/frameface/frmuserwarning.h"
#include "app/options/optionsports.h"

namespace docwindow {

// Answers the document properties dialogs by passing their requests on to the open-documents
// table, the main window, the program-wide helpers or the window that a tag names. No window is
// kept between calls: a request with a tag looks its window up again and tests the result for null
// before using it.
app::Dialogs& DocPropsWindows::Dialogs() { return documents_.Dialogs(); }

void DocPropsWindows::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }

std::string DocPropsWindows::PageBoxText(int32_t page, int32_t offset) {
  return vocalonModule::PageBoxText(page, offset);
}

bool DocPropsWindows::ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) {
  // The offset is narrowed to 16 bits here, so it must lie in -32768..32767; 40000 would arrive as
  // -25536.
  return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
}

app::DocumentNoteOptions* DocPropsWindows::NoteOptions(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  // Null stands for two cases, no window for the tag and a window without data, so the caller must
  // test it. The pointer leads into the window's own data and must not be kept beyond it.
  return w && w->Data() ? &w->Data()->NoteOptions() : nullptr;
}

// The note options just saved reach the sticky and text notes on the page.
void DocPropsWindows::UpdateStickyOrTextNoteFontAndColor(int16_t doc) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) w->Notes().UpdateStickyOrTextNoteFontAndColor();
}

std::vector<std::string> DocPropsWindows::WritingFonts() { return frame_.WritingFontNames(0); }

bool DocPropsWindows::WritingSizesListed() { return !frame_.WritingFontSizes(0).empty(); }

void DocPropsWindows::ShowNoteOptionsNotice() {
  frmUserWarning notice(speech_, prefs_);
  notice.DisplayWarning(
      "     Sticky and Text Note Settings will be saved in the current document only.  To change "
      "your default settings for Sticky and Text Notes, go to the \"Tools\" menu, select "
      "\"Note\", then \"Default Note Options...\".",
      "DocPropsNoteOptionsWarningDisabled", "Document Properties");
}

}  // namespace docwindow
