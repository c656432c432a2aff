// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_DICTIONARYPAGEREADING_H
#define APP_WORDREF_DICTIONARYPAGEREADING_H

// A dictionary window is a document window whose page a definition view
// shows where its text box would stand.  Read in such a window reads its
// page with the spoken word marked, and Read again stops it; everywhere
// else reading aloud is the documents' own.  The page says when it goes,
// so a reading of it never outlives it: its speech events then only end
// the reading.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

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

// The documents' reading aloud, and where a dictionary page stands.
class PageReadingPorts {
 public:
  virtual ~PageReadingPorts() = default;
  // The page of the active window; null when it is no dictionary window.
  virtual DictionaryPageView* ActivePage() = 0;
  // The documents' reading aloud.
  virtual bool IsReading() = 0;
  virtual bool DocumentReading() = 0;
  virtual void StopReading() = 0;
  virtual void StopReadingIfActive() = 0;
  virtual void StopReadingNoSelect() = 0;
  virtual void PauseOrResumeReadingCommand() = 0;
  virtual void BookmarkEvent(int32_t mark) = 0;
  virtual void SpeechStoppedEvent() = 0;
};

// Reading aloud as the frame sees it, a dictionary page among the
// documents.  The stops stop both.
class DictionaryPageReading {
 public:
  // Both outlive this object.
  DictionaryPageReading(DefinitionReading& reading, PageReadingPorts& ports);
  ~DictionaryPageReading();
  DictionaryPageReading(const DictionaryPageReading&) = delete;
  DictionaryPageReading& operator=(const DictionaryPageReading&) = delete;

  bool ReadsPage() const;
  bool IsReading();
  bool DocumentReading();
  void StopReading();
  void StopReadingIfActive();
  void StopReadingNoSelect();
  // Reads the active dictionary window's page from its selection (from its
  // start without one), or stops that reading; the documents' otherwise.
  void PauseOrResumeReadingCommand();
  void BookmarkEvent(int32_t mark);
  void SpeechStoppedEvent();

 private:
  class GuardedPage;
  void StopPage();

  DefinitionReading& reading_;
  PageReadingPorts& ports_;
  std::unique_ptr<GuardedPage> page_;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_DICTIONARYPAGEREADING_H
