// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/childdocdata.h"

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace app {

// Binds one window's tables, note options and dirty state to its document model, which drives them
// through observer calls. Storing a page writes the note options and then the tables out; loading
// one reads its marks back into the tables and then tells the window. The mark cache calls wrap
// the model's current page in a short-lived adapter, or pass null when there is no page. Resetting
// returns the model, tables and options to an empty document, and has to come before the model is
// filled.
ChildDocData::ChildDocData(DocModel& model, Ports& ports)
    : model_(model), ports_(ports), dirty_(model, ports) {
  noteOptions_.LoadNoteOptionsFromGlobalValues();
  // A window is bound to its model on first use, after an opened
  // document may have arrived: its own options are read now.
  DocumentChanged(model_, docchange::kDocument);
  // Subscribing comes last, so a notification cannot reach a half-built object; that is why the
  // document change above is called by hand.
  model_.AddObserver(this);
}

// The model holds a plain pointer to this object, so it must be withdrawn before the members go.
ChildDocData::~ChildDocData() { model_.RemoveObserver(this); }

// Looked up on each call, so the options follow a replaced document; the pointer is borrowed and
// null when none is open.
zt::docstore::Document* ChildDocData::NoteOptionsPorts::Document() {
  return data_.model_.ZNDLFile().get();
}

void ChildDocData::DefaultDocumentData() {
  Fields = DocumentFields{};
  DocModel& m = model_;
  m.SetCurrentPage(nullptr);
  m.SetZNDLFile(nullptr);
  m.CurrentSection.reset();
  m.NoteSection.reset();
  m.SoundSection.reset();
  m.HighestNoteID = 0;
  m.DocEditingEnabled = false;
  m.CopyProtected = false;
  m.NoPrinting = false;
  m.IsSubDocument = false;
  m.SubDocumentType = 0;
  m.IsDictionaryWindow = false;
  m.FootnoteID = -1;
  m.SetFileReadOnly(false);
  m.FormFileIsZNDLFile = false;
  m.FormFileIsDaisyFile = false;
  m.FormFileIsHelpFile = false;
  m.FormFileIsTipFile = false;
  m.SetDisplay(DisplayKind::kNone);
  m.bDisplayingColor = false;
  m.bDisplaying150DPIColor = false;
  m.strFormFile.clear();
  m.FileOpenPassword.clear();
  m.FileSavePassword.clear();
  m.FileSaveEncryptionScheme.reset();
  m.FileSaveEncryptionKeyLength = 0;
  m.FileSaveEncryptionSchemeChanged = false;
  m.bOCRPageDirty = false;
  m.TextPages = 1;
  m.nPageOffset = 0;
  m.ContainsComplexText = false;
  tables_.ResetAll();
  dirty_.MarkClean();
  noteOptions_.LoadNoteOptionsFromGlobalValues();
}

DisplayKind ChildDocData::TextType() const {
  const std::string name = model_.GetMyFileName();
  // The length test keeps size() - 4 from wrapping on short names. "A.TXT" has 5 characters, so
  // the part from 1 is ".TXT" and matches.
  const bool txt = name.size() >= 4 && zt::text::EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".txt");
  return txt && !model_.bIsUntitled() ? DisplayKind::kPlainText : DisplayKind::kRichText;
}

void ChildDocData::SavePosition(int16_t windowState, int32_t top, int32_t left, int32_t height,
                                int32_t width) {
  Fields.SaveState = windowState;
  Fields.SaveTop = top;
  Fields.SaveLeft = left;
  Fields.SaveHeight = height;
  Fields.SaveWidth = width;
}

MarkCacheSettings ChildDocData::CacheSettings() const { return ports_.CacheSettings(); }

bool ChildDocData::CacheHSN(bool forced) {
  const auto& page = model_.CurrentPage();
  // The app:: prefix is needed, since the member of the same name hides the free function.
  if (!page) return app::CacheHSN(tables_, nullptr, forced);
  StorePageMarks marks(page);
  return app::CacheHSN(tables_, &marks, forced);
}

bool ChildDocData::UncacheHSN(bool /*forced*/) {
  const auto& page = model_.CurrentPage();
  if (!page) return app::UncacheHSN(tables_, nullptr, CacheSettings(), ports_);
  StorePageMarks marks(page);
  return app::UncacheHSN(tables_, &marks, CacheSettings(), ports_);
}

void ChildDocData::UncachePageHSN(const std::shared_ptr<zt::docstore::Page>& page) {
  if (!page) {
    // Zero counts keep an earlier page's Temp entries from being taken for this one's.
    tables_.SetNumNotesTemp(0);
    tables_.SetNumHighlightsTemp(0);
    tables_.SetNumLangTagsTemp(0);
    tables_.SetNumSoundsTemp(0);
    return;
  }
  StorePageMarks marks(page);
  app::UncachePageHSN(tables_, marks, CacheSettings(), ports_);
}

void ChildDocData::DocumentChanged(DocModel& doc, uint32_t what) {
  // A document object that arrives with a tag was opened from a file (or
  // a backup) and may carry its own options; a new one has none yet and
  // keeps the user's defaults.
  if ((what & docchange::kDocument) && doc.ZNDLFile() && !doc.ZNDLFile()->Tag().empty())
    zt::Guard("frmChildDoc::LoadNoteOptionsFromCurrentFile()",
              [&] { noteOptions_.LoadNoteOptionsFromCurrentFile(); });
}

void ChildDocData::StoreMarks(DocModel& doc) {
  if (doc.FormFileIsPicture() && doc.ZNDLFile())
    zt::Guard("frmChildDoc::SaveNoteOptionsToCurrentFile()",
              [&] { noteOptions_.SaveNoteOptionsToCurrentFile(); });
  CacheHSN(false);
}

void ChildDocData::LoadMarks(DocModel& /*doc*/) {
  UncacheHSN(false);
  // Sent whatever UncacheHSN returned, even with no current page.
  ports_.MarksLoaded();
}

}  // namespace app
