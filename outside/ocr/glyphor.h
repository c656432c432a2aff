// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_GLYPHOR_H
#define OUTSIDE_OCR_GLYPHOR_H

// The OCR control: the recognition engines with their languages, the
// collection of OCR pages, file queries, and the events of the pages'
// tasks.
//
// The control belongs to the thread that makes it (the UI thread); every
// member is called there and every event arrives there, posted through
// that thread's loop, never inside the call that started the work.  One
// worker thread runs the tasks, one call after the other.  For one
// AsyncMultipleTasks call the events come in this order:
//
//   RotateProgress(pos, 0..100)       orientation, when it ran
//   RecognizeProgress(pos, 0..100)    recognition, when it ran
//   Angle(pos, degrees)               when orientation ran and succeeded
//   EngineFailed(pos, flag)           on failure; flag non-zero: cancelled
//   TasksDone(pos)                    always, once, pos = the page's
//                                     position when it fires
//
// Shutdown (and the destructor) cancels the running tasks and the work
// ahead, waits a bounded time for the worker and fires nothing afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/ocr/ocrpage.h"
#include "outside/ocr/recognitionbackend.h"

namespace zt::ocr {

class GlyphorEvents {
 public:
  virtual ~GlyphorEvents() = default;
  // 1: the engine failed on the page; flag non-zero when cancelled.
  virtual void EngineFailed(int32_t /*page*/, int16_t /*flag*/) {}
  // 3: the orientation found, clockwise degrees; before TasksDone.
  virtual void Angle(int32_t /*page*/, int32_t /*degrees*/) {}
  // 4: progress of the orientation.
  virtual void RotateProgress(int32_t /*page*/, int32_t /*percent*/) {}
  // 5: progress of recognition or of a PDF page's rendering.
  virtual void RecognizeProgress(int32_t /*page*/, int32_t /*percent*/) {}
  // 6: every task of one AsyncMultipleTasks call is done.
  virtual void TasksDone(int32_t /*position*/) {}
};

class Language {
 public:
  explicit Language(LanguageInfo info) : info_(std::move(info)) {}
  const std::string& EnglishName() const { return info_.englishName; }
  const std::string& Code() const { return info_.code; }
  // Recognition uses exactly the enabled languages.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 private:
  LanguageInfo info_;
  bool enabled_ = false;
};

class Engine {
 public:
  explicit Engine(std::shared_ptr<RecognitionBackend> backend);
  const std::string& Name() const { return name_; }
  // True when the engine reads the file; never raises.
  bool IsRecognizableFile(const std::string& path) const;
  const Collection<Language>& Languages() const { return languages_; }
  const std::shared_ptr<RecognitionBackend>& Backend() const { return backend_; }

 private:
  std::shared_ptr<RecognitionBackend> backend_;
  std::string name_;
  Collection<Language> languages_;
};

class EngineCollection {
 public:
  int32_t Count() const { return engines_.Count(); }
  const std::shared_ptr<Engine>& Item(int32_t index) const { return engines_.Item(index); }
  // 1-based index of the engine in use; raises error 5 outside 1..Count.
  int32_t Selected() const { return selected_; }
  void SetSelected(int32_t index);

 private:
  friend class Glyphor;
  Collection<Engine> engines_;
  int32_t selected_ = 1;
};

// What the control asks of the machine it runs on.
class MachineMemory {
 public:
  virtual ~MachineMemory() = default;
  // Bytes the system can still give without swapping; -1 when it cannot
  // tell.
  virtual int64_t AvailableBytes() = 0;
};

// The system's own figure (MemAvailable of /proc/meminfo).
std::shared_ptr<MachineMemory> SystemMemory();

class Glyphor {
 public:
  // Tesseract with the languages installed in the system's tessdata
  // folder, English enabled.
  Glyphor();
  // The engines given, the first selected with its first language enabled.
  explicit Glyphor(std::vector<std::shared_ptr<RecognitionBackend>> engines);
  // The same, with the memory figure that bounds the engines working ahead.
  Glyphor(std::vector<std::shared_ptr<RecognitionBackend>> engines,
          std::shared_ptr<MachineMemory> memory);
  ~Glyphor();
  Glyphor(const Glyphor&) = delete;
  Glyphor& operator=(const Glyphor&) = delete;

  // Not owned; null drops events.
  void SetEventSink(GlyphorEvents* sink);

  // 5: put in place of each character the engine cannot read; empty keeps
  // the engine's best guess.
  const std::string& IllegibleCharacter() const;
  void SetIllegibleCharacter(const std::string& text);
  // 7.
  PageCollection& Pages() { return pages_; }
  // 12: the interface language option (2 French, 128 Dutch); kept, it
  // changes nothing in recognition.
  int16_t LanguageOption() const { return languageOption_; }
  void SetLanguageOption(int16_t option) { languageOption_ = option; }
  // 14: the number of pages of a TIFF, PDF or other picture file; 0 when
  // it cannot be read.  Needs no engine.
  static int32_t PageCount(const std::string& path);
  // 16.
  EngineCollection& Engines();
  // 17: the languages of the selected engine.
  const Collection<Language>& Languages();
  // Bits per pixel (1, 8, 24) of a page of a file (0 and 1: the first);
  // 0 when it cannot be read.
  int16_t BitsPerPixel(const std::string& path, int32_t page) const;

  // Recognition ahead of a file's pages: the pages after current (1-based)
  // up to last of the TIFF or PDF file are recognised on the other cores,
  // one engine a core as far as half the machine's available memory holds
  // them (at least one), with tasks (the whole set a new page's TasksToDo
  // holds), noColumns and the languages in use now.  An OCR page that later
  // runs the same tasks on the same picture with the same settings gets that
  // result in place of running the engine again, with the same events; any
  // other picture or setting is recognised as always.  LoadImage of such a
  // page takes the picture (and a PDF page's words) decoded ahead from the
  // same bytes of the file.  Work on pages before
  // current or of another file is dropped.
  void WorkAhead(const std::string& path, int32_t current, int32_t last, int16_t tasks,
                 bool noColumns);
  // The page (1-based) of a TIFF or PDF file decoded ahead on a core of its
  // own, picture and words, for the LoadImage that will ask for it (the
  // first page of a file about to be opened, while its window is made):
  // that LoadImage takes it as it takes a page worked ahead, from the same
  // bytes of the file only.  Work ahead on another file is dropped; the
  // next WorkAhead of the file keeps it, StopWorkAhead drops it.
  void DecodePageAhead(const std::string& path, int32_t page);
  // True when page (1-based) of the PDF at path is drawn ahead and not yet
  // ready: drawn is then called on this thread once it is (or its drawing
  // was dropped), and a LoadImage of the page no longer waits.  A later
  // call for the page replaces drawn.
  bool WhenPageDrawn(const std::string& path, int32_t page, std::function<void()> drawn);
  // Gives up drawing page (1-based) of the PDF at path ahead, for why:
  // its drawn is called, and its LoadImage raises why instead of drawing
  // it.  False when the page was not being drawn ahead.
  bool GiveUpPageAhead(const std::string& path, int32_t page, const std::string& why);
  // Drops the work ahead, cancelling what runs (an OCR page waiting for it
  // ends cancelled).
  void StopWorkAhead();
  // An engine ahead is ended, and its memory given back to the system, once
  // no page is left for it, or when no work has come for two seconds; the
  // next WorkAhead starts engines again.
  // Pages worked ahead and not yet taken or dropped; of them, those whose
  // picture is ready for LoadImage.
  int32_t PagesWorkedAhead() const;
  int32_t PicturesDecodedAhead() const;
  // How many engines work ahead (0: one for each core the program may use,
  // besides the worker's); before the first WorkAhead.
  void SetWorkAheadEngines(int32_t engines);

  void Shutdown();

  // The system's tessdata folder.
  static std::string TessdataFolder();

 private:
  std::shared_ptr<detail::ControlCore> core_;
  PageCollection pages_;
  int16_t languageOption_ = 0;
};

}  // namespace zt::ocr

#endif  // OUTSIDE_OCR_GLYPHOR_H
