// Zandrel Tessaly - GPL-3.0-or-later
// The questions before a save in a format that loses something, and the
// saved view of an image page.

#include <string>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

namespace fileModule {

namespace {

using app::DocContent;

bool Has(app::Documents& docs, int16_t tag, DocContent what) {
  return docs.Answers().DocumentHas(tag, what);
}

// True unless the answer is Yes; prompt names the key that goes on.
bool Declined(const std::string& text, int buttons, const std::string& prompt) {
  // Every answer but Yes counts as declined, so No and Cancel come out alike and a caller offering
  // kYesNoCancel cannot tell which was chosen.
  return zt::ShowPromptedNotice(text, buttons | zt::mb::kQuestion, prompt) != zt::mb::kAnswerYes;
}

void Status(app::Documents& docs, const std::string& text) { docs.Frame().SetStatusText(text); }

}  // namespace

// True means the user did not agree to go on. False covers two cases: the answer was Yes, or there
// was nothing to ask about.
bool WarnTextLosesFormatting(app::Documents& docs, int16_t tag) {
  app::DocModel* doc = docs.Doc(tag);
  // The null test comes first because the other two dereference doc. A tag without a document
  // yields false, the same as no objection, and not an error.
  if (!doc || doc->FormFileIsPicture() || !doc->ContainsComplexText) return false;
  return Declined(
      "The file you're about to save may contain rich text data.  Saving it as plain text may "
      "result in loss of formatting.  Do you wish to continue and lose all formatting?",
      zt::mb::kYesNoCancel, "Press Enter to continue saving and lose all formatting");
}

// Counterpart of WarnTextLosesFormatting for pictures: the two test FormFileIsPicture in opposite
// senses, so a document in a given state gets at most one of the two questions.
bool WarnTextLosesImageChanges(app::Documents& docs, int16_t tag) {
  app::DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->FormFileIsPicture() || !doc->IsDirty()) return false;
  return Declined(
      "The file you're about to save has been modified.  Saving it as plain text will result in "
      "loss of information.  Do you wish to continue and lose changes?",
      zt::mb::kYesNoCancel, "Press Enter to continue saving and lose changes");
}

// Asks up to four questions in turn and stops at the first refusal. With footnotes and bookmarks
// present, Yes to the footnotes leads on to the bookmarks; No there returns true, and voice notes
// are not even looked up.
bool WarnTextLosesNotes(app::Documents& docs, int16_t tag) {
  struct Question {
    DocContent what;
    const char* text;
    const char* prompt;
  };
  // The order of the rows is the order in which the user sees the questions.
  const Question questions[] = {
      {DocContent::kFootnotes,
       "The file you're about to save contains footnotes.  Saving it as text will result in loss "
       "of footnotes.  Do you wish to continue and lose all footnotes?",
       "Press Enter to continue saving and lose the footnotes."},
      {DocContent::kTextOrStickyNotes,
       "The file you're about to save contains text notes or sticky notes.  Saving it as text "
       "will cause the contents of the notes to be merged with the text.  Do you wish to "
       "continue?",
       "Press Enter to continue saving and merge the notes."},
      {DocContent::kBookmarks,
       "The file you're about to save contains bookmarks.  Saving it as text will result in loss "
       "of bookmarks.  Do you wish to continue and lose all bookmarks?",
       "Press Enter to continue saving and lose the bookmarks."},
      {DocContent::kVoiceNotes,
       "The file you're about to save contains voice notes.  Saving it as text will result in "
       "loss of voice notes.  Do you wish to continue and lose all voice notes?",
       "Press Enter to continue saving and lose the voice notes."},
  };
  // Has is tested before Declined, so content the document lacks brings up no notice. False is
  // reached only when each question shown was answered Yes.
  for (const Question& q : questions)
    if (Has(docs, tag, q.what) && Declined(q.text, zt::mb::kYesNo, q.prompt)) return true;
  return false;
}

bool WarnTextLosesHighlights(app::Documents& docs, int16_t tag) {
  return Has(docs, tag, DocContent::kHighlights) &&
         Declined(
             "The file you're about to save contains highlighting.  Saving it as text will "
             "result in loss of highlighting.  Do you wish to continue and lose all "
             "highlighting?",
             zt::mb::kYesNo, "Press Enter to continue saving and lose the highlighting.");
}

// isWord changes only the format name in the wording; the kinds of content asked about, their
// order and the meaning of the result are the same for both formats.
bool WarnWordOrRtfLosesNotes(app::Documents& docs, int16_t tag, bool isWord) {
  const std::string format = isWord ? "Microsoft Word format" : "Rich Text Format";
  struct Question {
    DocContent what;
    // Owns its text, unlike prompt, because the sentence is joined with format at run time; a bare
    // pointer into that temporary would dangle once the table is built.
    std::string text;
    const char* prompt;
  };
  const Question questions[] = {
      {DocContent::kVisibleNotes,
       "The file you're about to save contains notes.  Saving it in " + format +
           " will result in loss of contents of notes.  Do you wish to continue and lose "
           "contents of all notes?",
       "Press Enter to continue saving and lose contents of notes."},
      {DocContent::kBookmarks,
       "The file you're about to save contains bookmarks.  Saving it in " + format +
           " will result in loss of bookmarks.  Do you wish to continue and lose all bookmarks?",
       "Press Enter to continue saving and lose the bookmarks."},
      {DocContent::kVoiceNotes,
       "The file you're about to save contains voice notes.  Saving it in " + format +
           " will result in loss of contents of voice notes.  Do you wish to continue and lose "
           "contents of all voice notes?",
       "Press Enter to continue saving and lose contents of voice notes."},
  };
  for (const Question& q : questions)
    if (Has(docs, tag, q.what) && Declined(q.text, zt::mb::kYesNo, q.prompt)) return true;
  return false;
}

namespace {

// The active image page of an own document, or null after the
// refusals (text shown, not yet in the own format).
app::DocModel* PageViewTarget(app::Documents& docs) {
  app::DocModel* doc = docs.Doc(docs.ActiveDocTag());
  // These cases are refused without a notice, whereas an image in another format gets an
  // explanation below.
  if (!doc || doc->IsDisplayingText()) return nullptr;
  if (!doc->FormFileIsZNDLFile) {
    zt::ShowNotice("This image must be saved as a ZNDL file before you can save its view.",
                   zt::mb::kOk | zt::mb::kInformation);
    return nullptr;
  }
  // Callers use CurrentPage() without a null test of their own, so a document lacking a current
  // page must be turned away here.
  return doc->CurrentPage() ? doc : nullptr;
}

}  // namespace

void SavePageView(app::Documents& docs) {
  zt::Guard("SavePageView", [&docs] {
    app::DocModel* doc = PageViewTarget(docs);
    if (!doc) return;
    const auto& page = doc->CurrentPage();
    page->SetXCoordinate(doc->View().XScroll());
    page->SetYCoordinate(doc->View().YScroll());
    // The zoom is narrowed to 16 bits; whole percentages up to 32767 pass unchanged.
    page->SetZoom(static_cast<int16_t>(doc->View().ZoomPercent()));
    doc->MarkExtraDirty();
    // Reached only after the values are set, so a refusal leaves the status text as it was.
    Status(docs, "Page view saved");
  });
}

void ForgetPageView(app::Documents& docs) {
  zt::Guard("ForgetPageView", [&docs] {
    app::DocModel* doc = PageViewTarget(docs);
    if (!doc) return;
    const auto& page = doc->CurrentPage();
    // A view saved while scrolled to 0, 0 holds these same coordinates, so of the three values
    // only the zoom can tell it from a forgotten one.
    page->SetXCoordinate(0);
    page->SetYCoordinate(0);
    page->SetZoom(0);
    doc->MarkExtraDirty();
    Status(docs, "Page view forgotten");
  });
}

}  // namespace fileModule
