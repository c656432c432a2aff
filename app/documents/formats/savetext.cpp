// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/savetext.h"

#include "app/core/errorlog.h"
#include "app/documents/formats/formatsports.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/textedit/textboxmodule.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace fileFormats {

namespace {

constexpr int kAskYesNo = 4;
constexpr int kIconExclamation = 48;

// Compares without regard to case by lowering the path, so ext must be given in lower case. A name
// that consists of the extension alone does not count: the path has to be longer than ext.
bool EndsWith(const std::string& path, std::string_view ext) {
  const std::string lower = zt::text::LCase(path);
  return lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
}

// 6 is the Yes answer of a message box; any other answer counts as No.
bool AskYes(app::Documents& docs, const std::string& question) {
  std::string prompt;
  return docs.Dialogs().ZNDLBox(question, &prompt, kAskYesNo, kIconExclamation) == 6;
}

// A page's own RTF, or its recognised text as RTF.
std::string PageRtf(FormatsPorts& ports, int16_t tag, const std::shared_ptr<zt::docstore::Page>& page) {
  // Recognised text is taken before stored RTF, so a page that has both gives its recognised text.
  if (page->ContainsOCRInfo()) return ports.windows.RecognisedPageRtf(tag, page);
  if (page->ContainsRTFText()) {
    // The page hands its text over as a temporary file. It is deleted right after reading, whether
    // or not the read worked, and a failed read gives the same empty string as a page without
    // text.
    const std::string temp = page->CopyRTFTextFromPage();
    std::optional<std::string> rtf = zt::files::ReadFile(temp);
    fileModule::SafeKill(temp);
    return rtf.value_or("");
  }
  return {};
}

// Writes the box to a temporary file and returns its path; the caller has to delete that file. A
// failed write raises instead of returning, so no caller copies a missing file into a page.
std::string TempCopy(const app::Documents& docs, ATX45Lib::TextDocument& box, int16_t format) {
  const std::string temp = fileModule::GetUniqueTempName(docs, format == 0 ? "txt" : "rtf");
  if (!TextBoxModule::SaveTextBoxToFile(box, temp, format))
    zt::Raise(zt::errnum::kPathFileAccess, "The text cannot be written to " + temp);
  return temp;
}

}  // namespace

// Tries the sources in a fixed order: recognised text, stored plain text, then RTF turned into
// plain text. An error on the way gives an empty string for this page.
std::string ExportPageASCIIText(FormatsPorts& ports, int16_t tag,
                                const std::shared_ptr<zt::docstore::Page>& page) {
  return zt::GuardValue<std::string>("ExportPageASCIIText", {}, [&]() -> std::string {
    if (!page) return {};
    if (page->ContainsOCRInfo()) return ports.pageTexts.RecognisedPageText(tag, page->PageNumber());
    if (page->ContainsASCIIText()) {
      const std::string temp = page->CopyASCIITextFromPage();
      std::optional<std::string> text = zt::files::ReadFile(temp);
      fileModule::SafeKill(temp);
      return text.value_or("");
    }
    const std::string rtf = PageRtf(ports, tag, page);
    if (rtf.empty()) return {};
    // A text box of its own does the conversion, so the one in the document's window is left
    // alone.
    ATX45Lib::TextDocument box;
    box.SetFText(rtf);
    return box.Text();
  });
}

std::string ExportASCIIText(FormatsPorts& ports, int16_t tag) {
  // Declared outside the guarded block, so an error part way still returns the pages gathered
  // before it.
  std::string text;
  zt::Guard("ExportASCIIText", [&] {
    app::DocModel* doc = ports.documents.Doc(tag);
    if (!doc || !doc->ZNDLFile() || !doc->CurrentSection) return;
    auto pages = doc->CurrentSection->Pages();
    for (int32_t i = 1; i <= pages->Count(); ++i) {
      // The test is on the text gathered, not on the page number. Page texts "", "A", "", "B" give
      // "A", two form feeds and "B": the empty first page adds none, the empty third page does.
      if (!text.empty()) text += '\f';
      text += ExportPageASCIIText(ports, tag, pages->Item(i));
    }
  });
  return text;
}

// Works directly in the window's text box and adds to what is there, so a caller that wants just
// the pages clears the box first, as SaveAsTextFile does.
void ExportRTFText(FormatsPorts& ports, int16_t tag) {
  zt::Guard("ExportRTFText", [&] {
    app::DocModel* doc = ports.documents.Doc(tag);
    if (!doc || !doc->ZNDLFile() || !doc->CurrentSection) return;
    ATX45Lib::TextDocument& box = doc->View().TextBox();
    auto pages = doc->CurrentSection->Pages();
    for (int32_t i = 1; i <= pages->Count(); ++i) {
      const std::string rtf = PageRtf(ports, tag, pages->Item(i));
      // A page without text adds nothing, not even a page break.
      if (rtf.empty()) continue;
      if (i > 1) {
        // The insertion point is moved to the end before each piece, the page break as well as the
        // page, because the text goes in at the selection.
        box.SetSelStart(box.TextLength());
        box.SetSelFText("{\\rtf1\\ansi \\page }");
      }
      box.SetSelStart(box.TextLength());
      box.SetSelFText(rtf);
      box.SetPageMarginTop(1440);
      box.SetPageMarginBottom(1440);
    }
  });
}

// Runs in a strict order: ask about pictures, fill the text box from the pages, write the target,
// and only then release the page document and start a text document in the same window. A failed
// write returns before that release, so the page document is still there.
int16_t SaveAsTextFile(FormatsPorts& ports, app::Modes& modes, int16_t tag,
                       const std::string& target) {
  app::Documents& docs = ports.documents;
  app::DocModel* doc = docs.Doc(tag);
  if (!doc) return fileModule::kNotSaved;
  // The question concerns untitled documents that have a section, and the loop stops at the first
  // page with a picture.
  if (doc->CurrentSection && doc->bIsUntitled()) {
    auto pages = doc->CurrentSection->Pages();
    bool images = false;
    for (int32_t i = 1; i <= pages->Count() && !images; ++i)
      images = pages->Item(i)->ContainsTextPicture();
    if (images && !AskYes(docs, "All images will be lost!  Do you want to continue?"))
      return fileModule::kDeclined;
  }
  // A web page is written as one (the text box writes HTML for its name
  // from rich text): plain text under an .htm name would lose its lines.
  const bool rich = EndsWith(target, ".rtf") || EndsWith(target, ".docx") ||
                    EndsWith(target, ".doc") || EndsWith(target, ".htm") ||
                    EndsWith(target, ".html");
  ATX45Lib::TextDocument& box = doc->View().TextBox();
  const int16_t format = rich ? ATX45Lib::kDataRtf : ATX45Lib::kDataPlain;
  // True when the text box is not the source of the text, as with a page document or a window
  // showing no text. The box is then filled from the pages first; otherwise it already holds what
  // is to be saved.
  const bool fromPages = doc->FormFileIsZNDLFile || !doc->IsDisplayingText();
  if (fromPages) {
    if (rich) {
      box.ClearAll();
      ExportRTFText(ports, tag);
    } else {
      box.SetText(ExportASCIIText(ports, tag));
    }
  }
  if (!fileModule::TextBoxSaveFile(docs, tag, fileModule::PathThroughLinks(target), format))
    return fileModule::kNotSaved;
  doc->SetDisplay(rich ? app::DisplayKind::kRichText : app::DisplayKind::kPlainText);
  // Export converts through the text converters: without them it could
  // only fail.
  modes.EnableTool(app::CommandId::mnuExportFile, rich && modes.Facts().ImportConvertersPresent());
  if (fromPages) {
    // The window holds the new file from here, as if it had just opened.
    fileModule::ReleaseDocFile(docs, tag);
    // The document needs its new page before the branches below, which copy the text into
    // CurrentPage().
    fileModule::StartTextDocument(docs, *doc);
    std::string temp;
    // An .rtf target is read back from the file just written, and so is plain text. The other rich
    // formats are not RTF on disk, so the page gets its RTF from the box, and the display is
    // refreshed with an empty path afterwards.
    if (EndsWith(target, ".rtf")) {
      fileModule::DisplayRTFText(docs, target, false, tag);
      temp = TempCopy(docs, box, ATX45Lib::kDataRtf);
      doc->CurrentPage()->CopyRTFTextToPage(temp, true);
    } else if (rich) {
      temp = TempCopy(docs, box, ATX45Lib::kDataRtf);
      doc->CurrentPage()->CopyRTFTextToPage(temp, true);
      fileModule::DisplayRTFText(docs, "", false, tag);
    } else {
      fileModule::DisplayASCIIText(docs, target, false, tag);
      temp = TempCopy(docs, box, ATX45Lib::kDataPlain);
      doc->CurrentPage()->CopyASCIITextToPage(temp, true);
    }
    // The page has taken the text by now, so the temporary copy can go.
    fileModule::SafeKill(temp);
  }
  // A text saved as plain text now shows as one: the writing defaults,
  // the zoom box at their size.  A rich text keeps what it was saved with
  // (the check would give its selection the writing defaults, which the
  // file written does not have).
  if (!rich) ports.windows.CheckItems(tag);
  // From here on the window counts as an ordinary text file with the target as its name. The page
  // count is taken after the display calls above, when the box holds the final text.
  doc->FormFileIsZNDLFile = false;
  doc->strFormFile = target;
  doc->TextPages = docs.TextPages().TextBoxPageCount(tag);
  ports.pageView.UpdatePageSelection(tag);
  doc->SetCaption(target);
  return fileModule::kSaved;
}

// Writes the picture of the current page in three steps: the page's picture to a temporary file,
// that file into memory, the bytes to the target. The target is touched in the last step alone, so
// a page without a picture or a failed read leaves it as it was.
int16_t SaveCurrentPageAsPicture(app::Documents& docs, int16_t tag, const std::string& target) {
  app::DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->CurrentPage() || !doc->CurrentSection) return fileModule::kNotSaved;
  // Changes the user has not yet finished are brought into the document first, before the picture
  // is copied out.
  fileModule::FlushUserChanges(docs, tag);
  // A single page loses nothing, so the question is left out for it.
  if (doc->CurrentSection->Pages()->Count() > 1 &&
      !AskYes(docs, "Only the current page will be saved.  Do you want to continue?"))
    return fileModule::kDeclined;
  LexicalModule::DebugLog("SaveTextPicture: " + target);
  const std::string picture = doc->CurrentPage()->CopyTextPictureFromPage();
  if (picture.empty()) return fileModule::kNotSaved;
  std::optional<std::string> bytes = zt::files::ReadFile(picture);
  fileModule::SafeKill(picture);
  if (!bytes) return fileModule::kNotSaved;
  int error = 0;
  // A failed write raises with the system's own error text, so the caller learns the reason; the
  // returns above give just a code.
  if (zt::files::ReplaceFile(target, *bytes, &error) != zt::files::ReplaceResult::kOk)
    zt::Raise(zt::errnum::kPathFileAccess, zt::files::ErrorText(error));
  return fileModule::kSaved;
}

}  // namespace fileFormats
