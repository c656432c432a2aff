// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/glyphor.h"

#include <algorithm>

#include "outside/ocr/controlcore.h"
#include "outside/ocr/imageaccess.h"
#include "outside/ocr/imagefiles.h"
#include "outside/ocr/ocrerrors.h"
#include "outside/ocr/tesseractbackend.h"
#include "outside/ocr/workahead.h"
#include "platform/core/eventloop.h"

#ifndef ZT_TESSDATA_DIR
// Used only when the build does not define the folder itself.
#define ZT_TESSDATA_DIR "/usr/share/tesseract-ocr/5/tessdata"
#endif

namespace zt::ocr {

// --- engines -----------------------------------------------------------------

Engine::Engine(std::shared_ptr<RecognitionBackend> backend)
    : backend_(std::move(backend)), name_(backend_->Name()) {
  // The backend must not be null, as the initialisers already call it; the control leaves null
  // backends out before making an Engine. Languages start disabled.
  std::vector<std::shared_ptr<Language>> languages;
  for (LanguageInfo& info : backend_->Languages()) {
    languages.push_back(std::make_shared<Language>(std::move(info)));
  }
  languages_ = Collection<Language>(std::move(languages));
}

bool Engine::IsRecognizableFile(const std::string& path) const {
  try {
    return backend_->IsRecognizableFile(path);
  } catch (const std::exception&) {
    return false;  // an error counts as a file the engine cannot read
  }
}

void EngineCollection::SetSelected(int32_t index) {
  // The check keeps Selected() a valid index for Item() whenever there is an engine. Enabled flags
  // belong to each engine's own Language objects, so changing engines leaves them as they were.
  if (index < 1 || index > Count()) Raise(errnum::kInvalidCall, "No such OCR engine");
  selected_ = index;
}

// --- the shared state ---------------------------------------------------------

namespace detail {

ControlCore::ControlCore(EventLoop& eventLoop)
    : loop(&eventLoop), events(std::make_shared<CallChannel>(eventLoop, "Glyphor events")) {}

// Defined here, where WorkAhead is a complete type; the header only declares it, and the
// unique_ptr needs the whole type to delete it.
ControlCore::~ControlCore() = default;

// The position is 1-based; 0 means the page is not in the collection.
int32_t ControlCore::PositionOf(const OcrPage* page) const {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].get() == page) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

// Starts one step of the asked tasks and returns at once. The outcome arrives later through
// Finish, whichever of the paths below is taken.
void ControlCore::Start(OcrPage& page, int16_t& tasks, bool noColumns) {
  const uint16_t asked = static_cast<uint16_t>(tasks);
  uint16_t bits = asked & task::kPreparation;
  // Preparation goes alone. With preparation and recognition asked, this call runs preparation and
  // leaves recognition in tasks for a later call; with only layout and recognition asked, both run
  // together and leave nothing of the two.
  if (bits == 0) bits = asked & (task::kLayout | task::kRecognize);
  tasks = static_cast<int16_t>(asked & ~bits);

  auto job = std::make_shared<TaskJob>();
  job->bits = bits;
  job->singleColumn = noColumns;
  job->events = events;
  job->page = page.weak_from_this();
  job->illegibleText = illegibleText;
  if (engines.Count() > 0) {
    const auto& engine = engines.Item(engines.Selected());
    job->backend = engine->Backend();
    for (const auto& language : engine->Languages()) {
      if (language->Enabled()) job->languages.push_back(language->Code());
    }
  }
  for (const auto& z : page.template_.zones_) job->zones.push_back(ZoneData{z->Kind(), z->Rect()});
  // A copy of its own for the worker, so the page's picture can change on the control's thread
  // while the job runs.
  if (Pix* pix = ImageAccess::Get(page.image_)) job->image.reset(pixCopy(nullptr, pix));
  job->text = ImageAccess::Text(page.image_);

  job->core = page.core_;
  // Set before any of the paths below, so the page counts as busy however its result comes.
  page.busy_ = true;
  page.running_ = job;

  // The same picture's tasks done ahead: their result, once it is there.
  if (ahead && bits != 0 && job->backend && ahead->Take(job, [job] {
        if (auto core = job->core.lock()) core->Finish(job);
      })) {
    // The work ahead now owes the call to Finish; going on to the worker would finish the job
    // twice.
    return;
  }

  if (bits == 0 || !job->backend) {
    // Nothing for the engine: the end comes all the same, posted.
    if (bits != 0) {
      job->result.failed = true;
      job->result.errorText = ErrorMessage(kErrRecognition) + ": no OCR engine";
    }
    job->result.bits = bits;
    // Posted rather than called, so that no event fires inside the call that started the work.
    events->Post(MakeFuncCall([job] {
      if (auto core = job->core.lock()) core->Finish(job);
    }));
    return;
  }
  // The thread is made for the first job that needs it and then kept for later ones.
  if (!worker) {
    worker = std::make_unique<WorkerThread>(loop);
    worker->Start();
  }
  // The lambdas share ownership of the job, so it outlives this call. Finish touches the page and
  // the sink, so the worker only posts it back to the control's thread.
  const bool posted = worker->PostToThread(MakeFuncCall([job] {
    RunTasks(*job);
    job->events->Post(MakeFuncCall([job] {
      if (auto core = job->core.lock()) core->Finish(job);
    }));
  }));
  // A refused job would never come back, so its failure is posted here and the page still gets its
  // ending.
  if (!posted) {
    job->result.bits = bits;
    job->result.failed = true;
    job->result.errorText = ErrorMessage(kErrRecognition) + ": the OCR worker is not running";
    events->Post(MakeFuncCall([job] {
      if (auto core = job->core.lock()) core->Finish(job);
    }));
  }
}

void ControlCore::Finish(const std::shared_ptr<TaskJob>& job) {
  if (shutDown) return;
  // The job holds its page weakly: when the page is gone the result is dropped without events.
  // Otherwise this lock keeps the page alive even if a handler removes it.
  auto page = job->page.lock();
  if (!page) return;
  TaskResult& r = job->result;
  // Applied before any event, so handlers already see the new result, and applied also when there
  // is no sink.
  page->ApplyResult(r);
  const int32_t position = PositionOf(page.get());
  if (!sink) return;
  GlyphorEvents* s = sink;
  if (r.orientationRan && !r.failed) {
    Guard("Glyphor Angle", [&] { s->Angle(position, r.orientation); });
  }
  if (r.failed) {
    Guard("Glyphor EngineFailed",
          [&] { s->EngineFailed(position, static_cast<int16_t>(r.cancelled ? 1 : 0)); });
  }
  // A handler above may have shut the control down.
  if (shutDown || sink != s) return;
  // The position is looked up again because a handler may have changed the collection: if Angle
  // for page 3 removed page 1, this reports 2.
  Guard("Glyphor AsyncMultipleTasksDone", [&] { s->TasksDone(PositionOf(page.get())); });
}

// The order matters. The flag makes a late Finish return, cancelling lets the jobs end early, and
// the channel closes before the wait, so nothing is delivered after it. A second call, such as the
// destructor's, does nothing.
void ControlCore::Shutdown() {
  if (shutDown) return;
  shutDown = true;
  for (const auto& page : pages) page->CancelTasks();
  events->Close();
  ahead.reset();
  if (worker) {
    // The wait is at most 5000 ms. A timeout is reported and then cleared, so it does not stay
    // pending for the caller.
    if (worker->Shutdown(kShutdownWaitMs) != WaitResult::kRan) {
      SetPendingError(kErrRecognition, "the OCR worker did not end in time");
      Report(false, "Glyphor::Shutdown");
      ClearPendingError();
    }
    worker.reset();
  }
}

}  // namespace detail

// --- the control --------------------------------------------------------------

namespace {

// The loop of the thread making the control, or the UI loop when that thread has none.
EventLoop& ControlLoop() {
  EventLoop* loop = EventLoop::Current();
  return loop ? *loop : EventLoop::Ui();
}

}  // namespace

Glyphor::Glyphor()
    : Glyphor(std::vector<std::shared_ptr<RecognitionBackend>>{
          std::make_shared<detail::TesseractBackend>(TessdataFolder())}) {
  // English is the language a new control reads.
  for (const auto& language : Languages()) language->SetEnabled(false);
  // The constructor delegated to has already enabled the first language, which is why all were
  // switched off above. With "deu" and "eng" installed, only "eng" ends up enabled.
  for (const auto& language : Languages()) {
    if (language->Code() == "eng") {
      language->SetEnabled(true);
      return;
    }
  }
  if (Languages().Count() > 0) Languages().Item(1)->SetEnabled(true);
}

Glyphor::Glyphor(std::vector<std::shared_ptr<RecognitionBackend>> engines)
    : Glyphor(std::move(engines), SystemMemory()) {}

Glyphor::Glyphor(std::vector<std::shared_ptr<RecognitionBackend>> engines,
                 std::shared_ptr<MachineMemory> memory)
    : core_(std::make_shared<detail::ControlCore>(ControlLoop())), pages_(core_) {
  core_->memory = std::move(memory);
  std::vector<std::shared_ptr<Engine>> list;
  for (auto& backend : engines) {
    // Null backends are skipped, so engine positions count only the real ones.
    if (backend) list.push_back(std::make_shared<Engine>(std::move(backend)));
  }
  core_->engines.engines_ = Collection<Engine>(std::move(list));
  if (Languages().Count() > 0) Languages().Item(1)->SetEnabled(true);
}

// Pages may be held elsewhere and share the state, so the work is stopped here explicitly.
Glyphor::~Glyphor() { Shutdown(); }

void Glyphor::Shutdown() { core_->Shutdown(); }

void Glyphor::SetEventSink(GlyphorEvents* sink) { core_->sink = sink; }

const std::string& Glyphor::IllegibleCharacter() const { return core_->illegibleText; }
void Glyphor::SetIllegibleCharacter(const std::string& text) { core_->illegibleText = text; }

EngineCollection& Glyphor::Engines() { return core_->engines; }

const Collection<Language>& Glyphor::Languages() {
  // Gives the returned reference something lasting to refer to when there is no engine.
  static const Collection<Language> none;
  EngineCollection& engines = core_->engines;
  if (engines.Count() == 0) return none;
  return engines.Item(engines.Selected())->Languages();
}

int32_t Glyphor::PageCount(const std::string& path) {
  try {
    return detail::CountPages(detail::ReadPictureFile(path));
  } catch (const std::exception&) {
    return 0;  // 0 is the answer for a file that cannot be read
  }
}

int16_t Glyphor::BitsPerPixel(const std::string& path, int32_t page) const {
  try {
    // The file reader counts from 0: pages 0 and 1 give index 0, page 3 gives index 2.
    return detail::PageBitsPerPixel(detail::ReadPictureFile(path), page <= 1 ? 0 : page - 1);
  } catch (const std::exception&) {
    return 0;  // as for the page count
  }
}

namespace {

// The work ahead, made on first use; null when the control is shut down or
// the program has no core besides the worker's.
detail::WorkAhead* Ahead(detail::ControlCore& core) {
  if (core.shutDown || core.engines.Count() == 0) return nullptr;
  if (!core.ahead) {
    // A positive number set by the caller wins over the one worked out from the cores.
    const int32_t engines = core.aheadEngines > 0
                                ? core.aheadEngines
                                : detail::WorkAhead::ThreadsFor(detail::UsableCores());
    if (engines <= 0) return nullptr;
    core.ahead = std::make_unique<detail::WorkAhead>(engines, core.events, core.memory);
  }
  return core.ahead.get();
}

}  // namespace

void Glyphor::WorkAhead(const std::string& path, int32_t current, int32_t last, int16_t tasks,
                        bool noColumns) {
  detail::ControlCore& core = *core_;
  if (!Ahead(core)) return;
  detail::AheadSettings settings;
  settings.tasks = static_cast<uint16_t>(tasks);
  settings.singleColumn = noColumns;
  settings.illegibleText = core.illegibleText;
  // Ahead() has made sure there is an engine. Languages are gathered in the same order as in
  // ControlCore::Start, and changes made after this call do not reach these settings.
  const auto& engine = core.engines.Item(core.engines.Selected());
  settings.engine = engine->Backend();
  for (const auto& language : engine->Languages()) {
    if (language->Enabled()) settings.languages.push_back(language->Code());
  }
  core.ahead->Ask(path, current, last, std::move(settings));
}

void Glyphor::DecodePageAhead(const std::string& path, int32_t page) {
  if (detail::WorkAhead* ahead = Ahead(*core_)) ahead->AskPicture(path, std::max(page, 1));
}

bool Glyphor::WhenPageDrawn(const std::string& path, int32_t page, std::function<void()> drawn) {
  // Asks only work that already exists; unlike WorkAhead, it never creates the engines.
  return core_->ahead && core_->ahead->WhenDrawn(path, page, std::move(drawn));
}

bool Glyphor::GiveUpPageAhead(const std::string& path, int32_t page, const std::string& why) {
  return core_->ahead && core_->ahead->GiveUp(path, page, why);
}

void Glyphor::StopWorkAhead() {
  if (core_->ahead) core_->ahead->Stop();
}

int32_t Glyphor::PagesWorkedAhead() const { return core_->ahead ? core_->ahead->PagesAhead() : 0; }

int32_t Glyphor::PicturesDecodedAhead() const {
  return core_->ahead ? core_->ahead->PicturesAhead() : 0;
}

void Glyphor::SetWorkAheadEngines(int32_t engines) {
  // Ignored once the work ahead exists, as its engine count was fixed when it was made.
  if (!core_->ahead) core_->aheadEngines = engines;
}

std::string Glyphor::TessdataFolder() { return ZT_TESSDATA_DIR; }

}  // namespace zt::ocr
