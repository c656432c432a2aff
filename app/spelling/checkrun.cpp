// Zandrel Tessaly - GPL-3.0-or-later
// The document check: from the caret to the end, page after page, back to
// the start and on to the word where it began; and the marking run of
// spell-as-you-type over the shown page.
#include "app/spelling/spellcheck.h"

#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/language.h"
#include "app/core/lexicalmodule.h"
#include "outside/richtext/textdocument.h"
#include "outside/spelling/iprcontrol.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Spelling {

namespace {
constexpr int kHourglass = 11;
constexpr int kDefaultPointer = 0;
}  // namespace

// Positions handled during a run index text_, so this has to follow each page turn and each
// replacement, once the reading text has been set up anew. With the old text still in place the
// next cut would land at the wrong characters.
void SpellCheck::RefreshText() { text_ = ports_.reading->ReadingText(); }

int32_t SpellCheck::LanguageAt(int32_t position) const {
  const int32_t fallback = ReadingLanguage();
  if (ports_.documents->IsDisplayingPicture(run_.document))
    return ports_.tags->ForeignLangAtImagePos(run_.document, ports_.reading->VirWordFromChar(position + 1), fallback);
  return ports_.tags->ForeignLangAtTextPos(run_.document, position, fallback);
}

// A word passes by the cheapest evidence that fits: part of an address or time, on the skip list,
// or known to the dictionary. One that fails but has a full stop behind it gets a second try with
// the stop, so "approx" passes where only "approx." is listed.
bool SpellCheck::Accepted(const std::string& word, bool followedByFullStop, int32_t language, int32_t position,
                          int32_t length) {
  // The pieces of an address ("https" of "https://www.gnu.org/") are not
  // words: the address is passed over whole.
  if (IPRLib::IsAddressOrTime(zt::text::Encode(TokenAround(text_, position, length)))) return true;
  if (IsOnSkipAllList(word, language) || IsWordCorrect(word)) return true;
  if (!followedByFullStop) return false;
  const std::string withStop = word + ".";
  return IsOnSkipAllList(withStop, language) || IsWordCorrect(withStop);
}

CutWord SpellCheck::WordAt(int32_t position) const {
  return run_.imageWords ? WordAtImage(text_, position) : WordAtText(text_, position);
}

// Has to choose by the same flag as WordAt, since the position found here is the one cut there. A
// negative result means that no word is left in the text.
int32_t SpellCheck::NextWordPosition(int32_t position) const {
  return run_.imageWords ? NextImageWordPosition(text_, position) : NextTextWordPosition(text_, position);
}

// The fallback argument is worked out before the guarded block runs, so text_ must already hold
// the current page.
int32_t SpellCheck::SpellCheckFirstWordPosition() {
  return zt::GuardValue("SpellCheckFirstWordPosition", NextWordPosition(0), [&] {
    int32_t caret = 0;
    if (run_.imageWords) {
      caret = ports_.reading->CharFromVirWord(ports_.documents->ImageSelStart(run_.document));
    } else if (ATX45Lib::TextDocument* box = ports_.documents->TextBox(run_.document)) {
      caret = box->SelStart();
      // A caret behind the last character has no word after it, so the search starts from the top
      // instead.
      if (caret == box->TextLength()) caret = 0;
    }
    return FirstWordPosition(text_, caret, run_.imageWords);
  });
}

// Besides returning the word to look up, this leaves both halves and the joined flag in run_.
// HandOver and the replacement methods read them for the same word, so it must run before the word
// is handed over.
std::u32string SpellCheck::JoinHyphenatedWord(const std::u32string& cut) {
  JoinedWord j = Spelling::JoinHyphenatedWord(
      cut, [this](const std::u32string& w) { return IsWordCorrect(zt::text::Encode(w)); });
  run_.hyphenJoined = j.hyphenJoined;
  run_.head = std::move(j.head);
  run_.tail = std::move(j.tail);
  return j.word;
}

void SpellCheck::BusyPointer() {
  if (run_.dialogNotYetUsed) ports_.pointer->SetMousePointer(kHourglass);
  else SetSpellMousePointer(kHourglass);
}

// Takes the same branch as BusyPointer only while dialogNotYetUsed is unchanged between the two
// calls. HandOver therefore calls this before it clears the flag.
void SpellCheck::PointerBack() {
  if (run_.dialogNotYetUsed) ports_.pointer->RestoreMousePointer();
  else SetSpellMousePointer(kDefaultPointer);
}

void SpellCheck::SetSpellMousePointer(int pointer) {
  if (ports_.pointer->IsMouseHourglass()) return;
  if (view_) view_->SetSpellMousePointer(pointer);
}

// Stopping is only a request: the flag is seen at the next word of the loop, and the answer is
// still true until Finish has run. Only marking runs set running; an interactive check is
// recognised by dialogShown instead.
bool SpellCheck::IsSpellCheckRunning(bool stop) {
  if (stop && run_.running) run_.cancel = true;
  return run_.running;
}

void SpellCheck::DoSpellCheck(int16_t document, bool interactive) {
  zt::Guard("DoSpellCheck", [&] {
    // One check at a time: a second one would take the first one's state.
    if (run_.running || run_.dialogShown) return;
    ports_.prediction->HideWindowWhileOn();
    run_.interactive = interactive;
    ports_.status->SetStatusText("");
    // Replace-all choices hold for one check and are dropped before the next.
    ClearChangeAllList();
    SpellCheckInit();
    // Has meaning only after SpellCheckInit, which is what opens the dictionary.
    if (openLanguage_ == 0) {
      // Say why nothing is checked rather than let every word pass.
      const std::string why = "Spelling cannot be checked: the spelling dictionary " + lexiconPath_ +
                              " could not be opened.";
      if (interactive) ports_.boxes->MessageBox({.text = why, .style = 48});
      else ports_.status->SetStatusText(why);
      return;
    }
    run_.document = document;
    if (ports_.documents->CurrentPageNumber(document) <= 0) return;
    run_.dialogShown = false;
    run_.wrapped = false;
    // -1 stands for "no start word yet"; the loop puts in the first word it reaches, and meeting
    // that word again ends the check.
    run_.startPosition = -1;
    run_.startPage = -1;
    run_.wordsChecked = run_.wordsChanged = run_.wordsNotInLexicon = 0;
    run_.dialogNotYetUsed = true;
    run_.cancel = false;
    // A picture whose underlying text is being edited is checked as text, through its text box.
    run_.imageWords = ports_.documents->IsDisplayingPicture(document) &&
                      !ports_.documents->EditingUnderlyingText(document);
    if (!ports_.reading->ReadingTextValid(document) || ports_.reading->ReadingText().empty()) {
      ports_.reading->ReadingSetup();
      ports_.reading->SetupReadingString(document);
    }
    RefreshText();
    LogSpellEvent(kEventCheckStarted, ports_.documents->CaptionName(document), "");
    ContinueSpellCheck(SpellCheckFirstWordPosition(), false);
  });
}

// The position is where the search for the next word begins, not necessarily a word itself. With
// recheck false, arriving back at the start word ends the run.
void SpellCheck::ContinueAfter(int32_t position) { ContinueSpellCheck(NextWordPosition(position), false); }

void SpellCheck::RecheckCurrentWord() {
  // The loop counts the word again when it resumes, so its first count is taken back.
  run_.wordsChecked = std::max(0, run_.wordsChecked - 1);
  // Without the recheck flag, a check whose current word is also its start word, say both at 40 on
  // the same page, would end at once.
  ContinueSpellCheck(run_.currentPosition, true);
}

// Answers true with position set to the first word of the next stretch, or false when the run is
// over. The wrapped flag allows one return to the start: after page 3 of 3 comes page 1, and
// passing the end of page 3 again gives false. A document of one page wraps to its own top.
bool SpellCheck::EndOfPage(int32_t& position) {
  const int16_t doc = run_.document;
  for (;;) {
    if (!run_.imageWords && ports_.documents->LowerPaneActive(doc)) return false;
    const int32_t pages = ports_.documents->PageCount(doc);
    if (pages > 1) {
      int32_t next = ports_.documents->CurrentPageNumber(doc) + 1;
      if (next > pages) {
        next = 1;
        if (run_.wrapped) return false;
        run_.wrapped = true;
      }
      // A marking run never turns a page, so the user's shown page stays where it is.
      if (!run_.interactive) return false;
      if (!ports_.documents->GoToPage(doc, next)) return false;
      ports_.reading->ReadingSetup();
      ports_.reading->SetupReadingString(doc);
      RefreshText();
      if (run_.imageWords) {
        ports_.documents->SetImageCaret(doc, 1);
      } else if (ATX45Lib::TextDocument* box = ports_.documents->TextBox(doc)) {
        box->SetSelect(false);
        box->SetSelStart(0);
      }
    } else {
      if (run_.wrapped) return false;
      run_.wrapped = true;
    }
    position = NextWordPosition(0);
    if (position >= 0) return true;
    // An interactive check goes on over pages without words. The loop still ends when every page
    // is empty, because wrapped is set on the first pass over the last page.
    if (!run_.interactive || pages <= 1) return false;
  }
}

// The loop shared by both kinds of check: find a word, compare it with the start word, cut it,
// choose the dictionary, look it up. A misspelling is either collected for marking or given to
// HandOver. When the dialog takes the word, this returns without finishing, and the user's choice
// enters again through ContinueAfter or RecheckCurrentWord.
void SpellCheck::ContinueSpellCheck(int32_t position, bool recheck) {
  bool finish = true;
  zt::Guard("ContinueSpellCheck", [&] {
    BusyPointer();
    if (!run_.interactive) {
      run_.running = true;
      run_.cancel = false;
    }
    const int16_t doc = run_.document;
    for (;;) {
      if (position < 0 && !EndOfPage(position)) break;
      const int32_t page = ports_.documents->CurrentPageNumber(doc);
      if (run_.startPosition == -1) {
        run_.startPosition = position;
        // The page is kept too, because the same position occurs on other pages.
        run_.startPage = page;
      } else if (!recheck && position == run_.startPosition && page == run_.startPage) {
        break;
      }
      recheck = false;  // only the word the check resumes at
      const CutWord cut = WordAt(position);
      // The length is that of the whole cut, taken before an image word loses its outer
      // punctuation, so that the step to the next word passes the punctuation as well.
      const int32_t length = static_cast<int32_t>(cut.text.size());
      std::string word = zt::text::Encode(cut.text);
      if (run_.imageWords)
        word = LexicalModule::StripTrailingNonAlphanumerics(LexicalModule::StripLeadingNonAlphanumerics(word));
      if (length < 1) break;
      const int32_t language = LanguageAt(position);
      // The dictionary is changed only for another primary language; regional variants of one
      // language share the open one.
      if (!Language::SamePrimaryLanguage(language, openLanguage_)) SpellCheckInit(language);
      run_.followedByFullStop = cut.followedByFullStop;
      word = zt::text::Encode(JoinHyphenatedWord(zt::text::Decode(word)));
      ++run_.wordsChecked;
      if (!run_.interactive) {
        // Every 200 words the collected marks are drawn and waiting events are let in, which is
        // when a request to stop can arrive. A run of 450 words does this at 200 and at 400. The
        // cancel test has to come after it.
        if (run_.wordsChecked % 200 == 0) {
          FlushMarks();
          ports_.status->SetStatusText("Spell check: " + std::to_string(run_.wordsChecked) +
                                      " words checked. Hit <ESC> to cancel.");
          ports_.frame->DoEvents();
        }
        if (run_.cancel) break;
      }
      if (!Accepted(word, cut.followedByFullStop, language, position, length)) {
        ++run_.wordsNotInLexicon;
        if (run_.interactive) {
          int32_t resume = 0;
          // True means the word is already dealt with and resume says where to go on; false means
          // the dialog has it.
          if (!HandOver(doc, word, position, length, language, resume)) {
            finish = false;
            return;
          }
          position = NextWordPosition(resume);
          continue;
        }
        MarkMisspelledWord(position, length);
      }
      // The extra 1 passes the character behind the word: a word at 10 with length 5 continues the
      // search from 16.
      position = NextWordPosition(position + length + 1);
    }
  });
  if (finish) Finish();
}

void SpellCheck::Finish() {
  zt::Guard("ContinueSpellCheck", [&] {
    FlushMarks();
    run_.running = false;
    PointerBack();
    if (run_.dialogShown) {
      // Cleared before Unload, so that CorrectionDialogClosed, if the closing leads there, does
      // not take this for the user breaking off the check.
      run_.dialogShown = false;
      if (view_) view_->Unload();
    } else {
      ShowSpellCheckSummary();
    }
    ports_.prediction->ShowWindowWhileOn();
    const int16_t active = ports_.documents->ActiveDocTag();
    if (active > 0) ports_.documents->SetFocus(active);
  });
}

void SpellCheck::MarkMisspelledWord(int32_t position, int32_t length) {
  if (run_.imageWords) return;
  pendingMarks_.emplace_back(position, length);
  // During a marking run the marks wait, so that the text box gets them in one call for many
  // words; outside one they are set at once.
  if (!run_.running) FlushMarks();
}

void SpellCheck::FlushMarks() {
  if (pendingMarks_.empty()) return;
  std::vector<std::pair<int32_t, int32_t>> marks;
  // The list is emptied before the box is looked up, so marks without a text box are dropped
  // rather than set later in another document.
  marks.swap(pendingMarks_);
  ATX45Lib::TextDocument* box = ports_.documents->TextBox(run_.document);
  if (!box) return;
  const int16_t protect = box->WriteProtect();
  box->SetWriteProtect(ATX45Lib::kProgramWrites);
  box->SetFontUserMark1Ranges(marks, ATX45Lib::kTrue);
  box->SetWriteProtect(protect);
}

void SpellCheck::ShowSpellCheckSummary() {
  if (run_.wordsChecked == 0) return;
  std::string s = std::to_string(run_.wordsChecked);
  if (run_.interactive) {
    if (run_.wordsChanged == 1) s += " words were checked and 1 was changed.";
    else s += " words were checked and " + std::to_string(run_.wordsChanged) + " were changed.";
    LogSpellEvent(kEventSummary, s, "");
  } else {
    s += " words were checked";
    if (run_.cancel) s += " (interrupted)";
    s += ", " + std::to_string(run_.wordsNotInLexicon) + " not in spelling dictionary.";
  }
  ports_.status->SetStatusText(s);
}

}  // namespace Spelling
