// Zandrel Tessaly - GPL-3.0-or-later
// Showing a page of a document in its window, and writing the window's
// edits back into the page.

#include <sys/stat.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/common/tagproplist.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/filemodule_p.h"
#include "app/documents/model/pictures.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/notices.h"

namespace fileModule {

namespace {

using app::DisplayKind;
using app::DocModel;

// Loads a file into the text box in one of its formats.  The message of a
// failure says why, and names the file when it is the user's (shown), not
// a copy of a page.
bool LoadTextBox(ATX45Lib::TextDocument& box, const std::string& path, int16_t format,
                 const std::string& shown) {
  // Format and name must be set before SetFileLoad(1), which starts the load; FileLoad then reads
  // 0 on success.
  box.ClearAll();
  box.SetDataType(format);
  box.SetFileName(path);
  box.SetFileLoad(1);
  if (box.FileLoad() == 0) return true;
  const std::string why = FileAndReason(shown, box.LoadProblem());
  zt::ShowNotice(why.empty() ? "Error opening file!" : "Error opening file!\r\n" + why,
                 zt::mb::kOk | zt::mb::kExclamation);
  return false;
}

// The text box written to a new temporary file; "" when it cannot be.
std::string SaveTextBoxToTempFile(app::Documents& docs, ATX45Lib::TextDocument& box,
                                  int16_t format) {
  const std::string path = GetUniqueTmpFileName(docs);
  box.SetDataType(format);
  box.SetFileName(path);
  box.SetFileSave(1);
  if (box.FileSave() != 0) {
    SafeKill(path);
    // Raising, rather than returning an empty name, stops the caller before it copies anything, so
    // the page keeps its old text.
    zt::Raise(zt::errnum::kPathFileAccess, "The text cannot be written to " + path);
  }
  return path;
}

// The pictures of the pages around the one shown, kept decoded so that a
// turn to the next page, or back, only paints: the next first, then the
// one before, then the one shown.  Asked once the page is painted (a later
// turn of the loop), and only while that page is still the one shown.
void KeepNeighboursDecoded(app::Documents& docs, int16_t tag,
                           const std::shared_ptr<zt::docstore::Page>& shown) {
  // Only weak references are captured: a queued call must not keep a closed document table or a
  // dropped page alive.
  auto keep = [tag, table = docs.Later(), page = std::weak_ptr<zt::docstore::Page>(shown)] {
    zt::Guard("KeepNeighboursDecoded", [&] {
      const std::shared_ptr<app::Documents> live = table.lock();
      DocModel* doc = live ? live->Doc(tag) : nullptr;
      const auto current = page.lock();
      // The user may have turned the page or closed the window meanwhile; decoding these
      // neighbours would then be wasted.
      if (!doc || !current || doc->CurrentPage() != current || !doc->CurrentSection) return;
      const auto pages = doc->CurrentSection->Pages();
      const int32_t at = current->PageNumber(), count = pages->Count();
      std::vector<std::string> tiffs;
      // Pages count from 1. Page 5 of 9 gives 6, 4, 5; page 1 of 1 gives only itself.
      for (const int32_t n : {at + 1, at - 1, at}) {
        if (n < 1 || n > count) continue;
        const auto p = pages->Item(n);
        if (p->ContainsTextPicture()) tiffs.push_back(p->DecompressCPCTextBitmapToPicture());
      }
      app::pictures::KeepPagesDecoded(std::move(tiffs));
    });
  };
  // Without a user-interface loop there is nothing to wait for, so the work is done at once.
  if (zt::EventLoop* ui = zt::EventLoop::UiOrNull()) {
    ui->Post(std::move(keep), "KeepNeighboursDecoded");
  } else {
    keep();
  }
}

// A recognised colour page is shown in colour by the recognition queue,
// which makes the page's one zoom decision; its black-and-white picture
// shown first would be zoomed as well.
bool QueueShowsColour(zt::docstore::Page& page) {
  return !app::Settings.LoadColorAsBlackAndWhite && page.ContainsOCRInfo() &&
         (page.ContainsColorInfo() || page.ContainsColorJPEG());
}

// Common end of the text displays, called once the box is filled: the old picture goes, the kind
// is set, and only then is the view told.
void ShowText(DocModel& doc, DisplayKind kind) {
  doc.View().ClearPicture();
  doc.SetDisplay(kind);
  doc.ContainsComplexText = kind == DisplayKind::kRichText;
  doc.View().TextShown();
}

}  // namespace

// Chooses the display by what the page holds, in the order picture, RTF, plain text. A page with
// both RTF and plain text is thus shown as RTF.
bool DisplayZNDLFilePage(app::Documents& docs, int16_t tag, bool firstDisplay) {
  DocModel& doc = DocOrRaise(docs, tag);
  const auto page = doc.CurrentPage();
  bool shown = false;
  zt::Guard("DisplayZNDLFilePage", [&] {
    if (!page) {
      // With neither a page nor a file, DisplayTextPicture falls back to the placeholder picture.
      shown = DisplayTextPicture(docs, tag, {}, {}, 1, false);
    } else if (page->ContainsTextPicture()) {
      shown = DisplayTextPicture(docs, tag, {}, {}, 1, firstDisplay);
      // Both a missing value and "0" mean there is no secondary text.
      const std::string minor = GetPropValueFromTag(page->Tag(), "MinorText");
      if (!minor.empty() && minor != "0")
        docs.Frame().SetStatusText("Page contains Secondary Text.");
    } else if (page->ContainsRTFText()) {
      shown = DisplayRTFText(docs, {}, false, tag);
      // Marks are loaded here for rich text only; DisplayTextPicture loads them itself.
      if (shown && !doc.IsSubDocument) doc.LoadMarks();
    } else {
      // Also takes a page without any content, which shows as an empty text box.
      shown = DisplayASCIIText(docs, {}, false, tag);
    }
  });
  return shown;
}

bool DisplayTextPicture(app::Documents& docs, int16_t tag, const std::string& fileIn,
                        const std::string& colourIn, int16_t page, bool firstDisplay,
                        std::string* why) {
  DocModel& doc = DocOrRaise(docs, tag);
  std::string file = fileIn;
  std::string colour = colourIn;
  std::string bwTemp;
  bool ok = false;
  try {
    // The page's depth and, for a first page, whether the file is that
    // page alone, from one probe of the file.
    const app::pictures::PageFacts facts =
        file.empty() ? app::pictures::PageFacts{} : app::pictures::PageFactsOf(file, page);
    bool oneBilevelPage = facts.oneBilevelPage;
    if (!file.empty() && facts.bits != 1) {
      // A colour or gray page: shown black and white, the colour picture
      // goes to the page's colour layer by the background processing.
      if (!colour.empty()) zt::Report(false, "DisplayTextPicture: strColorFile");
      bwTemp = GetUniqueFileNameInTemp(docs, "ZNDNewTiff", "tif");
      const bool isColour = facts.bits == 24;
      colour = isColour ? GetUniqueFileNameInTemp(docs, "ZNDNewTiffColor", "tif") : std::string();
      app::pictures::WriteBilevelPage(file, page, bwTemp, colour);
      file = bwTemp;
      page = 1;
      oneBilevelPage = app::pictures::IsOneBilevelPage(file);
    }
    // The colour picture of the page left goes with it: the page shown
    // now is black and white until its own colour layer is shown.
    doc.bDisplayingColor = doc.bDisplaying150DPIColor = false;
    doc.strFormFile.clear();
    bool shown = true;
    if (!file.empty()) {
      // A one-page bilevel file's picture is stored by copying it, which
      // needs no decode: it is stored while the page view still waits for
      // the page.
      const bool saveFirst = page == 1 && doc.CurrentPage() && oneBilevelPage;
      if (saveFirst) SaveTextPictureToCurrentPage(docs, tag, file, page);
      shown = doc.ShowPicture(file, page, firstDisplay);
      if (shown) {
        doc.strFormFile = file;
        if (!saveFirst) SaveTextPictureToCurrentPage(docs, tag, file, page);
      }
    } else if (!doc.CurrentPage()) {
      const std::string placeholder = NoImagesPicture(docs);
      if (Exists(placeholder))
        shown = doc.ShowPicture(placeholder, 1, false);
      else
        doc.View().ClearPicture();
    } else if (doc.CurrentPage()->ContainsTextPicture()) {
      // A window that shows no page yet is placed by its first picture.
      if (!doc.View().ImageVisible() || !QueueShowsColour(*doc.CurrentPage())) {
        const std::string temp = doc.CurrentPage()->CopyTextPictureFromPage();
        shown = doc.ShowPicture(temp, 1, firstDisplay);
        SafeKill(temp);
      }
      if (shown) KeepNeighboursDecoded(docs, tag, doc.CurrentPage());
    } else {
      doc.View().ClearPicture();
    }
    if (shown) {
      doc.SetDisplay(DisplayKind::kPicture);
      doc.ContainsComplexText = false;
      const bool queued = docs.Recognition().ReadCurrentPage(tag, firstDisplay, colour);
      if (queued) {
        doc.LoadMarks();
        ok = true;
      }
    }
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    zt::ReportCurrentException("DisplayTextPicture");
  }
  if (!ok) zt::Report(false, "DisplayTextPicture");
  if (!bwTemp.empty()) SafeKill(bwTemp);
  return ok;
}

void SaveTextPictureToCurrentPage(app::Documents& docs, int16_t tag, const std::string& tiffFile,
                                  int16_t page) {
  DocModel& doc = DocOrRaise(docs, tag);
  if (!doc.CurrentPage()) return;
  if (page == 1) {
    // The bytes read for the page's decode ahead, if they are this file's
    // as it is: only a file of one bilevel page is read so.
    if (auto bytes = app::pictures::TakePageFileReadAhead(tiffFile)) {
      doc.CurrentPage()->SetTextPicture(std::move(bytes));
      return;
    }
    if (app::pictures::IsOneBilevelPage(tiffFile)) {
      doc.CurrentPage()->CopyTextPictureToPage(tiffFile, false);
      return;
    }
  }
  const std::string single = GetUniqueFileNameInTemp(docs, "ZNDtemp", "tif");
  try {
    app::pictures::WriteBilevelPage(tiffFile, page, single);
    doc.CurrentPage()->CopyTextPictureToPage(single, true);
  } catch (...) {
    SafeKill(single);
    throw;
  }
  SafeKill(single);
}

// Takes the text from the given file, else from the current page, else starts an empty untitled
// one. Text taken from the page leaves strFormFile as it was.
bool DisplayRTFText(app::Documents& docs, const std::string& file, bool deleteAfter, int16_t tag) {
  bool ok = zt::GuardValue("DisplayRTFText", false, [&] {
    DocModel& doc = DocOrRaise(docs, tag);
    ATX45Lib::TextDocument& box = doc.View().TextBox();
    bool loaded = true;
    if (!file.empty()) {
      loaded = LoadTextBox(box, file, ATX45Lib::kDataRtf, file);
      doc.strFormFile = file;
    } else if (doc.CurrentPage() && doc.CurrentPage()->ContainsRTFText()) {
      const std::string temp = doc.CurrentPage()->CopyRTFTextFromPage();
      loaded = LoadTextBox(box, temp, ATX45Lib::kDataRtf, {});
      SafeKill(temp);
    } else {
      box.ClearAll();
      doc.strFormFile = GetUntitledFileName(docs, "rtf");
    }
    // After a failed load the display kind stays unchanged, so the window does not claim to show
    // rich text.
    if (!loaded) return false;
    ShowText(doc, DisplayKind::kRichText);
    return true;
  });
  // Done outside the guarded part, so the file is also removed when loading failed.
  if (deleteAfter) SafeKill(file);
  return ok;
}

// Works like DisplayRTFText with one more source: text the page holds as a string rather than as a
// stored file.
bool DisplayASCIIText(app::Documents& docs, const std::string& file, bool deleteAfter,
                      int16_t tag) {
  bool ok = zt::GuardValue("DisplayASCIIText", false, [&] {
    DocModel& doc = DocOrRaise(docs, tag);
    ATX45Lib::TextDocument& box = doc.View().TextBox();
    bool loaded = true;
    const auto& page = doc.CurrentPage();
    if (!file.empty()) {
      loaded = LoadTextBox(box, file, ATX45Lib::kDataPlain, file);
      doc.strFormFile = file;
    } else if (page && page->ContainsASCIIText()) {
      const std::string temp = page->CopyASCIITextFromPage();
      loaded = LoadTextBox(box, temp, ATX45Lib::kDataPlain, {});
      SafeKill(temp);
    } else if (page && !page->ASCIIText().empty()) {
      // Set straight into the box, with no temp file and no load that could fail.
      box.ClearAll();
      box.SetText(page->ASCIIText());
    } else {
      box.ClearAll();
      doc.strFormFile = GetUntitledFileName(docs, "txt");
    }
    if (!loaded) return false;
    ShowText(doc, DisplayKind::kPlainText);
    return true;
  });
  if (deleteAfter) SafeKill(file);
  return ok;
}

// Loads only from a file, never from the page, and is shown as rich text, so a later flush stores
// it in the page as RTF.
bool DisplayHTMLText(app::Documents& docs, const std::string& file, int16_t tag) {
  return zt::GuardValue("DisplayHTMLText", false, [&] {
    DocModel& doc = DocOrRaise(docs, tag);
    if (!LoadTextBox(doc.View().TextBox(), file, ATX45Lib::kDataHtml, file)) return false;
    doc.strFormFile = file;
    ShowText(doc, DisplayKind::kRichText);
    return true;
  });
}

void FlushUserChanges(app::Documents& docs, int16_t tag) {
  DocModel* doc = docs.Doc(tag);
  if (!doc) return;
  const auto page = doc->CurrentPage();
  if (doc->FormFileIsPicture()) {
    zt::Guard("FlushUserChanges", [&] { SaveViewStateToTag(docs, tag); });
    zt::Guard("FlushUserChanges", [&] { doc->StoreMarks(); });
  } else if (doc->IsDisplayingText() && page) {
    ATX45Lib::TextDocument& box = doc->View().TextBox();
    auto store = [&](int16_t format) {
      const std::string temp = SaveTextBoxToTempFile(docs, box, format);
      if (format == ATX45Lib::kDataPlain)
        page->CopyASCIITextToPage(temp, true);
      else
        page->CopyRTFTextToPage(temp, true);
      SafeKill(temp);
    };
    if (doc->FormFileIsASCIIText()) {
      zt::Guard("FlushUserChanges", [&] { store(ATX45Lib::kDataPlain); });
      if (app::HasPageMarks(docs.Answers(), tag))
        zt::Guard("FlushUserChanges", [&] { store(ATX45Lib::kDataRtf); });
    } else {
      zt::Guard("FlushUserChanges", [&] { store(ATX45Lib::kDataRtf); });
    }
  }
  zt::Guard("FlushUserChanges", [&] { FlushFootnote(docs, tag); });
}

// Only builds the name; the caller checks that the file exists. Languages other than French and
// Dutch share the plain name.
std::string NoImagesPicture(const app::Documents& docs) {
  if (docs.uiLanguage == "French") return docs.programFolder + "/No Images French.tif";
  if (docs.uiLanguage == "Dutch") return docs.programFolder + "/No Images Dutch.tif";
  return docs.programFolder + "/No Images.tif";
}

}  // namespace fileModule
