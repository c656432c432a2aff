// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/speaktyping.h"

#include <string>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/voice.h"
#include "app/textedit/selectionformatting.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace SpeakTyping {
namespace {

// Turns typed keys into speech. A visible key can only speak as a character; a blank key looks
// back from the caret for the word, and perhaps the sentence, that it has just finished. For a
// text box the hook moves the real selection to read the text and then restores the caret, while
// for a note it walks a decoded copy. Both paths steer by afterBlank_, which tells whether the
// last key was a blank, and enterCount_, which lets a second Enter speak a line that has no end
// mark.
constexpr int kEnter = 13;

char32_t First(const std::string& text) {
  const std::u32string c = zt::text::Decode(text);
  return c.empty() ? U'\0' : c[0];
}

bool Quote(char32_t c) { return c == U'"' || c == U'\''; }
bool EndMark(char32_t c) { return c == U'.' || c == U'!' || c == U'?'; }

void Select(ATX45Lib::TextDocument& box, int32_t start, int32_t length) {
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
}

// The program's write access while the hook moves the selection; the
// caret and the protection come back, also after an error.
class KeepCaret {
 public:
  explicit KeepCaret(ATX45Lib::TextDocument& box)
      : box_(box), caret_(box.SelStart()), protect_(box.WriteProtect()) {
    // The member initialisers have already saved the caret and the old protection by the time this
    // line changes it.
    box_.SetWriteProtect(ATX45Lib::kProgramWrites);
  }
  ~KeepCaret() {
    box_.SetSelect(false);
    box_.SetSelStart(caret_);
    // Comes last, so the caret is still moved under the program's write access.
    box_.SetWriteProtect(protect_);
  }
  // A copy would restore the caret and protection a second time, at the end of its own life.
  KeepCaret(const KeepCaret&) = delete;
  KeepCaret& operator=(const KeepCaret&) = delete;
  int32_t Caret() const { return caret_; }

 private:
  ATX45Lib::TextDocument& box_;
  int32_t caret_;
  int16_t protect_;
};

}  // namespace

void SpeakTyping::LoadSpeakTypingSettings(const Settings& settings) {
  settings_ = settings;
  // A count left at 1 would make the next Enter pass for the second in a row, so new settings
  // start from a clear state.
  ResetSpeakTypingState();
}

void SpeakTyping::LoadSpeakTypingSettings(PrefFileModule::PendingWrites* pending) {
  const std::string key = varModule::SettingsKey("Speech");
  auto setting = [&](const char* name) { return prefs_.GetBoolFromPrefFile(key, name, false, pending); };
  LoadSpeakTypingSettings(Settings{setting("SpeakTypedCharacters"), setting("SpeakTypedWords"),
                                   setting("SpeakTypedSentences")});
}

void SpeakTyping::ResetSpeakTypingState() {
  afterBlank_ = false;
  enterCount_ = 0;
}

void SpeakTyping::SwitchToLanguageAtCaret(int16_t doc) {
  voice_.SwitchSpeakerLanguage(languages_.LanguageAtCaret(doc, app::Settings.ReadingLanguage_v8));
}

void SpeakTyping::SwitchToLanguageAt(int16_t doc, int32_t position) {
  voice_.SwitchSpeakerLanguage(
      languages_.LanguageAt(doc, position, app::Settings.ReadingLanguage_v8));
}

void SpeakTyping::SpeakCharacter(int16_t doc, int code) {
  zt::Guard("SpeakTypingHook", [&] {
    SwitchToLanguageAtCaret(doc);
    std::string c;
    zt::text::AppendUtf8(c, static_cast<char32_t>(code));
    voice_.SpeakCharacter(c);
  });
}

void SpeakTyping::SpeakTypingHook(int code) {
  if (Off()) return;
  int16_t doc = 0;
  zt::Guard("SpeakTypingHook", [&] { doc = documents_.ActiveDocTag(); });
  if (settings_.characters) {
    if (code > 32) SpeakCharacter(doc, code);
    // With characters alone switched on there is no word or sentence to look for, so the box is
    // never fetched.
    if (!settings_.words && !settings_.sentences) {
      afterBlank_ = false;
      return;
    }
  }
  if (code > 32) {
    afterBlank_ = false;
    return;
  }
  ATX45Lib::TextDocument* box = nullptr;
  zt::Guard("SpeakTypingHook", [&] { box = boxes_.TextBox(doc); });
  if (box) {
    // back leads from the caret to the last character before the typed key: 2 steps over one
    // blank, 3 over the CR LF of an Enter.
    if (settings_.words) zt::Guard("SpeakTypingHook", [&] { SpeakWord(doc, *box, code == kEnter ? 3 : 2); });
    if (!settings_.sentences) {
      afterBlank_ = true;
      return;
    }
    SpeakSentence(doc, *box, code);
  }
  afterBlank_ = true;
}

void SpeakTyping::SpeakWord(int16_t doc, ATX45Lib::TextDocument& box, int back) {
  std::string word;
  int32_t start = -1;
  {
    // The inner scope ends before the voice is called, so the caret and protection are back by
    // then.
    KeepCaret keep(box);
    const int32_t caret = keep.Caret();
    // Walks back to the blank before the word or to the start of the text. In "hard work " the
    // caret is 10, the walk runs from 8 to the blank at 4, start becomes 5 and the five characters
    // "work " are spoken. A caret smaller than back leaves start at -1 and nothing is said.
    for (int32_t i = caret - back; i >= 0; --i) {
      Select(box, i, 1);
      const std::string t = box.SelText();
      if (!t.empty() && (First(t) < 33 || box.SelStart() == 0)) {
        start = box.SelStart();
        // Past the blank before the word (a paragraph end is two positions).
        if (start > 0) start += box.SelLength();
        break;
      }
    }
    if (start >= 0 && start < caret) {
      Select(box, start, caret - start);
      word = box.SelText();
    }
  }
  if (word.empty()) return;
  // The language is asked at the word's start, since the caret already stands past the blank.
  SwitchToLanguageAt(doc, start);
  voice_.SpeakText(word, app::Speaker::Reading);
}

void SpeakTyping::SpeakSentence(int16_t doc, ATX45Lib::TextDocument& box, int code) {
  enterCount_ = code == kEnter ? static_cast<int16_t>(enterCount_ + 1) : int16_t{0};
  // After an earlier blank the sentence has had its chance, so further blanks are silent; only an
  // Enter that brings the count to 2 goes on.
  if (!settings_.sentences || (afterBlank_ && enterCount_ != 2)) return;
  std::string sentence;
  zt::Guard("SpeakTypingHook", [&] {
    KeepCaret keep(box);
    const int32_t caret = keep.Caret();
    // The character before the typed key; Enter takes one position more because it fills two.
    int32_t last = caret - 2 - (code == kEnter ? 1 : 0);
    if (last < 0) return;
    Select(box, last, 1);
    char32_t c = First(box.SelText());
    // Steps over one closing quote, so that the end mark inside it is found.
    if (Quote(c) && last > 0) {
      Select(box, --last, 1);
      c = First(box.SelText());
    }
    if (enterCount_ != 2 && !EndMark(c)) return;
    const int32_t begin = sentences_.SentenceBegin(doc, caret < 2 ? 1 : caret - 1);
    // begin is 1-based and the box 0-based, so the selection starts at begin - 1 and ends at the
    // caret. For "Hi. " with the caret at 4 and begin 1, the length is 4.
    const int32_t length = caret - begin + 1;
    if (length <= 0) {
      zt::Report(false, "SpeakTypingHook: sentence length error");
      return;
    }
    Select(box, begin - 1, length);
    sentence = box.SelText();
  });
  if (zt::text::Trim(sentence).empty()) return;
  zt::Guard("SpeakTypingHook", [&] {
    SwitchToLanguageAtCaret(doc);
    voice_.SpeakText(sentence, app::Speaker::Reading);
  });
  // Moves the count past 2, so an Enter right after a spoken sentence gives 4 and does not repeat
  // it.
  enterCount_ = 3;
}

void SpeakTyping::SpeakWindowTyping(int16_t doc, int code) {
  int16_t active = 0;
  zt::Guard("SpeakTypingHook", [&] { active = documents_.ActiveDocTag(); });
  if (doc == active) SpeakTypingHook(code);
}

void SpeakTyping::SpeakNoteTyping(int16_t doc, int code, int32_t caret, const std::string& noteText) {
  const NoteText note{caret, noteText};
  SpeakNoteTypingHook(doc, code, &note);
}

void SpeakTyping::SpeakNoteTypingHook(int16_t doc, int code, const NoteText* note) {
  if (Off()) return;
  if (settings_.characters) {
    if (code > 32) SpeakCharacter(doc, code);
    if (!settings_.words && !settings_.sentences) {
      afterBlank_ = false;
      return;
    }
  }
  // Characters need only the key code, but words and sentences need the note's text.
  if (!note) return;
  if (code > 32) {
    afterBlank_ = false;
    return;
  }
  // 1-based positions into the note's characters; at(p) is position p.
  const std::u32string text = zt::text::Decode(note->text);
  const int32_t length = static_cast<int32_t>(text.size());
  auto at = [&](int32_t p) { return p >= 1 && p <= length ? text[static_cast<std::size_t>(p - 1)] : U'\0'; };
  auto part = [&](int32_t from, int32_t count) {
    std::string out;
    for (int32_t p = from; p < from + count && p <= length; ++p)
      if (p >= 1) zt::text::AppendUtf8(out, at(p));
    return out;
  };
  const int32_t start0 = note->caret;
  auto speak = [&](const std::string& t) {
    zt::Guard("SpeakNoteTypingHook", [&] {
      SwitchToLanguageAtCaret(doc);
      voice_.SpeakText(t, app::Speaker::Reading);
    });
  };
  if (settings_.words && start0 - 1 >= 1) {
    // In "hard work " with the caret at 10, p goes from 9 down to the blank at 5, and part(5, 5)
    // gives " work".
    int32_t p = start0 - 1;
    while (p >= 1 && at(p) > 32 && p != 1) --p;
    speak(part(p, start0 - p));
  }
  if (!settings_.sentences) {
    afterBlank_ = true;
    return;
  }
  enterCount_ = code == kEnter ? static_cast<int16_t>(enterCount_ + 1) : int16_t{0};
  if (afterBlank_ && enterCount_ != 2) {
    afterBlank_ = true;
    return;
  }
  int32_t end = start0 - 1;
  char32_t ch = U'\0';
  // Unlike the box path, this skips any run of blanks and quotes before it looks for the end mark.
  while (end >= 1) {
    ch = at(end);
    if (ch < 33 || Quote(ch)) {
      --end;
      continue;
    }
    break;
  }
  // end falls below 1 when the note holds nothing but blanks and quotes before the caret; ch then
  // still has the last one skipped.
  if (!(EndMark(ch) || (ch != U'\0' && enterCount_ == 2)) || end < 1) {
    afterBlank_ = true;
    return;
  }
  // Goes back to the previous end mark or to the note's start. In "Hi. Go! " end is 7 and s stops
  // at 3, so part(4, 4) gives " Go!".
  int32_t s = end - 1;
  while (s > 0 && !EndMark(at(s))) --s;
  std::string sentence = part(s + 1, end - s);
  // A quote in front may be the one that closed the sentence before. Both quote marks are single
  // bytes in UTF-8, so erasing one byte removes the whole character.
  if (!sentence.empty() && Quote(static_cast<char32_t>(sentence[0]))) sentence.erase(0, 1);
  speak(sentence);
  enterCount_ = 3;
  afterBlank_ = true;
}

}  // namespace SpeakTyping
