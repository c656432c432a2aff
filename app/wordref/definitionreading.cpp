// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/definitionreading.h"

#include <algorithm>

#include "platform/core/text.h"

namespace LexicalModule {
namespace {

// Speaks a page one language run at a time and marks the word being spoken. Read copies the text,
// cuts the runs to the starting position and sends the first; each SpeechStopped sends the next
// until none is left. A page_ that is not null means a reading is under way, and events without
// one do nothing. MarkedText and Bookmark share this test for blanks, so both see the same word
// ends.
bool IsBlank(char32_t c) { return c <= 32 || c == 0xA0 || c == 0x2028 || c == 0xFFFC; }

}  // namespace

int32_t LanguageAt(const std::vector<zt::lexical::LanguageRun>& runs, int32_t at,
                   int32_t fallback) {
  for (const zt::lexical::LanguageRun& r : runs)
    if (at >= r.start && at < r.start + r.length && r.language != 0) return r.language;
  return fallback;
}

std::string DefinitionReading::MarkedText(std::u32string_view text, int32_t offset) {
  std::string out;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (IsBlank(c)) {
      inWord = false;
      out += c == U'\n' ? '\n' : ' ';
      continue;
    }
    // With offset 10, "a pony" gets mark 11 before "a" and mark 13 before "pony".
    if (!inWord) out += "\\mrk=" + std::to_string(offset + static_cast<int32_t>(i) + 1) + "\\";
    inWord = true;
    // A backslash of the page is text, never the start of a tag.
    if (c == U'\\') out += "\\\\";
    else zt::text::AppendUtf8(out, c);
  }
  return out;
}

void DefinitionReading::Read(ReadablePage& page, int32_t from) {
  Stop();
  text_ = zt::text::Decode(page.Text());
  from = std::clamp(from, 0, static_cast<int32_t>(text_.size()));
  runs_.clear();
  for (const zt::lexical::LanguageRun& r : page.Runs()) {
    const int32_t end = r.start + r.length;
    if (end <= from) continue;
    zt::lexical::LanguageRun cut = r;
    // A run from 10 to 30 read from 15 keeps its end: start 15, length 15.
    if (cut.start < from) {
      cut.length = end - from;
      cut.start = from;
    }
    runs_.push_back(cut);
  }
  // Without runs the rest of the page becomes one run of language 0, which is spoken in the
  // reading language.
  if (runs_.empty() && from < static_cast<int32_t>(text_.size()))
    runs_.push_back({from, static_cast<int32_t>(text_.size()) - from, 0});
  page_ = &page;
  nextRun_ = 0;
  SpeakNextRun();
}

void DefinitionReading::SpeakNextRun() {
  while (page_ && nextRun_ < runs_.size()) {
    const zt::lexical::LanguageRun r = runs_[nextRun_++];
    // Runs must count in the decoded characters of text_, not in UTF-8 bytes.
    const std::u32string_view piece(text_.data() + r.start, static_cast<std::size_t>(r.length));
    const std::string marked = MarkedText(piece, r.start);
    if (marked.find("\\mrk=") == std::string::npos) continue;  // blanks only
    voice_.SwitchSpeakerLanguage(r.language != 0 ? r.language : speech_.ReadingLanguage());
    voice_.Speak(marked, app::Speaker::DictionaryPage);
    return;
  }
  if (page_) page_->ClearMark();
  page_ = nullptr;
}

void DefinitionReading::Stop() {
  if (!page_) return;
  ReadablePage* page = page_;
  // Cleared before the voice is silenced, so a stop event raised by that finds no reading and does
  // not start the next run.
  page_ = nullptr;
  voice_.ShutUpAll();
  page->ClearMark();
}

void DefinitionReading::Bookmark(int32_t markNum) {
  if (!page_) return;
  // Undoes the + 1 of MarkedText: mark 13 is position 12.
  const int32_t start = markNum - 1;
  if (start < 0 || start >= static_cast<int32_t>(text_.size())) return;
  int32_t end = start;
  while (end < static_cast<int32_t>(text_.size()) && !IsBlank(text_[static_cast<std::size_t>(end)])) ++end;
  page_->MarkWord(start, end - start, store_.ColorRgb(store_.WordColorNumber()), store_.TextHighlightMode() != 0);
}

void DefinitionReading::SpeechStopped() {
  if (page_) SpeakNextRun();
}

}  // namespace LexicalModule
