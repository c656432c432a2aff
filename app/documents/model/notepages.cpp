// Zandrel Tessaly - GPL-3.0-or-later
// The pages that hold the text of notes, in the document's "Notes"
// section, and the footnote window's text.

#include <string>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/docstore/storeerrors.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"

namespace fileModule {

namespace {

using app::DocModel;

// Full names in the store start at the root section and join their parts with semicolons, so a
// root named "Doc" gives "Doc;Notes;Note 3" for the page of note 3.
std::string RootName(const DocModel& doc) { return doc.ZNDLFile()->RootSection()->Name(); }

}  // namespace

void FindNoteSection(app::Documents& docs, int16_t tag) {
  DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->ZNDLFile()) return;
  try {
    // The store throws when no section has this name, so the catch below is the normal path for a
    // document without notes.
    doc->NoteSection = doc->ZNDLFile()->FindSectionByFullName(RootName(*doc) + ";Notes");
  } catch (const zt::Error&) {
    doc->NoteSection.reset();  // a document without notes
  }
  // Runs whether or not the section was found, so a document without notes ends with a highest ID
  // of 0 rather than one left from before.
  GetHighestNoteID(docs, tag);
}

void GetHighestNoteID(app::Documents& docs, int16_t tag) {
  DocModel* doc = docs.Doc(tag);
  if (!doc) return;
  doc->HighestNoteID = 0;
  if (!doc->NoteSection) return;
  auto pages = doc->NoteSection->Pages();
  // The page count is the floor and a number in a name can only raise it: pages "Note 1", "Note 2"
  // and "Note 7" start at 3 and end at 7, while three pages with unnumbered names stay at 3.
  doc->HighestNoteID = pages->Count();
  for (int32_t i = 1; i <= pages->Count(); ++i) {
    zt::Guard("GetHighestNoteID", [&] {
      const std::string name = pages->Item(i)->Name();
      // This return leaves only the lambda, so the loop goes on with the next page.
      if (name.size() < 5) return;
      std::size_t used = 0;
      int32_t n = 0;
      try {
        // Offset 4 keeps the space of "Note 7"; stoi skips it and reads 7.
        n = std::stoi(name.substr(4), &used);
      } catch (const std::exception&) {
        return;  // a name without a number leaves the value
      }
      if (n > doc->HighestNoteID) doc->HighestNoteID = n;
    });
  }
}

std::shared_ptr<zt::docstore::Page> GetPageForNote(app::Documents& docs, int16_t tag, int32_t note,
                                                   bool lookupOnly) {
  DocModel* doc = docs.Doc(tag);
  if (!doc || note <= 0 || !doc->ZNDLFile()) return nullptr;
  try {
    // The section is made before the page is looked for, so NoteSection is set when the code
    // below, or DeleteNotePage, goes through its pages.
    if (!doc->NoteSection) {
      auto section = doc->CurrentSection->SubSections()->Add();
      section->SetName("Notes");
      doc->NoteSection = section;
    }
    const std::string name = "Note " + std::to_string(note);
    try {
      auto page = doc->ZNDLFile()->FindPageByFullName(RootName(*doc) + ";Notes;" + name);
      if (!page) zt::Report(false, "GetPageForNote");
      return page;
    } catch (const zt::Error& e) {
      // Only "not found" may lead to a new page. Another store error goes to the outer catch,
      // which reports it and returns null, so a failed read never adds a second page of the same
      // name.
      if (e.Number() != zt::docstore::kErrNotFound) throw;
      if (lookupOnly) return nullptr;
      auto page = doc->NoteSection->Pages()->Add();
      page->SetName(name);
      return page;
    }
  } catch (const std::exception&) {
    zt::ReportCurrentException("GetPageForNote");
    return nullptr;
  }
}

void DeleteNotePage(app::Documents& docs, int16_t tag, int32_t note) {
  DocModel* doc = docs.Doc(tag);
  if (!doc) return;
  try {
    // Lookup only: a note without a page must not get one just to have it removed.
    auto page = GetPageForNote(docs, tag, note, true);
    // Remove takes the page's position in the section, not the note's number: note 7 may be page
    // 3.
    if (page) doc->NoteSection->Pages()->Remove(page->PageNumber());
  } catch (const std::exception&) {
    // Logged only while a page image is shown, as the note model expects.
    if (doc->FormFileIsPicture()) zt::ReportCurrentException("DeleteNotePage");
  }
}

void DisplayFootnotePage(app::Documents& docs, int16_t tag) {
  DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->IsFootnoteWindow()) return;
  zt::Guard("DisplayFootnotePage", [&] {
    auto page = GetPageForNote(docs, tag, doc->FootnoteID, false);
    if (!page || !doc->View().LowerTextBox()) return;
    // DisplayZNDLFilePage works on the current page, so the note's page stands in for it during
    // the call; the page and display kind kept here are put back afterwards, or the window would
    // go on treating the note as its main page.
    const auto keptPage = doc->CurrentPage();
    const app::DisplayKind keptKind = doc->Display();
    doc->View().SetUseLowerTextBox(true);
    doc->SetCurrentPage(page);
    DisplayZNDLFilePage(docs, tag, false);
    doc->View().TextBox().SetUnDoAction(0);
    doc->View().SetUseLowerTextBox(false);
    doc->SetCurrentPage(keptPage);
    doc->SetDisplay(keptKind);
  });
}

void FlushFootnote(app::Documents& docs, int16_t tag) {
  DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->IsFootnoteWindow()) return;
  auto page = GetPageForNote(docs, tag, doc->FootnoteID, false);
  ATX45Lib::TextDocument* lower = doc->View().LowerTextBox();
  if (!page || !lower) return;
  // Guarded apart from the text below, so that marks which cannot be stored do not keep the text
  // from being saved.
  zt::Guard("FlushFootnote", [&] { doc->StoreMarks(); });
  zt::Guard("FlushFootnote", [&] {
    const std::string temp = GetUniqueTmpFileName(docs);
    lower->SetDataType(ATX45Lib::kDataRtf);
    lower->SetFileName(temp);
    // Starts the save, so the data type and file name must be set before it.
    lower->SetFileSave(1);
    // FileSave is 0 after a good write; otherwise the page keeps its earlier text, and the
    // temporary file goes in either case.
    if (lower->FileSave() == 0) page->CopyRTFTextToPage(temp, true);
    SafeKill(temp);
  });
}

}  // namespace fileModule
