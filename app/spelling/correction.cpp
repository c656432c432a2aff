// Zandrel Tessaly - GPL-3.0-or-later
// Handing a misspelling to the correction dialog, and writing the user's
// replacement into the text box or the recognised words of an image page.
#include "app/spelling/spellcheck.h"

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/lexicalmodule.h"
#include "app/core/usersettings.h"
#include "app/spelling/spellingtext.h"
#include "outside/richtext/textdocument.h"
#include "outside/spelling/iprcontrol.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Spelling {

namespace {
constexpr int kHourglass = 11;
constexpr int kDefaultPointer = 0;
// Positions in the reading text count characters, while the size of a UTF-8 string counts bytes:
// "café" has four characters but five bytes.
int32_t Chars(const std::string& s) { return static_cast<int32_t>(zt::text::Length(s)); }
}  // namespace

// With the limiting setting on, only suggestions found in the children's list are kept, in the
// engine's order. The result may be empty although the engine had suggestions. The list is loaded
// at first need, and the callback, which may be empty, lets the dialog show the hourglass
// meanwhile.
std::vector<std::string> SpellCheck::LimitedSuggestions(const std::function<void(int)>& pointer) {
  std::vector<std::string> all = engine_->Suggestions();
  if (!app::Settings.SpellingLimitSuggestions) return all;
  app::PredictionWords& child = *ports_.predictionWords;
  if (!child.IsListLoaded(kChildListName)) {
    if (pointer) pointer(kHourglass);
    ports_.pointer->SetMousePointer(kHourglass);
    ports_.status->SetStatusText("Loading dictionary...");
    const std::string path = app::Paths.CommonFilesFolder + "/" + kChildListFile;
    const bool loaded = child.LoadList(kChildListName, path, 0);
    ports_.pointer->RestoreMousePointer();
    if (pointer) pointer(kDefaultPointer);
    // An unreadable list limits nothing; the user is told why every suggestion shows.
    if (loaded) {
      ports_.status->SetStatusText("");
    } else {
      ports_.status->SetStatusText(kChildListUnreadable);
      LexicalModule::ErrorReporter(false,
                                   "LimitedSuggestions: the children's word list could not be read. " + path);
    }
  }
  // Asked again because the load above may have failed.
  if (!child.IsListLoaded(kChildListName)) return all;
  std::vector<std::string> limited;
  for (std::string& s : all)
    if (child.IsWordInList(kChildListName, s)) limited.push_back(std::move(s));
  return limited;
}

// Returns true when the check can go on from resume, either after an automatic replacement or
// because the word could not be shown. Returns false when the dialog has the word; resume then has
// no meaning.
bool SpellCheck::HandOver(int16_t document, const std::string& word, int32_t position, int32_t length,
                          int32_t language, int32_t& resume) {
  bool replaced = false;
  bool handled = false;
  zt::Guard("IncorrectWord", [&] {
    // The word is recorded first, because ReplaceCurrent below and the dialog's later skip,
    // replace and show-again calls work from these fields, not from arguments.
    run_.currentPosition = position;
    run_.currentLength = length;
    run_.currentWord = word;
    run_.currentLanguage = language;
    TwipsRect rect;
    if (run_.imageWords) {
      const int32_t w = ports_.reading->VirWordFromChar(position + 1);
      // A word joined across a line end is two words on the image, so both are selected.
      ports_.documents->SelectImageWords(document, w, run_.hyphenJoined ? 2 : 1);
      rect = ports_.documents->ImageSelectionRect(document);
    } else {
      rect = ports_.documents->TextRangeRect(document, position, run_.hyphenJoined ? length + 1 : length);
    }
    const int16_t entry = IsOnReplaceAllList(word, language);
    // An empty replacement makes ReplaceCurrent refuse, and the word then goes to the dialog like
    // any other.
    if (entry >= 0 && ReplaceCurrent(changeAll_[static_cast<std::size_t>(entry)].replacement, word, resume)) {
      replaced = true;
      return;
    }
    // Without a dialog nobody is asked: the word is counted and passed over.
    if (!view_) return;
    view_->Prepare(word);
    view_->DontCoverError(rect);
    ports_.frame->DoEvents();
    std::vector<std::string> suggestions;
    if (!ContainsHyphenOrApostrophe(word)) {
      // Caught here and not by the outer guard, so that a failure to get suggestions still brings
      // up the dialog, with none listed.
      try {
        suggestions = LimitedSuggestions([this](int p) { view_->SetSpellMousePointer(p); });
      } catch (...) {
        zt::ReportCurrentException("IncorrectWord");
        suggestions.clear();
      }
    }
    for (const std::string& s : suggestions) view_->AddSuggestion(s);
    noSuggestions_ = suggestions.empty();
    if (!noSuggestions_) {
      view_->SetReplacement(suggestions.front());
    } else {
      view_->AddSuggestion(kNoSuggestionsEntry);
      view_->SetReplacement("");
      LogSpellEvent(kEventNoSuggestions, word, "");
    }
    // Must come before dialogNotYetUsed is cleared, or it would put back the dialog's pointer and
    // leave the application's hourglass standing.
    PointerBack();
    run_.dialogNotYetUsed = false;
    handled = true;
    // For a later misspelling the dialog is already up and has just been refilled; showing it a
    // second time is not needed.
    if (run_.dialogShown) {
      view_->MakeSkipDefault();
      return;
    }
    // Set before ShowModal, so that calls made while the dialog is open find it marked as shown.
    run_.dialogShown = true;
    view_->ShowModal();
  });
  if (!replaced && !handled) {
    // The word could not be shown: the check goes on past it rather than
    // stop with nothing on the screen.
    resume = position + length + 1;
    replaced = true;
  }
  return replaced;
}

void SpellCheck::IncorrectWord(int16_t document, const std::string& word, int32_t position, int32_t length,
                               int32_t language) {
  int32_t resume = 0;
  if (HandOver(document, word, position, length, language, resume)) ContinueAfter(resume);
}

// Finish clears dialogShown before it unloads the dialog, so a flag still set here means that the
// dialog was closed in the middle of a check. Only then are the prediction window and the
// selection seen to.
void SpellCheck::CorrectionDialogClosed() {
  const bool shown = run_.dialogShown;
  run_.dialogShown = false;
  // The check ends here rather than at its own end: the prediction window
  // it put aside comes back as it would then.
  if (shown) ports_.prediction->ShowWindowWhileOn();
  if (!shown || run_.imageWords || run_.document <= 0 || !ports_.documents || !ports_.search) return;
  zt::Guard("CorrectionDialogClosed", [&] {
    if (ATX45Lib::TextDocument* box = ports_.documents->TextBox(run_.document);
        box && box->SelLength() > 0)
      ports_.search->TextBoxSelect(run_.document, box->SelStart(), 0);
  });
}

void SpellCheck::ShowCurrentWordAgain() {
  IncorrectWord(run_.document, run_.currentWord, run_.currentPosition, run_.currentLength,
                run_.currentLanguage);
}

void SpellCheck::SkipWord() {
  LogSpellEvent(kEventWordSkipped, view_ ? view_->MisspelledText() : run_.currentWord, "");
  ContinueAfter(run_.currentPosition + run_.currentLength + 1);
}

// The check goes on only after a replacement was made. With an empty one, the dialog stays on the
// same word.
void SpellCheck::SpellCheckReplaceWord(const std::string& newWord, const std::string& misspelled) {
  int32_t resume = 0;
  bool go = false;
  zt::Guard("SpellCheckReplaceWord", [&] { go = ReplaceCurrent(newWord, misspelled, resume); });
  if (go) ContinueAfter(resume);
}

// Writes the new word, rebuilds the reading text and then moves the start word and resume to fit
// it. The order matters: both positions refer to the text as it is after the change.
bool SpellCheck::ReplaceCurrent(const std::string& newWord, const std::string& misspelled, int32_t& resume) {
  if (newWord.empty()) return false;
  std::string w = newWord;
  // Typing "etc." for a word that already has a full stop behind it would otherwise leave two.
  if (run_.followedByFullStop && w.back() == '.') {
    w.pop_back();  // the text keeps its own full stop
    if (w.empty()) return false;
  }
  // The stretch of reading text the word took before and takes after.
  int32_t oldLength = run_.currentLength;
  int32_t newLength = Chars(w);
  if (run_.imageWords) {
    SpellCheckReplaceImage(w, misspelled);
    // An image word keeps its outer punctuation, so only the misspelled part changes length.
    // "(recieve)," takes 10 characters; putting "received" for the 7 of "recieve" gives 10 - 7 + 8
    // = 11.
    if (!run_.hyphenJoined) newLength = run_.currentLength - Chars(misspelled) + Chars(w);
  } else {
    SpellCheckReplaceText(w);
    if (run_.hyphenJoined) ++oldLength;  // the line feed the cut passed over
  }
  ports_.documents->MarkDirty(run_.document);
  ++run_.wordsChanged;
  LogSpellEvent(kEventWordChanged, misspelled, w);
  ports_.reading->SetupReadingStringQuick(run_.document);
  RefreshText();
  AdjustStartPosition(run_.currentPosition, oldLength, newLength);
  // Directly behind the new word, without the extra 1 that a skipped word gets.
  resume = run_.currentPosition + std::max(newLength, 0);
  return true;
}

void SpellCheck::AdjustStartPosition(int32_t position, int32_t oldLength, int32_t newLength) {
  // Only a change on the start page moves the start word.
  if (ports_.documents->CurrentPageNumber(run_.document) != run_.startPage) return;
  // A start word at 100 moves to 101 when a word at 40 grows from 7 to 8 characters. Changes at or
  // behind the start word leave it alone. Without this the loop would miss its start word and
  // check words twice.
  if (position + oldLength <= run_.startPosition) run_.startPosition += newLength - oldLength;
}

// Lifts the box's write protection for the replacement and puts the earlier value back afterwards.
void SpellCheck::SpellCheckReplaceText(const std::string& newWord) {
  zt::Guard("SpellCheckReplaceText", [&] {
    ATX45Lib::TextDocument* box = ports_.documents->TextBox(run_.document);
    if (!box) return;
    const int16_t protect = box->WriteProtect();
    box->SetWriteProtect(ATX45Lib::kEditable);
    box->SetSelect(false);
    box->SetSelStart(run_.currentPosition);
    // Read with the caret at the word before the text is replaced, and set again afterwards, so
    // that the new word keeps the tag; 0 is not written back.
    const int32_t tag = box->NTag();
    box->SetSelect(false);
    box->SetSelStart(run_.currentPosition);
    box->SetSelLength(run_.currentLength + (run_.hyphenJoined ? 1 : 0));
    const int16_t active = ports_.documents->ActiveDocTag();
    if (ports_.documents->EditingUnderlyingText(active)) ports_.words->ChangeUnderlyingText(active, newWord);
    box->SetSelText(newWord);
    // Start plus length gives the end of the new word whether the box leaves it selected or puts
    // the caret behind it.
    const int32_t end = box->SelStart() + box->SelLength();
    if (tag != 0) box->SetNTag(tag);
    ports_.frame->DoEvents();
    box->SetWriteProtect(protect);
    ports_.documents->TextReplaced(run_.document, run_.currentPosition, end);
  });
}

// For a word joined across a line end, the whole replacement goes into the first image word and
// the second loses its part. If that fails, or the word is not joined, the misspelling is replaced
// inside the one word.
void SpellCheck::SpellCheckReplaceImage(const std::string& newWord, const std::string& misspelled) {
  zt::Guard("SpellCheckReplaceImage", [&] {
    const int16_t doc = run_.document;
    const int32_t w = ports_.reading->VirWordFromChar(run_.currentPosition + 1);
    LayerWord word = ports_.words->GetWord(doc, w);
    const std::string replacement = word.id > 0 ? FixOCRSpaces(newWord) : newWord;
    bool done = false;
    if (run_.hyphenJoined) {
      try {
        const LayerWord next = ports_.words->GetWord(doc, w + 1);
        const std::u32string nextText = zt::text::Decode(next.text);
        std::string moved = replacement;
        std::size_t tailLength = run_.tail.size();
        // Closing punctuation moves up with the word. With the tail "full" and the next word
        // "full,", the comma at index 4 is added to the replacement and nothing of the second word
        // remains.
        if (tailLength < nextText.size() && IsClosingPunctuation(nextText[tailLength])) {
          zt::text::AppendUtf8(moved, nextText[tailLength]);
          ++tailLength;
        }
        const std::string head = zt::text::Encode(run_.head);
        // Tested before either word is written, so a mismatch leaves both unchanged for the plain
        // replacement below.
        if (zt::text::InStr(word.text, head, true) == 0)
          zt::Raise(zt::errnum::kInvalidCall, "the line's first part is not in the word");
        ports_.words->SetWordText(doc, w, LexicalModule::ReplaceFirst(word.text, head, moved));
        const std::string rest = zt::text::Encode(nextText.substr(std::min(tailLength, nextText.size())));
        // The no-break space keeps the second word from becoming empty when its whole text has
        // moved up.
        ports_.words->SetWordText(doc, w + 1, "\xC2\xA0" + rest);
        ports_.words->MarkOCRPageModified(doc);
        done = true;
      } catch (...) {
        zt::ReportCurrentException("SpellCheckReplaceImage");
      }
    }
    // Only the misspelled part is exchanged, so "(recieve)," becomes "(receive),".
    if (!done) ports_.words->EditWordText(doc, w, LexicalModule::ReplaceFirst(word.text, misspelled, replacement));
    ports_.documents->CacheHSN(doc);
    ports_.words->SaveCurrentOCRPage(doc);
  });
}

}  // namespace Spelling
