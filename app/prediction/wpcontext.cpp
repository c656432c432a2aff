// Zandrel Tessaly - GPL-3.0-or-later
// The word context at the caret (the word being typed and the word before
// it) and the predictions it asks for.

#include "app/prediction/wordscan.h"
#include "app/prediction/wpmodule.h"
#include "outside/prediction/foresel.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace WPModule {

// The window is refilled only when the pair of words differs from the one last shown, or after
// WPClearWordContext. The context counts as fresh either way.
void WordPrediction::Remember(const std::string& previous, const std::string& current) {
  ctx_.previous = previous;
  ctx_.current = current;
  if (!shownValid_ || previous != shownPrevious_ || current != shownCurrent_) {
    shownValid_ = true;
    shownPrevious_ = previous;
    shownCurrent_ = current;
    WPWordsChanged();
  }
  ctx_.fresh = true;
}

void WordPrediction::WPCaretMoved() {
  zt::Guard("WPCaretMoved", [&] {
    if (training_) return;
    ctx_.note = nullptr;
    if (window_ && Setting("WPTrackCursor", false)) window_->TrackCursor();
    const int16_t doc = Docs().ActiveDocTag();
    ATX45Lib::TextDocument* box = doc > 0 ? Docs().TextBox(doc) : nullptr;
    if (!box) return;
    const int16_t protect = box->WriteProtect();
    const int32_t selLength = box->SelLength();
    const int32_t s = box->SelStart();
    // Stays 0 for a selection or a caret inside a word, which makes WPReplace refuse to insert.
    ctx_.caretPosition = 0;
    std::string current, previous;
    // The caret has left the place behind the inserted blank, so a closing mark typed now is not
    // moved.
    if (insertPosition_ != 0 && insertPosition_ != s) insertPosition_ = 0;
    if (selLength == 0) {
      // Reading goes through the box's own selection, so the protection, the caret and the
      // selection length are put back afterwards.
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
      const PositionReader read = BoxReader(*box);
      bool insideWord = false;
      if (s < box->TextLength()) {
        const ReadResult after = read(s);
        insideWord = after.kind == ReadResult::kChar && IsWordLetter(after.c);
      }
      if (!insideWord) {
        ctx_.caretPosition = s;
        int32_t caret = s;
        int32_t start = s;
        // For "the ca" with the caret at 6 this gives "ca" with its start at 4, and the second
        // scan gives "the". After "the " no word is found and the start stays at the caret, so an
        // insertion replaces nothing.
        current = WPWord(read, caret, start);
        ctx_.wordStart = start;
        WPSkip(read, caret);
        int32_t unused = 0;
        previous = WPWord(read, caret, unused);
      }
      box->SetSelect(false);
      box->SetSelStart(s);
      box->SetSelLength(selLength);
      box->SetWriteProtect(protect);
    }
    Remember(previous, current);
  });
}

void WordPrediction::NoteWordContext(const std::u32string& text, int32_t position, bool skipFirst) {
  if (skipFirst) WPNoteSkip(text, position);
  ctx_.current = WPNoteWord(text, position);
  // Taken before the scan for the previous word moves position on.
  ctx_.wordStart = position;
  WPNoteSkip(text, position);
  ctx_.previous = WPNoteWord(text, position);
}

void WordPrediction::WPNoteCaretMoved(NoteBox* note) {
  zt::Guard("WPNoteCaretMoved", [&] {
    if (training_ || !note || Docs().ActiveDocTag() <= 0) return;
    ctx_.note = note;
    if (window_ && Setting("WPTrackCursor", false)) window_->TrackCursorNote(note);
    ctx_.current.clear();
    ctx_.previous.clear();
    int32_t start = 0, end = 0;
    note->GetSel(start, end);
    if (insertPosition_ != 0 && insertPosition_ != start) insertPosition_ = 0;
    ctx_.caretPosition = 0;
    if (start == end) {
      ctx_.caretPosition = start;
      const std::u32string text = zt::text::Decode(note->Text());
      const bool letterAfter = static_cast<std::size_t>(start) < text.size() &&
                               IsWordLetter(text[static_cast<std::size_t>(start)]);
      // Note positions count from 1 and the caret from 0: behind "the ca" the caret is 6, and the
      // scan starts from 7, one past the last letter.
      if (start > 0 && !letterAfter) NoteWordContext(text, start + 1, false);
    }
    Remember(ctx_.previous, ctx_.current);
  });
}

void WordPrediction::WPClearWordContext() {
  ctx_.previous.clear();
  ctx_.current.clear();
  ctx_.caretPosition = 0;
  // The next computation fills the window again, even with the same words.
  shownValid_ = false;
}

void WordPrediction::WPClearDialog(int16_t first) {
  zt::Guard("WPClearDialog", [&] {
    if (on_ && window_) window_->ClearDialog(first);
  });
}

void WordPrediction::WPWordsChanged() {
  zt::Guard("WPWordsChanged", [&] {
    if (!window_) return;
    int32_t index = 0;
    auto more = [&] { return window_->FilledCount() < window_->BoxCount(); };
    // An empty word ends an engine's list. All passes share index, so each list continues in the
    // boxes behind the one before.
    auto offer = [&](const std::string& first, auto&& next) {
      for (std::string w = first; !w.empty() && more(); w = next())
        window_->AddWordToDialog(w, index);
    };
    window_->ClearDialog(0);
    index = 0;
    // Followers of the previous word come before plain completions of the current one, and in both
    // the day list goes before the life list. With no current word, only followers are offered.
    if (!ctx_.previous.empty()) {
      for (FORESELLibCtl::Predictor* engine : {day_.get(), life_.get()}) {
        if (!more()) break;
        offer(engine->FirstFollower(ctx_.previous, ctx_.current),
              [engine] { return engine->NextFollower(); });
      }
    }
    if (!ctx_.current.empty()) {
      for (FORESELLibCtl::Predictor* engine : {day_.get(), life_.get()}) {
        if (!more()) break;
        offer(engine->FirstCompletion(ctx_.current), [engine] { return engine->NextCompletion(); });
      }
    }
    window_->ClearDialog(index);
  });
}

}  // namespace WPModule
