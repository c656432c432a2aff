// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/formats.h"

#include "app/core/application.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/documents/formats/colourupgrade.h"
#include "app/documents/formats/daisy.h"
#include "app/documents/formats/editors.h"
#include "app/documents/formats/library.h"
#include "app/documents/formats/newdocs.h"
#include "app/documents/formats/pagedialogs.h"
#include "app/documents/formats/savetext.h"
#include "app/documents/formats/textformats.h"
#include "app/documents/formats/tips.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace fileFormats {

namespace {

// Gathers the document formats behind the Formats object, which hands its ports, modes and
// conversion control to the functions and dialogs that do the work. Most methods only forward or
// run one modal dialog; the tip of the day and the welcome page have their logic here. The number
// of the last tip is kept in the user's preferences, while the direction last asked for lives in
// the object, and both decide which tip comes next.
std::string UserKey() { return varModule::SettingsKey("User"); }

// Gives 0, meaning no tip yet, for text that is not a number, for a negative number and for one
// that CLng refuses with an error. A damaged preference thus restarts the tips instead of stopping
// them.
int LastTip(PrefFileModule::PrefFiles& prefs) {
  const std::string text = prefs.GetFromPrefFile(UserKey(), "LastTipOfTheDay", "0");
  if (!zt::vb::IsNumeric(text)) return 0;
  try {
    return std::max<int32_t>(0, zt::vb::CLng(text));
  } catch (const zt::Error&) {
    return 0;
  }
}

void SaveLastTip(PrefFileModule::PrefFiles& prefs, int n) {
  prefs.SaveToPrefFile(UserKey(), "LastTipOfTheDay", std::to_string(n));
}

}  // namespace

// Tags start at 1 and a slot may hold no document, hence the null test. The lowest matching tag
// wins; 0 means that no tip window is open.
int16_t FindTipFileDoc(app::Documents& docs) {
  for (int16_t t = 1; t <= docs.UpperBound(); ++t)
    if (app::DocModel* d = docs.Doc(t); d && d->FormFileIsTipFile) return t;
  return 0;
}

int16_t Formats::NewTextFile() { return fileFormats::NewTextFile(ports_); }
int16_t Formats::NewImageFile(bool showNow) { return fileFormats::NewImageFile(ports_, showNow); }
void Formats::OpenWithEditor(int16_t which) { fileModule::OpenWithEditor(ports_.documents, which); }
bool Formats::WordIsAvailable() { return fileModule::WordIsAvailable(); }
bool Formats::WordPadIsAvailable() { return fileModule::WordPadIsAvailable(); }

void Formats::ShowGoToPage() {
  // The dialog lives on the stack and Show(true) returns when it is done. The guard is declared
  // after the dialog, so it is released first; the other dialog methods here keep the same order.
  frmGoToPage dialog(ports_);
  app::ModalDialogGuard modal;
  dialog.Show(true);
}
void Formats::ShowSetPageNumber() {
  frmSetPageNumber dialog(ports_);
  app::ModalDialogGuard modal;
  dialog.Show(true);
}
void Formats::ShowMoveExistingPage() {
  frmInsertPage dialog(ports_);
  app::ModalDialogGuard modal;
  dialog.Show(true);
}
void Formats::OpenFromLibrary() { fileFormats::OpenFromLibrary(ports_); }
void Formats::SaveToLibrary() { fileFormats::SaveToLibrary(ports_.documents); }
void Formats::ConfigureLibrary() {
  frmUniversalLibrary dialog(modes_);
  app::ModalDialogGuard modal;
  dialog.Show(true);
}
void Formats::ShowImport() {
  frmImport dialog(ports_, conversion_);
  app::ModalDialogGuard modal;
  dialog.Show(true);
}
void Formats::ShowExport() {
  frmExport dialog(ports_, conversion_);
  app::ModalDialogGuard modal;
  dialog.Show(true);
}

namespace {
// A tip is a help page to read: nothing typed goes in, and it closes
// without a question.
void MakeTipWindow(app::DocModel& doc) {
  doc.FormFileIsTipFile = true;
  doc.FormFileIsHelpFile = true;
  doc.SetFileReadOnly(true);
  // Comes after the text has been loaded by both callers, so changes noted during loading are
  // cleared too.
  doc.MarkClean();
}
}  // namespace

int16_t Formats::ShowTipOfTheDay(int16_t direction) {
  // Read outside the try so that the catch can put the user's setting back.
  const bool ruler = app::Settings.ShowRuler;
  app::Documents& docs = ports_.documents;
  try {
    const int16_t previous = lastTipDirection_;
    // Stored before direction may be turned into 0 below, so a second "previous" in a row really
    // steps back. With tip 7 saved and no tip window open, the first -1 shows 7 again and the next
    // one shows 6.
    lastTipDirection_ = direction;
    // The first "previous" after other requests shows the last tip again.
    if (direction == -1 && previous != -1 && FindTipFileDoc(docs) <= 0) direction = 0;
    PrefFileModule::PrefFiles& prefs = docs.Prefs();
    int n = LastTip(prefs) + direction;
    // Stepping back from tip 1 stays at tip 1.
    if (n <= 0) n = 1;
    SaveLastTip(prefs, n);
    std::string file = fileModule::GetTipOfTheDay(docs, n);
    // No file for this number means the tips have run out, so they start again at 1 and the saved
    // number follows. If tip 1 has no file either, there is nothing to show.
    if (file.empty()) {
      file = fileModule::GetTipOfTheDay(docs, 1);
      if (file.empty()) return 0;
      SaveLastTip(prefs, 1);
    }
    // An open tip window shows the next tip in its place.
    if (const int16_t open = FindTipFileDoc(docs); open > 0) {
      app::DocModel* doc = docs.Doc(open);
      doc->View().TextBox().ClearAll();
      const bool shown = fileModule::OpenTextFile(docs, file, open, "Tip of the Day");
      // The tip's file is removed before the result is tested, so a failed load does not leave it
      // behind.
      fileModule::SafeKill(file);
      if (!shown) return 0;
      MakeTipWindow(*doc);
      docs.SetActiveDocTag(open);
      ports_.windows.WarnScannerMissingOnce();
      return open;
    }
    // The setting is shared by the whole program, so it is off only while the tip window opens and
    // is restored before the result is looked at.
    app::Settings.ShowRuler = false;
    const int16_t kind = ports_.windows.OpenDocument(file, false, "Tip of the Day", true);
    fileModule::SafeKill(file);
    app::Settings.ShowRuler = ruler;
    if (kind <= 0) return 0;
    // OpenDocument returns a kind, not a tag; the new window is found as the active document.
    const int16_t tag = docs.ActiveDocTag();
    app::DocModel* doc = docs.Doc(tag);
    if (!doc) return 0;
    MakeTipWindow(*doc);
    ports_.windows.PlaceWindow(tag, false);
    docs.Modes().SetStateForDocument(tag, false);
    ports_.windows.WarnScannerMissingOnce();
    return tag;
  } catch (...) {
    app::Settings.ShowRuler = ruler;
    return 0;
  }
}

int16_t Formats::OpenWelcomeFile(const std::string& path) {
  if (path.empty() || !zt::files::IsRegularFile(path)) return 0;
  // Lives outside the guarded block because a return in there leaves only the lambda. It stays 0
  // when the page does not open.
  int16_t tag = 0;
  zt::Guard("OpenWelcomeFile", [&] {
    if (ports_.windows.OpenDocument(path, false, "Welcome to Zandrel Tessaly", true) <= 0) return;
    app::Documents& docs = ports_.documents;
    tag = docs.ActiveDocTag();
    if (tag <= 0) {
      tag = 0;
      return;
    }
    if (app::Settings.TipOfTheDay) ports_.windows.PlaceWindow(tag, true);
    app::DocModel* doc = docs.Doc(tag);
    // Colour number 0 leaves the page's own colours alone, and a picture has no text to colour.
    if (doc && app::Settings.TextColorNumber != 0 && !doc->FormFileIsPicture()) {
      ATX45Lib::TextDocument& box = doc->View().TextBox();
      box.SetSelStart(0);
      // The colour applies to the selection, so the whole text is selected first. The selection is
      // then collapsed to the start, or the page would open with everything marked.
      box.SetSelLength(box.TextLength());
      box.SetFontColor(
          static_cast<int32_t>(ports_.pageView.ColorNumberToRGB(app::Settings.TextColorNumber)));
      box.SetSelLength(0);
      box.SetSelStart(0);
    }
  });
  return tag;
}

int16_t Formats::SaveAsTextFile(int16_t tag, const std::string& name) {
  return fileFormats::SaveAsTextFile(ports_, modes_, tag, name);
}
int16_t Formats::SaveCurrentPageAsPicture(int16_t tag, const std::string& name) {
  return fileFormats::SaveCurrentPageAsPicture(ports_.documents, tag, name);
}
// Fills the window that tag already names, and is false when no page of the book could be built.
// FilterDaisyBook takes path before tag, the reverse of the order here.
bool Formats::OpenDaisyBook(int16_t tag, const std::string& path, const std::string& caption) {
  return FilterDaisyBook(ports_.documents, path, tag, caption);
}
bool Formats::OpenURL(int16_t tag, const std::string& link) {
  return fileFormats::OpenURL(ports_, tag, link);
}
void Formats::UpgradeColour(int16_t tag) { ConvertV6ColorToV7Color(ports_, tag); }

}  // namespace fileFormats
