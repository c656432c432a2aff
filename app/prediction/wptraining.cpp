// Zandrel Tessaly - GPL-3.0-or-later
// Training: the words of the selection, of the word at the caret or of the
// whole document are walked backwards from the end and learned with the
// word before each.  The walk reads a copy of the text, so the window
// events let run every 10 words can neither change nor free what is
// walked.

#include "app/core/lexicalmodule.h"
#include "app/frameface/messagebox.h"
#include "app/prediction/wordscan.h"
#include "app/prediction/wpmodule.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace WPModule {

// Learns words from caret back to start and returns the number of passes; notAdded counts those
// where WPAddWords refused. Both positions index text, with start included and caret just past the
// last character.
int32_t WordPrediction::bldWPDatabase(const std::u32string& text, int32_t start, int32_t caret,
                                      int16_t mode, int32_t& notAdded) {
  int32_t walked = 0;
  notAdded = 0;
  zt::Guard("bldWPDatabase", [&] {
    interrupt_ = false;
    // Nothing before start belongs to the training, not even as a
    // previous word.
    const PositionReader whole = StringReader(text);
    // Positions below start read as no character. With "the red fox" and start 4, "red" is learned
    // with an empty previous word rather than "the".
    const PositionReader read = [&](int32_t p) {
      return p < start ? ReadResult{ReadResult::kNotOne, 0} : whole(p);
    };
    while (!interrupt_ && caret > start) {
      const int32_t began = caret;
      int32_t wordStart = 0;
      const std::string current = WPWord(read, caret, wordStart);
      WPSkip(read, caret);
      // Guarantees progress: if WPSkip leaves caret at 7, the next pass starts at 6. Without this
      // the loop would never end.
      const int32_t next = caret == began ? caret - 1 : caret;
      std::string previous;
      if (caret >= start) {
        int32_t unused = 0;
        previous = WPWord(read, caret, unused);
      }
      // The look-back for the previous word is done, so the walk resumes from the saved place.
      // That previous word then becomes current in its turn.
      caret = next;
      ctx_.previous = previous;
      ctx_.current = current;
      if (!WPAddWords(mode, previous, current)) ++notAdded;
      ++walked;
      // At 10, 20, 30 words the count is shown and window events run; that is when
      // WPInterruptTraining can set interrupt_, which the loop tests before its next word.
      if (walked % 10 == 0) {
        Status().SetStatusText("New words trained: " + std::to_string(walked));
        Frame().DoEvents();
      }
    }
  });
  return walked;
}

void WordPrediction::WPBuildDatabase(bool selectionOnly) {
  const int16_t doc = Docs().ActiveDocTag();
  // The pages and the word walk let events run, so a second training command can arrive during the
  // first. It is turned away here before it touches the shared counters and modes.
  if (doc <= 0 || training_) return;
  int32_t walked = 0, notAdded = 0;
  std::string lastWord;
  bool pagesRead = false;
  zt::Guard("WPBuildDatabase", [&] {
    training_ = true;
    ClearSkipList();
    trainingMode_ = Setting("WPTrainAskMisspelled", false) ? kTrainAsking : kTrainSilently;
    interrupt_ = false;
    InitWordPrediction();
    // Must follow InitWordPrediction, which clears changed_ when it loads. Set here, it makes the
    // save at the end write the file.
    changed_ = true;
    if (Docs().IsDisplayingPicture(doc)) {
      std::string scratch;
      // A picture with a selection, or a call for the selection alone, trains the selected words;
      // otherwise the text of all pages is gathered first.
      if (Docs().ImageSelectionLength(doc) > 0 || selectionOnly) {
        scratch = LexicalModule::StripTrailingNonAlphanumerics(
            LexicalModule::StripLeadingNonAlphanumerics(Docs().SelectedWords(doc)));
      } else {
        const int32_t pages = Docs().PageCount(doc);
        for (int32_t page = 1; page <= pages && !interrupt_; ++page) {
          if (Docs().PageHasText(doc, page)) {
            pagesRead = true;
            // A page's first word never runs into the last page's last.
            if (!scratch.empty() && scratch.back() != '\n') scratch += "\r\n";
            scratch += Docs().PageText(doc, page);
          }
          Frame().DoEvents();
        }
      }
      // An interruption while pages are read skips the walk. bldWPDatabase would reset interrupt_,
      // train anyway and lose the note in the report.
      if (!interrupt_) {
        const std::u32string text = zt::text::Decode(scratch);
        walked = bldWPDatabase(text, 0, static_cast<int32_t>(text.size()), trainingMode_, notAdded);
      }
    } else if (ATX45Lib::TextDocument* box = Docs().TextBox(doc)) {
      // Selection and write protection are remembered because SelectWordAtCaret moves the
      // selection; they are put back before the walk lets events run.
      const int32_t caret = box->SelStart();
      const int32_t length = box->SelLength();
      const int16_t protect = box->WriteProtect();
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
      int32_t start = 0, end = box->TextLength();
      // A selection of 5 characters at 10 trains 10 up to 15. With none, selectionOnly takes the
      // word at the caret, and otherwise the whole text is trained.
      if (length > 0) {
        start = caret;
        end = caret + length;
      } else if (selectionOnly) {
        Docs().SelectWordAtCaret(doc);
        start = box->SelStart();
        end = start + box->SelLength();
      }
      const std::u32string text = zt::text::Decode(box->Text());
      box->SetSelect(false);
      box->SetSelStart(caret);
      box->SetSelLength(length);
      box->SetWriteProtect(protect);
      walked = bldWPDatabase(text, start, end, trainingMode_, notAdded);
      // The window may have closed while events ran: asked for again.
      if (ATX45Lib::TextDocument* again = Docs().TextBox(doc)) {
        again->SetSelect(false);
        again->SetSelStart(caret);
        again->SetSelLength(length);
      }
    }
    // Taken now because the closing steps call WPClearWordContext before the report is shown.
    if (walked == 1) lastWord = ctx_.current.empty() ? ctx_.previous : ctx_.current;
  });
  zt::Guard("WPBuildDatabase", [&] {
    // Reading page text can leave another page current, so the shown one is restored if any page
    // was read.
    if (pagesRead) Docs().RestoreShownPage(doc);
    SaveWordPrediction();
    training_ = false;
    ClearSkipList();
    std::string report = walked == 0   ? "No words trained."
                         : walked == 1 ? "Trained: " + lastWord
                                       : "Total words trained: " + std::to_string(walked);
    if (interrupt_) report = "Training was interrupted before all words were trained. " + report;
    WPClearWordContext();
    if (on_) WPCaretMoved();
    Status().SetStatusText(report);
    // The box belongs to silent training; in asking mode the count is not reported.
    if (notAdded > 0 && trainingMode_ == kTrainSilently) {
      ports_.boxes->MessageBox(
          {.text = "Some words were not added because they were not in the spelling dictionary. "
                   "Run the spell checker.",
           .style = zt::mb::kOk | zt::mb::kInformation});
    }
  });
  // Reset here as well as in the closing steps: were training_ left true, every later
  // WPBuildDatabase would return at once.
  training_ = false;
}

// The selection test only picks the wording of the question. Either way WPBuildDatabase(true)
// runs, and it falls back to the word at the caret when a text has no selection.
void WordPrediction::RMBTrain() {
  zt::Guard("RMBTrain", [&] {
    const int16_t doc = Docs().ActiveDocTag();
    if (doc <= 0) return;
    bool selection = false;
    if (Docs().IsDisplayingPicture(doc)) {
      selection = Docs().ImageSelectionLength(doc) > 0;
    } else if (ATX45Lib::TextDocument* box = Docs().TextBox(doc)) {
      selection = box->SelLength() > 0;
    }
    const int answer = ports_.boxes->MessageBox(
        {.text = selection
                     ? "Do you want to add the selected words to the Word Prediction training?"
                     : "Do you want to add one word to the Word Prediction training?",
         .style = zt::mb::kYesNo | zt::mb::kQuestion,
         .prompt = "Press Enter to add to the Word Prediction training"});
    if (answer != zt::mb::kAnswerYes) return;
    Check().SpellCheckInit();
    WPBuildDatabase(true);
  });
}

// Only raises a flag: the word in hand is finished, and what was learned up to then is still
// saved. False tells the caller that no training was running.
bool WordPrediction::WPInterruptTraining() {
  if (!training_) return false;
  interrupt_ = true;
  return true;
}

}  // namespace WPModule
