// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_DICTIONARYPAGEREADING_H
#define APP_WORDREF_DICTIONARYPAGEREADING_H

// A dictionary window is a document window whose page a definition view
// shows where its text box would stand.  Read in such a window reads its
// page with the spoken word marked, and Read again stops it: the Read
// command is the page's while it is read or a dictionary window is the
// active one (a handler in that context), and reading aloud's own
// everywhere else.  The page's speech has its own speaker, whose events
// come here; reading's stops stop it too.  The page says when it goes,
// so a reading of it never outlives it: its speech events then only end
// the reading.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/frameface/commandregistry.h"
#include "app/frameface/readingevents.h"
#include "app/frameface/speaker.h"
#include "app/wordref/definitionreading.h"
#include "outside/lexical/definitionview.h"

namespace LexicalModule {

// The page of a dictionary window, on the window's form.
class DictionaryPageView final : public zt::lexical::DefinitionView {
 public:
  DictionaryPageView(zt::forms::Form& form, std::string name);
  ~DictionaryPageView() override;
  // The page colours of the settings.
  void UseStoreColours(LookupStore& store);
  // A plain page stands in the user's font; the HTML pages carry the
  // user's size in their font tags, relative to the view's own size.
  void Show(const DictionaryPage& page, LookupStore& store);
  // True while the view stands.
  std::shared_ptr<const bool> Alive() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Where a dictionary page stands; the dictionary windows implement it.
class PageReadingPorts {
 public:
  virtual ~PageReadingPorts() = default;
  // The page of the active window; null when it is no dictionary window.
  virtual DictionaryPageView* ActivePage() = 0;
};

// The reading of the dictionary pages.
class DictionaryPageReading final : public app::SpeechListener,
                                    public app::ReadingEvents,
                                    public app::CommandContext {
 public:
  // All outlive this object.  documents: the documents' reading aloud,
  // stopped before a page is read.
  DictionaryPageReading(DefinitionReading& reading, PageReadingPorts& ports,
                        LookupReading& documents);
  ~DictionaryPageReading() override;
  DictionaryPageReading(const DictionaryPageReading&) = delete;
  DictionaryPageReading& operator=(const DictionaryPageReading&) = delete;

  bool ReadsPage() const;
  // The Read command is the page's: a page is read, or the active window
  // is a dictionary window.
  bool Applies() override;
  // Reads the active dictionary window's page from its selection (from its
  // start without one), or stops that reading.
  void PauseOrResumeReadingCommand();
  // The events of the page's speech.
  void Bookmark(int32_t mark) override;
  void SpeechStopped() override;
  // Reading's stops end the page's reading.
  void ReadingStopped() override;

 private:
  class GuardedPage;
  void StopPage();

  DefinitionReading& reading_;
  PageReadingPorts& ports_;
  LookupReading& documents_;
  std::unique_ptr<GuardedPage> page_;
};

// Read's handler in a dictionary window (Read/Pause and its menu and
// toolbar twins share it).
void AddDictionaryPageCommands(app::CommandRegistry& commands, DictionaryPageReading& reading);

}  // namespace LexicalModule

#endif  // APP_WORDREF_DICTIONARYPAGEREADING_H
