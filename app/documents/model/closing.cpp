// Zandrel Tessaly - GPL-3.0-or-later
// Closing a document window: the save question and what its answer does.

#include <string>

#include "app/documents/model/docwindows.h"
#include "app/frameface/modeactions.h"
#include "app/documents/model/filemodule.h"
#include "outside/docstore/document.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

namespace fileModule {

// Decides whether a document window may close and carries the closing out. CloseActiveDoc hands
// the front window to CloseDoc, which asks UnloadForm and unloads the document only when that does
// not object. UnloadForm puts the question built by AskSaveChanges and acts on the answer, saving
// where asked. A lost server changes the rules throughout: Cancel is not offered, and a failed
// save no longer holds the window open but keeps its working copy.
int AskSaveChanges(app::Documents& docs, bool isUntitled, const std::string& fileName, bool isImage,
                   int16_t tag) {
  app::DocModel* doc = docs.Doc(tag);
  std::string text;
  if (isUntitled)
    text = isImage ? "An untitled image file is about to be discarded."
                   : "An untitled text file is about to be discarded.";
  else
    text = fileName.empty() ? "The file has changed." : "The file '" + fileName + "' has changed.";
  text += isUntitled ? " Do you want to save the untitled file?" : " Do you want to save these changes?";
  if (doc && doc->bPreventDirty)
    text += doc->bEncryptDirty
                ? "\r\n (If you do not save your changes to the file, File Encryption and File "
                  "Properties will be lost.)"
                : "\r\n (If you do not save your changes to the file, File Properties will be "
                  "lost.)";
  else if (doc && doc->bEncryptDirty)
    text += "\r\n (If you do not save your changes to the file, File Encryption will be lost.)";
  const int buttons = docs.IsServerLost() ? zt::mb::kYesNo : zt::mb::kYesNoCancel;
  return zt::ShowPromptedNotice(text, buttons | zt::mb::kQuestion, "Press Enter to save");
}

// True means the window must stay open, false that it may go; a tag without a document gives
// false.
bool UnloadForm(app::Documents& docs, bool isDirty, bool isUntitled, const std::string& fileName,
                int16_t tag) {
  app::DocModel* doc = docs.Doc(tag);
  if (tag <= 0 || !doc) return false;
  if (doc->FormFileIsHelpFile || doc->FileReadOnly()) return false;
  // Good for one close: the flag is cleared by the first window that gets here, so the next one
  // asks again. Help and read-only windows return earlier and leave it set.
  if (docs.SkipSaveQuestion) {
    docs.SkipSaveQuestion = false;
    return false;
  }
  if (docs.Recognition().IsDocInFileQueue(tag) &&
      zt::ShowNotice("Recognition in progress. Do you want to quit?",
                     zt::mb::kYesNo | zt::mb::kQuestion) != zt::mb::kAnswerYes)
    return true;
  // An untitled document is asked about even when nothing in it changed.
  if (!isDirty && !isUntitled) return false;
  // Word prediction goes off and a minimised main window comes back, so
  // that the question is seen.
  if (docs.later.prediction) docs.later.prediction->TurnOffWordPrediction();
  docs.Frame().RestoreIfMinimized();
  const int answer = AskSaveChanges(docs, isUntitled, fileName, doc->View().ImageVisible(), tag);
  // Runs after the question whatever the answer, so that the shown page's marks are in the page
  // before SaveFile below.
  zt::Guard("UnloadForm", [&] { doc->StoreMarks(); });
  if (answer == zt::mb::kAnswerNo) return false;
  if (answer == zt::mb::kAnswerCancel) {
    // An ordinary Cancel also calls off a closing of the main window; with the server lost that
    // closing goes on.
    docs.MainWindowClosing = docs.IsServerLost();
    if (!docs.IsServerLost()) return true;
    doc->KeepWorkingCopy = true;  // the program must close: the backup keeps the work
    return false;
  }
  // A failed save counts like Cancel: the window stays, unless the server is lost.
  if (SaveFile(docs, tag) == kNotSaved) {
    if (!docs.IsServerLost()) return true;
    doc->KeepWorkingCopy = true;
  }
  return false;
}

bool CloseDoc(app::Documents& docs, int16_t tag) {
  app::DocModel* doc = docs.Doc(tag);
  if (!doc) return false;
  std::string name = doc->GetMyFileName();
  // An untitled document of the program's own format is named in the question by a generated
  // untitled name, not by its file name.
  if (doc->FormFileIsZNDLFile && doc->ZNDLFile() && doc->ZNDLFile()->IsUntitled())
    name = GetUntitledFileName(docs, "znd");
  if (UnloadForm(docs, doc->IsDirty(), doc->bIsUntitled(), name, tag)) return false;
  // The open-documents table owns the model, so doc must not be used after this.
  docs.Unload(tag);
  return true;
}

void CloseActiveDoc(app::Documents& docs) {
  const int16_t tag = docs.ActiveDocTag();
  if (tag <= 0) return;
  // Marks go in before CloseDoc reads the change state, so a change they make there still counts.
  if (app::DocModel* doc = docs.Doc(tag)) zt::Guard("CloseActiveDoc", [&] { doc->StoreMarks(); });
  CloseDoc(docs, tag);
}

}  // namespace fileModule
