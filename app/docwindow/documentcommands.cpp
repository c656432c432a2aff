// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/documentcommands.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/core/messagehook.h"
#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/getfile.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statefacts.h"
#include "app/modes/toolchecks.h"
#include "app/voicenotes/framevoicenotes.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/msgbox.h"

namespace docwindow {
namespace {

using Cmd = app::CommandId;

// Registers the handlers behind the page, annotation, editing, text and file commands.
// AddDocumentCommands, at the end, runs one helper for each group, and the helpers hand lambdas to
// the command registry. Nothing is done to a document at that time: a handler works when its
// command is called, on the document active at that moment. Most handlers announce what they do
// through the speech ports and leave the work to FrameDocuments; the toggles also bring the tools'
// check marks and the edit or note commands into line.
void Speak(app::SpeechPorts& feedback, const std::string& text) { feedback.SpeakButtonName(text); }

// A whole number of the answer; nothing for an empty or cancelled one,
// or one that is not a number.
std::optional<int64_t> AskNumber(const std::string& prompt) {
  const std::optional<std::string> answer = zt::forms::InputBox(prompt, "Zandrel Tessaly");
  // A cancelled box gives no answer and an emptied one gives an empty text; both end here, so
  // callers have a single case to handle.
  if (!answer || answer->empty()) return std::nullopt;
  // from_chars does not skip leading spaces, so " 12" would fail without the trim. It takes a
  // minus sign but no plus sign.
  const std::string text = zt::text::Trim(*answer);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character that does not fit: "12a" gives 12 with end at the "a",
  // and only the comparison of end rejects it. A number too large for 64 bits is rejected through
  // ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// The hidden tag of a hypertext link or destination: file and tag ids of
// ten bits each.  Any answer out of range ends the command.
std::optional<int32_t> AskHypertextTag(bool& link) {
  // The first answer has two uses: from 0 up it is already the whole pair of ids, while a negative
  // number leads to two more questions, one for each id.
  const auto v = AskNumber("Enter Help File ID:\r(0 for 'previous')\r(-1 for tags.)");
  // 1048575 is 1023 * 1024 + 1023, the largest pair of ten-bit ids.
  if (!v || *v > 1048575 || *v < INT32_MIN) return std::nullopt;
  int64_t high = 0, low = 0;
  if (*v >= 0) {
    // Splits the number into its ten-bit halves: 5127 gives high 5 and low 7, and an answer below
    // 1024 gives high 0 and itself as low.
    high = *v / 1024;
    low = *v - high * 1024;
  } else {
    const auto tag = AskNumber("Enter Tag ID:");
    // 0 is refused as a tag id here, while the single-number way above can give high 0.
    if (!tag || *tag < 1 || *tag > 1023) return std::nullopt;
    const auto file = AskNumber("Enter Help File ID:\r(0 for 'same file')\r(1023 for destination tag)");
    if (!file || *file < 0 || *file > 1023) return std::nullopt;
    high = *tag;
    low = *file;
  }
  // 1023 in the low half marks a destination, anything less a link. This holds for both ways of
  // asking, so a first answer of 1023 also makes a destination. An answer that ended the command
  // earlier leaves link as the caller set it.
  link = low < 1023;
  // The pair fills the low 20 bits and 0x10000000 is bit 28, so the sum never disturbs the ids: 5
  // and 7 give 5127 + 268435456 = 268440583. The largest sum, 269484031, still fits 32 bits.
  return static_cast<int32_t>(high * 1024 + low + 0x10000000);
}

// --- View: pages and annotations --------------------------------------------------

void AddPages(app::CommandRegistry& commands, FrameDocuments& docs) {
  app::SpeechPorts& feedback = commands.Speech();
  using Move = void (FrameDocuments::*)(int16_t);
  const std::pair<Cmd, Move> moves[] = {
      {Cmd::mnuFirstPage, &FrameDocuments::GoToFirstPage},
      {Cmd::mnuLastPage, &FrameDocuments::GoToLastPage},
      {Cmd::mnuNextPage, &FrameDocuments::GoToNextPage},
      {Cmd::mnuPreviousPage, &FrameDocuments::GoToPreviousPage}};
  for (const auto& [id, move] : moves) {
    // The handler needs its own copy of the member pointer, since the moves array is gone once
    // this function returns.
    const Move m = move;
    // The tag is read when the command runs, not when it is added, so one handler serves whichever
    // document is active then.
    commands.Add(id, [&docs, m](const app::CommandCall&) { (docs.*m)(docs.ActiveDocTag()); });
  }
  commands.Add(Cmd::mnuSavePageSettings, [&docs, &feedback](const app::CommandCall&) {
    Speak(feedback, "Saving page view");
    docs.SavePageView();
  });
  commands.Add(Cmd::mnuForgetPageView, [&docs, &feedback](const app::CommandCall&) {
    Speak(feedback, "Forgetting page view");
    docs.ForgetPageView();
  });
}

void AddAnnotations(app::CommandRegistry& commands, FrameDocuments& docs,
                    const DocumentCommandNeighbours& n) {
  app::SpeechPorts& feedback = commands.Speech();
  commands.Add(Cmd::mnuShowAnnotationsNotes, [&docs, n, &feedback](const app::CommandCall&) {
    zt::Guard("mnuShowAnnotationsNotes_Click", [&docs, &n, &feedback] {
      const int16_t t = docs.ActiveDocTag();
      // Without an active document the handler ends before a flag, a check mark or the speech has
      // changed.
      if (t <= 0) return;
      // show is the state to come, the opposite of the stored one. The code below uses it for the
      // flag, the check mark and the choice of work.
      const bool show = !docs.ShowAnns(t, "ShowNoteAnns");
      docs.SetShowAnns(t, "ShowNoteAnns", show);
      n.tools.CheckTool(Cmd::mnuShowAnnotationsNotes, show);
      if (show) {
        Speak(feedback, "Showing all note annotations");
        // The flag is stored in either case, but annotations are drawn, and the page caches
        // dropped, only while the picture is shown.
        if (n.facts.ImageControlVisible(t)) {
          docs.AnnotateNotes(t);
          docs.InvalidatePageCaches();
        }
      } else {
        Speak(feedback, "Hiding all note annotations");
        // The selection has to go before the annotations are removed below. If it stays, the throw
        // skips both that removal and UpdateNoteTools; the flag, the check mark and the speech
        // have been dealt with by then.
        if (docs.ActiveDocHasSelectedNote()) {
          // The focus drops the selection; a note still selected is a fault.
          docs.FocusDocument(t);
          if (docs.ActiveDocHasSelectedNote()) {
            throw zt::Error(5, "a note is still selected after the notes were hidden");
          }
        }
        if (n.facts.ImageControlVisible(t)) {
          docs.ImageControlRemoveNoteAnnotations(t);
          docs.InvalidatePageCaches();
        }
      }
      n.tools.UpdateNoteTools(t);
    });
  });
  commands.Add(Cmd::mnuShowAnnotationsSounds, [&docs, n, &feedback](const app::CommandCall&) {
    zt::Guard("mnuShowAnnotationsSounds_Click", [&docs, &n, &feedback] {
      const int16_t t = docs.ActiveDocTag();
      if (t <= 0) return;
      const bool show = !docs.ShowAnns(t, "ShowSoundAnns");
      docs.SetShowAnns(t, "ShowSoundAnns", show);
      n.tools.CheckTool(Cmd::mnuShowAnnotationsSounds, show);
      Speak(feedback, show ? "Showing all voice notes" : "Hiding all voice notes");
      // The anchors are redrawn for showing and hiding alike, after the new flag is stored.
      n.voiceNotes.RedrawAnchors(t);
      n.tools.UpdateNoteTools(t);
    });
  });
  struct Toggle {
    Cmd id;
    const char* flag;
    const char* shown;
    const char* hidden;
  };
  const Toggle highlights[] = {
      {Cmd::mnuShowAnnotationsHighlighting, "ShowHighlightingAnns",
       "Showing all highlighting annotations", "Hiding all highlighting annotations"},
      {Cmd::mnuShowAnnotationsCircles, "ShowCircleAnns", "Showing all circle annotations",
       "Hiding all circle annotations"}};
  for (const Toggle& g : highlights) {
    // g is captured by copy because the highlights array ends with this function. Its texts are
    // string literals, which last as long as the program.
    commands.Add(g.id, [&docs, n, g, &feedback](const app::CommandCall&) {
      const int16_t t = docs.ActiveDocTag();
      if (t <= 0) return;
      const bool show = !docs.ShowAnns(t, g.flag);
      // The flag must be stored before the redraw at the end. Hiding the circles while
      // highlighting is on removes both kinds and brings back only the highlighting.
      docs.SetShowAnns(t, g.flag, show);
      n.tools.CheckTool(g.id, show);
      Speak(feedback, show ? g.shown : g.hidden);
      // Both kinds go, and those the window still shows are drawn again.
      docs.ImageControlRemoveHighlightAnnotations(t);
      docs.AnnotateHighlights(t);
      docs.UpdateEditCommands(t);
    });
  }
  commands.Add(Cmd::mnuShowAnnotationsBookmarks, [&docs, n, &feedback](const app::CommandCall&) {
    const int16_t t = docs.ActiveDocTag();
    // Without a document there is no window whose bookmarks could show.
    if (t <= 0) return;
    const bool show = !docs.ShowAnns(t, "ShowBookmarkAnns");
    docs.SetShowAnns(t, "ShowBookmarkAnns", show);
    n.tools.CheckTool(Cmd::mnuShowAnnotationsBookmarks, show);
    Speak(feedback, show ? "Showing all bookmark annotations" : "Hiding all bookmark annotations");
    // The bookmarks are redrawn through the voice notes' RedrawAnchors, the same call the
    // voice-note toggle makes.
    n.voiceNotes.RedrawAnchors(t);
    docs.UpdateEditCommands(t);
  });
}

// --- Enable Editing --------------------------------------------------------------

// The active window's editing switched; a window with changes asks before
// its editing goes off.  Nothing switches while reading runs.
void AddEditingCommand(app::CommandRegistry& commands, FrameDocuments& docs,
                       const DocumentCommandNeighbours& n) {
  app::SpeechPorts& feedback = commands.Speech();
  app::Dialogs& dialogs = commands.Dialogs();
  commands.Add(Cmd::mnuEnableEditing, [&docs, n, &feedback, &dialogs](const app::CommandCall&) {
    if (n.reading.IsReading()) return;
    const int16_t t = docs.ActiveDocTag();
    if (t < 1) return;
    // enabled keeps the state before the switch, so !enabled below is the new state throughout.
    const bool enabled = docs.DocEditingEnabled(t);
    // The question is put only when editing goes off with unsaved changes; switching it on never
    // asks.
    if (enabled && docs.IsDirty(t)) {
      std::string prompt = "Press Enter to disable editing";
      const int16_t answer = dialogs.ZNDLBox(
          "You have already made changes to this file.  You might want to save your changes "
          "before disabling editing.  Do you want to disable editing anyway?",
          &prompt, app::kMbYesNo, app::kMbQuestion);
      // Whatever is not a Yes ends the command here, before the switch, the check mark or the
      // speech has changed.
      if (answer != zt::mb::kAnswerYes) return;
    }
    docs.SetDocEditingEnabled(t, !enabled);
    n.tools.CheckTool(Cmd::mnuEnableEditing, !enabled);
    Speak(feedback, enabled ? "Disabling editing" : "Enabling editing");
    // A page break needs a text document and editing on. With editing off before the command,
    // enabled is false and a text document gets the tool; a document of another kind has it
    // disabled both ways.
    n.tools.EnableTool(Cmd::mnuPageBreak, docs.IsTextDocument(t) && !enabled);
    docs.UpdateEditCommands(t);
  });
}

// --- Insert Picture, word spacing, the hypertext tag --------------------------------

void AddTextCommands(app::CommandRegistry& commands, app::Documents& table, FrameDocuments& docs) {
  app::SpeechPorts& feedback = commands.Speech();
  commands.Add(Cmd::mnuInsertPic, [&table, &docs](const app::CommandCall&) {
    zt::Guard("mnuInsertPic_Click", [&table, &docs] {
      const int16_t doc = docs.ActiveDocTag();
      frmChildDoc* w = docwindow::Window(table, doc);
      // Only an editable text document takes a picture.
      if (!w || !w->IsDisplayingText() || !w->IsEditable()) return;
      const std::string path =
          GetFile::FileDialog(table, GetFile::kOpen,
                              "All Image Files|*.bmp;*.jpg;*.jpeg;*.wmf;*.ico;*.gif|Bitmap Files "
                              "(*.bmp)|*.bmp|GIF Files "
                              "(*.gif)|*.gif|Icon Files (*.ico)|*.ico|JPEG Files (*.jpg; "
                              "*.jpeg)|*.jpg;*.jpeg|WMF Files "
                              "(*.wmf)|*.wmf",
                              1, "", "");
      // An empty path means that there is no file to insert, so the handler leaves before the text
      // box is touched.
      if (path.empty()) return;
      ATX45Lib::ATX45& box = w->Text().TextBox();
      box.SetSelect(false);
      box.SetOLEObject("atxpic:" + path);
      box.SetSelect(true);
      // The model may be missing, and only its flag depends on it; the window is marked as changed
      // in either case.
      if (app::DocModel* m = w->Model()) m->ContainsComplexText = true;
      w->MarkDirty();
    });
  });
  commands.Add(Cmd::mnuIncreaseWordSpacing, [&docs, &feedback](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuIncreaseWordSpacing_Click()", [&docs, &feedback] {
      Speak(feedback, "Increasing word spacing");
      // The argument is the direction: true widens the spacing, false in the command below narrows
      // it.
      docs.ChangeWordSpacing(true);
    });
  });
  commands.Add(Cmd::mnuDecreaseWordSpacing, [&docs, &feedback](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuDecreaseWordSpacing_Click()", [&docs, &feedback] {
      Speak(feedback, "Deecreasing word spacing");
      docs.ChangeWordSpacing(false);
    });
  });
  commands.Add(Cmd::mnuHyperlink, [&docs](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuHyperlink_Click()", [&docs] {
      // Checked first, so that the id questions do not come up when there is no document to mark.
      if (docs.NoActiveDoc()) return;
      bool link = false;
      // The condition runs AskHypertextTag to its end before MarkHypertext reads link, so link is
      // set by then. An empty result marks nothing.
      if (const auto tag = AskHypertextTag(link)) docs.MarkHypertext(*tag, link);
    });
  });
}

// --- File: save and close --------------------------------------------------------

void AddFileCommands(app::CommandRegistry& commands, FrameDocuments& docs) {
  app::SpeechPorts& feedback = commands.Speech();
  struct Plain {
    Cmd id;
    const char* speech;
    // A plain function pointer, so the lambdas in the table must capture nothing; the documents
    // reach them as the argument.
    void (*run)(FrameDocuments&);
  };
  // The table must be static: the handlers keep a reference to their row and use it long after
  // this function has returned.
  static const Plain plain[] = {
      {Cmd::mnuClose, "Closing file", [](FrameDocuments& x) { x.CloseActiveDoc(); }},
      {Cmd::mnuSave, "Saving file", [](FrameDocuments& x) { x.FileSaveCommand(); }},
      {Cmd::mnuCloseAll, "Closing all open document windows", [](FrameDocuments& x) { x.CloseAllDocs(false); }},
      {Cmd::mnuCloseAllLexical, "Closing all open lexical windows",
       [](FrameDocuments& x) { x.CloseAllDocs(true); }},
  };
  for (const Plain& p : plain) {
    commands.Add(p.id, [&docs, &p, &feedback](const app::CommandCall&) {
      // The announcement comes before the work, so it is made whatever the command then achieves.
      Speak(feedback, p.speech);
      p.run(docs);
    });
  }
}

}  // namespace

// The handlers hold references to the table, the documents and the registry's speech and dialogs,
// so these must outlive the handlers; n is copied into those that need it. The five groups do not
// use each other's results.
void AddDocumentCommands(app::CommandRegistry& commands, app::Documents& table,
                         FrameDocuments& documents, const DocumentCommandNeighbours& n) {
  AddFileCommands(commands, documents);
  AddPages(commands, documents);
  AddAnnotations(commands, documents, n);
  AddEditingCommand(commands, documents, n);
  AddTextCommands(commands, table, documents);
}

}  // namespace docwindow
