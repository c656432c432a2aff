// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/newdocs.h"

#include "app/core/usersettings.h"
#include "app/documents/formats/formatsports.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/filemodule_p.h"
#include "outside/docstore/document.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"

namespace fileFormats {

// Works in three guarded stages: build the document, show its window, then give it the user's
// defaults. The made flag is set as the last step of the first stage, so an error anywhere in that
// stage leaves it false and the caller gets 0. The later stages do not touch the result: once made
// is set, tag is returned.
int16_t NewTextFile(FormatsPorts& ports) {
  app::Documents& docs = ports.documents;
  if (!Reading::AllowAnotherDoc(docs)) return 0;
  int16_t tag = 0;
  bool made = false;
  zt::Guard("NewTextFile", [&] {
    tag = docs.GetNewDocumentIndex();
    app::DocModel& doc = fileModule::DocOrRaise(docs, tag);
    ATX45Lib::TextDocument& box = doc.View().TextBox();
    // Write protection stays on through the first two stages; the third makes the box editable
    // after the font is in place.
    box.SetWriteProtect(ATX45Lib::kReadOnly);
    doc.MarkClean();
    doc.ContainsComplexText = false;
    fileModule::StartTextDocument(docs, doc);
    doc.SetCaptionClean("");
    doc.FormFileIsZNDLFile = false;
    if (!fileModule::DisplayRTFText(docs, "", false, tag))
      zt::Raise(5, "The new text could not be shown.");
    doc.DocEditingEnabled = true;
    doc.TextPages = 1;
    doc.MarkClean();
    doc.ContainsComplexText = false;
    // The undo action is reset here and once more after the font and margins are set, because
    // those settings come later than this line.
    box.SetUnDoAction(0);
    made = true;
  });
  if (!made) return 0;
  zt::Guard("NewTextFile 2", [&] {
    ports.shownWindows.ShowDocumentWindow(tag);
    ports.windows.PrepareNewWindow(tag, true);
  });
  // The document is looked up again by its tag, since the reference taken in the first stage ends
  // with that stage's lambda.
  zt::Guard("NewTextFile 2", [&] {
    app::DocModel& doc = fileModule::DocOrRaise(docs, tag);
    ATX45Lib::TextDocument& box = doc.View().TextBox();
    const app::UserSettings& s = app::Settings;
    box.SetFontName(s.FontName);
    box.SetFontSize(s.FontSize);
    box.SetFontBold(s.FontBold ? ATX45Lib::kTrue : ATX45Lib::kFalse);
    box.SetFontItalic(s.FontItalic ? ATX45Lib::kTrue : ATX45Lib::kFalse);
    box.SetSpaceWidthAdjustment(s.TextWordSpacing);
    box.SetWriteProtect(ATX45Lib::kEditable);
    // 1440 twips make one inch.
    box.SetPageMarginTop(1440);
    box.SetPageMarginBottom(1440);
    box.SetUnDoAction(0);
    // Setting the font and margins is not a change by the user, so the document is marked clean
    // once more at the very end.
    doc.MarkClean();
  });
  return tag;
}

// Runs as one guarded block whose fallback value is 0, so an error at any step gives the caller 0.
// With showNow false the window is still announced through ShowDocumentWindow, but
// PrepareNewWindow is left out.
int16_t NewImageFile(FormatsPorts& ports, bool showNow) {
  app::Documents& docs = ports.documents;
  if (!Reading::AllowAnotherDoc(docs)) return 0;
  return zt::GuardValue<int16_t>("NewImageFile", 0, [&]() -> int16_t {
    const int16_t tag = docs.GetNewDocumentIndex();
    app::DocModel& doc = fileModule::DocOrRaise(docs, tag);
    // Written at once and reopened from the backup, so a crash before the
    // first save leaves the scanned pages behind.
    const std::string backup = fileModule::GetBackupFileName(docs);
    fileModule::NewEmptyDocumentFile(docs, backup);
    auto file = docs.Store().OpenDocument(backup);
    // The backup path moves to the temporary name before the file name is emptied; the other way
    // round the path would be lost. The empty file name makes the document untitled, while
    // WorkingFile below keeps the path of the backup.
    file->SetTempFileName(file->FileName());
    file->SetFileName("");
    file->SetSystemIsUsingCPC(false);
    doc.SetZNDLFile(file);
    doc.WorkingFile = backup;
    // The page functions of this program reach the pages through CurrentSection and give up when
    // it is null, so the new document must have it set.
    doc.CurrentSection = file->RootSection();
    doc.SetCaptionClean("");
    doc.FormFileIsZNDLFile = true;
    doc.FormFileIsDaisyFile = false;
    doc.SetDisplay(app::DisplayKind::kPicture);
    ports.shownWindows.ShowDocumentWindow(tag);
    if (showNow) ports.windows.PrepareNewWindow(tag, true);
    doc.MarkClean();
    doc.DocEditingEnabled = true;
    return tag;
  });
}

}  // namespace fileFormats
