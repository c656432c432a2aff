// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_DEFINITIONREADING_H
#define APP_WORDREF_DEFINITIONREADING_H

// Reading a dictionary page aloud with the spoken word highlighted.  The
// page's text goes to the voice run by run (a run in another language
// after the voice has switched to it), with a bookmark in front of every
// word whose number is the word's position + 1; the speech control's
// bookmarks come back through the frame's routing and mark that word on
// the page, and the last run's stop clears the mark.  The page's text is
// escaped for the speech tag language, so an entry can never become a
// tag.
//
//   LexicalModule::DefinitionViewPage page(view);
//   LexicalModule::DefinitionReading reading(speech, store);
//   reading.Read(page);
//   ... frame routing: reading.Bookmark(n); reading.SpeechStopped();

#include <cstdint>
#include <string>
#include <vector>

#include "app/wordref/wordrefports.h"
#include "outside/lexical/definitionview.h"

namespace LexicalModule {

// What is read: the text of a page, its language runs, and the mark.
class ReadablePage {
 public:
  virtual ~ReadablePage() = default;
  virtual std::string Text() = 0;
  virtual std::vector<zt::lexical::LanguageRun> Runs() = 0;
  virtual void MarkWord(int32_t start, int32_t length, uint32_t colour, bool background) = 0;
  virtual void ClearMark() = 0;
};

// The language of the run that holds the character at (from 0); fallback
// where no run does or its run has none.
int32_t LanguageAt(const std::vector<zt::lexical::LanguageRun>& runs, int32_t at, int32_t fallback);

// A page shown in a definition view.
class DefinitionViewPage : public ReadablePage {
 public:
  explicit DefinitionViewPage(zt::lexical::DefinitionView& view) : view_(view) {}
  std::string Text() override { return view_.Text(); }
  std::vector<zt::lexical::LanguageRun> Runs() override { return view_.Runs(); }
  void MarkWord(int32_t start, int32_t length, uint32_t colour, bool background) override {
    view_.MarkRange(start, length, colour, background);
  }
  void ClearMark() override { view_.ClearMark(); }

 private:
  zt::lexical::DefinitionView& view_;
};

class DefinitionReading {
 public:
  // The page's pieces go to voice as app::Speaker::DictionaryPage.
  DefinitionReading(LookupSpeech& speech, app::Voice& voice, LookupStore& store)
      : speech_(speech), voice_(voice), store_(store) {}

  // Reads the page from a position (0: its start); a reading under way
  // stops first.  The page must outlive the reading.
  void Read(ReadablePage& page, int32_t from = 0);
  void Stop();
  bool Reading() const { return page_ != nullptr; }

  // The speech control's events while Reading().
  void Bookmark(int32_t markNum);
  void SpeechStopped();

  // The speech text of a piece of the page: a mark before every word,
  // numbered by the word's position in the page + 1.
  static std::string MarkedText(std::u32string_view text, int32_t offset);

 private:
  void SpeakNextRun();

  LookupSpeech& speech_;
  app::Voice& voice_;
  LookupStore& store_;
  ReadablePage* page_ = nullptr;
  std::u32string text_;
  std::vector<zt::lexical::LanguageRun> runs_;
  std::size_t nextRun_ = 0;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_DEFINITIONREADING_H
