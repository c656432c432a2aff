// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/workahead.h"

// A sanitizer's allocator stands in for the C library's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZT_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZT_OWN_ALLOCATOR 1
#endif
#endif

#include <malloc.h>
#include <sched.h>

#include <cstdio>

#include <algorithm>
#include <functional>
#include <string_view>
#include <thread>

#include "outside/ocr/ocrerrors.h"
#include "platform/core/packagedcall.h"
#include "platform/core/text.h"

namespace zt::ocr::detail {

struct WorkAhead::Entry {
  // A picture as the tasks see it: its size, depth, resolution and pixels.
  struct Key {
    int32_t width = 0, height = 0, depth = 0, resolution = 0;
    std::size_t pixels = 0;
    bool operator==(const Key&) const = default;
  };
  // One call's tasks of the page.
  struct Stage {
    uint16_t bits = 0;
    bool keyed = false;  // its picture is known
    Key key;
    bool done = false;
    bool taken = false;
    TaskResult result;
    std::shared_ptr<TaskJob> taker;  // a page's job waiting for the result
    std::function<void()> finish;
  };
  std::string path;
  int32_t page = 0;  // 1-based
  AheadSettings settings;
  std::vector<Stage> stages;
  std::atomic<bool> cancelled{false};
  // The job on the engine now; under the mutex.
  TaskJob* running = nullptr;
  bool dropped = false;
  // The page as decoded, until LoadImage takes it, with the bytes it came
  // from and its words.
  std::shared_ptr<const FileData> file;
  PixPtr picture;
  std::shared_ptr<const TextBlocks> text;
  std::shared_ptr<const std::string> tiff;  // a PDF page's picture, encoded
  bool pictureTaken = false;
  // A PDF page: its file's pages are decoded one at a time, in page order
  // (poppler draws one page at a time in any case), and a page under way
  // is waited for instead of drawn twice.
  bool oneAtATime = false;
  bool decoding = false;
  bool encoding = false;  // its picture, as SaveImage writes it
  std::function<void()> whenDrawn;  // WhenDrawn's call
  // Why a PDF page's drawing failed or was given up; its taker raises it.
  std::string failure;
  int32_t failureNumber = kErrFileUnreadable;
};

namespace {

using Stage = WorkAhead::Entry::Stage;

WorkAhead::Entry::Key KeyOf(Pix* pix) {
  WorkAhead::Entry::Key k;
  if (!pix) return k;
  k.width = pixGetWidth(pix);
  k.height = pixGetHeight(pix);
  k.depth = pixGetDepth(pix);
  k.resolution = pixGetXRes(pix);
  const std::size_t bytes = static_cast<std::size_t>(pixGetWpl(pix)) * 4 * pixGetHeight(pix);
  k.pixels = std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(pixGetData(pix)), bytes));
  return k;
}

// The task sets one page's calls run, in order: preparation first, then
// layout and recognition (as ControlCore::Start splits them).
std::vector<uint16_t> Stages(uint16_t tasks) {
  std::vector<uint16_t> stages;
  if (const uint16_t prep = tasks & task::kPreparation) stages.push_back(prep);
  if (const uint16_t read = tasks & (task::kLayout | task::kRecognize)) stages.push_back(read);
  return stages;
}

bool IsPdfPath(const std::string& path) {
  constexpr std::string_view kPdf = ".pdf";
  return path.size() >= kPdf.size() &&
         text::EqualsNoCase(std::string_view(path).substr(path.size() - kPdf.size()), kPdf);
}

void MarkCancelled(TaskResult& r, uint16_t bits) {
  r = TaskResult{};
  r.bits = bits;
  r.failed = true;
  r.cancelled = true;
  r.errorText = ErrorMessage(kErrCancelled);
}

}  // namespace

int32_t UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

int32_t WorkAhead::ThreadsFor(int32_t cores) {
  // The control's own worker takes one core.
  return std::max(0, cores - 1);
}

int32_t WorkAhead::EnginesFor(int32_t most, int32_t running, int64_t available, int64_t cost) {
  if (available < 0 || cost <= 0) return most;
  // The rest of the machine, the document and the engines' peaks need the
  // other half.
  const int64_t more = available / 2 / cost;
  return static_cast<int32_t>(std::clamp<int64_t>(running + more, 1, most));
}

namespace {

class ProcMemInfo final : public MachineMemory {
 public:
  int64_t AvailableBytes() override {
    std::FILE* f = std::fopen("/proc/meminfo", "re");
    if (!f) return -1;
    char line[256];
    int64_t kib = -1;
    while (std::fgets(line, sizeof line, f)) {
      long long value = 0;
      if (std::sscanf(line, "MemAvailable: %lld kB", &value) == 1) {
        kib = value;
        break;
      }
    }
    std::fclose(f);
    return kib < 0 ? -1 : kib * 1024;
  }
};

// What the freed engine held goes back to the system now: the allocator
// would keep the free blocks of the thread's arena for the next engine.
// A sanitizer brings its own allocator, whose blocks the C library's trim
// does not reach (and whose arenas it may never have made).
void GiveBackFreedMemory() {
#if !defined(ZT_OWN_ALLOCATOR)
  malloc_trim(0);
#endif
}

}  // namespace

WorkAhead::WorkAhead(int threads, std::shared_ptr<CallChannel> events,
                     std::shared_ptr<MachineMemory> memory)
    : threads_(std::max(1, threads)), events_(std::move(events)), memory_(std::move(memory)) {}

WorkAhead::~WorkAhead() {
  Stop();
  for (auto& w : pool_) w->thread.RequestStop();
  pool_.clear();  // joins; a cancelled engine call returns soon
}

void WorkAhead::StartThreads(int32_t wanted) {
  std::vector<std::unique_ptr<Worker>> over;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = pool_.begin(); it != pool_.end();) {
      if ((*it)->returned) {
        over.push_back(std::move(*it));
        it = pool_.erase(it);
      } else {
        ++it;
      }
    }
  }
  over.clear();  // joins threads whose body is over
  int32_t more = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    more = std::max(0, wanted - running_);
    running_ += more;
  }
  // Each runs an engine of its own.
  for (int32_t i = 0; i < more; ++i) {
    auto w = std::make_unique<Worker>();
    Worker& self = *w;
    pool_.push_back(std::move(w));
    self.thread = Thread([this, &self](StopToken stop) { Run(stop, self); });
  }
}

std::shared_ptr<const FileData> WorkAhead::SharedFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(fileMutex_);
  if (sharedPath_ == path) {
    if (auto file = shared_.lock()) return file;
  }
  auto file = std::make_shared<const FileData>(ReadPictureFile(path));
  sharedPath_ = path;
  shared_ = file;
  return file;
}

int32_t WorkAhead::PagesAhead() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int32_t>(entries_.size());
}

int32_t WorkAhead::PicturesAhead() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int32_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    return e->picture != nullptr && !e->encoding;
  }));
}

void WorkAhead::Ready(Entry& e) {
  // Under the mutex.
  if (e.whenDrawn) events_->Post(MakeFuncCall(std::exchange(e.whenDrawn, nullptr)));
}

void WorkAhead::Drop(const std::shared_ptr<Entry>& e) {
  // Under the mutex.
  Ready(*e);
  e->dropped = true;
  e->cancelled = true;
  if (e->running) e->running->cancelled = true;
  for (Stage& s : e->stages) {
    if (!s.taker) continue;
    MarkCancelled(s.taker->result, s.bits);
    events_->Post(MakeFuncCall(std::move(s.finish)));
    s.taker.reset();
  }
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), e), waiting_.end());
  entries_.erase(std::remove(entries_.begin(), entries_.end(), e), entries_.end());
  // A page waited for in TakePicture is decoded by its taker instead.
  decoded_.notify_all();
}

void WorkAhead::Ask(const std::string& path, int32_t current, int32_t last,
                    AheadSettings settings) {
  const std::vector<uint16_t> stages = Stages(settings.tasks);
  std::unique_lock<std::mutex> lock(mutex_);
  for (const auto& e : std::vector<std::shared_ptr<Entry>>(entries_)) {
    if (e->path != path || e->page < current) Drop(e);
  }
  if (stages.empty() || !settings.engine) return;
  // Twice as many pages as engines, so that none waits for the next page
  // to go in before it takes more work.
  const int32_t until = std::min<int64_t>(last, static_cast<int64_t>(current) + 2 * threads_);
  for (int32_t page = current + 1; page <= until; ++page) {
    const bool known = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const auto& e) { return e->page == page; });
    if (known) continue;
    auto e = std::make_shared<Entry>();
    e->path = path;
    e->page = page;
    e->settings = settings;
    e->oneAtATime = IsPdfPath(path);
    for (uint16_t bits : stages) e->stages.push_back(Stage{.bits = bits});
    entries_.push_back(e);
    waiting_.push_back(e);
  }
  const int32_t wanted =
      static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(threads_), waiting_.size()));
  const int32_t running = running_;
  lock.unlock();
  wake_.notify_all();
  // Threads start as they are needed, as far as the memory holds their
  // engines.
  if (wanted <= running) return;
  const int64_t available = memory_ ? memory_->AvailableBytes() : -1;
  const int64_t cost = settings.engine->InstanceBytes(settings.languages);
  StartThreads(std::min(wanted, EnginesFor(threads_, running, available, cost)));
}

void WorkAhead::AskPicture(const std::string& path, int32_t page) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& e : std::vector<std::shared_ptr<Entry>>(entries_)) {
      if (e->path != path) Drop(e);
    }
    const bool known = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const auto& e) { return e->page == page; });
    if (known) return;
    auto e = std::make_shared<Entry>();
    e->path = path;
    e->page = page;
    e->oneAtATime = IsPdfPath(path);
    entries_.insert(std::find_if(entries_.begin(), entries_.end(),
                                 [&](const auto& other) { return other->page > page; }),
                    e);
    // Before the pages worked ahead: it is asked for first.
    waiting_.push_front(e);
  }
  wake_.notify_all();
  StartThreads(1);
}

bool WorkAhead::GiveUp(const std::string& path, int32_t page, const std::string& why) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e->page == page && e->path == path && !e->pictureTaken;
  });
  if (it == entries_.end() || !(*it)->oneAtATime || (*it)->picture) return false;
  Entry& e = **it;
  e.failure = why;
  e.failureNumber = kErrTooLongToDraw;
  e.cancelled = true;
  for (Stage& s : e.stages) {
    if (!s.taker) continue;
    MarkCancelled(s.taker->result, s.bits);
    events_->Post(MakeFuncCall(std::move(s.finish)));
    s.taker.reset();
  }
  e.stages.clear();
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), *it), waiting_.end());
  Ready(e);
  decoded_.notify_all();
  return true;
}

void WorkAhead::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& e : std::vector<std::shared_ptr<Entry>>(entries_)) Drop(e);
  }
  // Nothing is left: the engines go.
  wake_.notify_all();
}

bool WorkAhead::Take(const std::shared_ptr<TaskJob>& job, std::function<void()> finish) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.empty()) return false;
  }
  // A page with its own text layer or a template of its own is never
  // worked ahead.
  if (job->text || !job->zones.empty() || !job->image) return false;
  const Entry::Key key = KeyOf(job->image.get());
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& e : entries_) {
    const AheadSettings& s = e->settings;
    if (s.engine != job->backend || s.singleColumn != job->singleColumn ||
        s.languages != job->languages || s.illegibleText != job->illegibleText) {
      continue;
    }
    for (Stage& stage : e->stages) {
      if (stage.bits != job->bits || !stage.keyed || stage.taken || stage.taker ||
          !(stage.key == key)) {
        continue;
      }
      if (!stage.done) {
        stage.taker = job;
        stage.finish = std::move(finish);
        return true;
      }
      job->result = std::move(stage.result);
      stage.taken = true;
      if (std::all_of(e->stages.begin(), e->stages.end(),
                      [](const Stage& st) { return st.taken; })) {
        entries_.erase(std::find(entries_.begin(), entries_.end(), e));
        // The last page taken: the engines go until more is asked for.
        if (entries_.empty()) wake_.notify_all();
      }
      events_->Post(MakeFuncCall(std::move(finish)));
      return true;
    }
  }
  return false;
}

bool WorkAhead::TakePicture(const FileData& file, const std::string& path, int32_t page,
                            ImageAccess::Decoded& decoded) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
      return e->page == page && e->path == path && !e->pictureTaken;
    });
    if (it == entries_.end()) return false;
    const std::shared_ptr<Entry> e = *it;
    if (!e->failure.empty()) {
      const std::string why = e->failure;
      const int32_t number = e->failureNumber;
      entries_.erase(it);
      Raise(number, why);
    }
    if (!e->picture) {
      // A PDF page being drawn ahead is waited for: drawing it here too
      // would only queue behind it for poppler.  One not begun is the
      // caller's to decode.
      if (!e->decoding || !e->oneAtATime) {
        if (e->oneAtATime) Drop(e);
        return false;
      }
      decoded_.wait(lock);
      continue;
    }
    // Its encoding under way ends sooner than one begun here.
    if (e->encoding) {
      decoded_.wait(lock);
      continue;
    }
    // The file may have changed since: only the same bytes count.
    if (e->file->bytes != file.bytes) return false;
    decoded.pix = std::move(e->picture);
    decoded.text = std::move(e->text);
    decoded.tiff = std::move(e->tiff);
    e->pictureTaken = true;
    // A page with its own words has no tasks to wait for.
    if (e->stages.empty()) entries_.erase(std::find(entries_.begin(), entries_.end(), e));
    if (entries_.empty()) wake_.notify_all();
    return true;
  }
}

bool WorkAhead::WhenDrawn(const std::string& path, int32_t page, std::function<void()> ready) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e->page == page && e->path == path && !e->pictureTaken;
  });
  if (it == entries_.end()) return false;
  Entry& e = **it;
  // A page drawn and encoded is there to take, as is why it is not; one
  // still to come is drawn in its turn, in page order.
  if (!e.oneAtATime || (e.picture && !e.encoding) || !e.failure.empty()) return false;
  e.whenDrawn = std::move(ready);
  return true;
}

bool WorkAhead::Cancel(const std::shared_ptr<TaskJob>& job) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& e : entries_) {
    for (const Stage& stage : e->stages) {
      if (stage.taker == job) {
        // The page's tasks were cancelled: what follows is of no use.
        Drop(e);
        return true;
      }
    }
  }
  return false;
}

void WorkAhead::Run(StopToken stop, Worker& self) {
  std::shared_ptr<RecognitionBackend> source, engine;
  std::string filePath;
  std::shared_ptr<const FileData> file;
  // Unlocked: the engine and the file go, and their memory with them.
  const auto giveBack = [&] {
    engine.reset();
    source.reset();
    file.reset();
    filePath.clear();
    GiveBackFreedMemory();
  };
  // Under the mutex: no more work for this thread.
  const auto end = [&](std::unique_lock<std::mutex>& lock) {
    self.ended = true;
    --running_;
    lock.unlock();
    if (engine || file) giveBack();
    lock.lock();
    self.returned = true;
  };
  while (true) {
    std::shared_ptr<Entry> e;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // A PDF's next page waits while another of its pages is drawn.
      const auto next = [&] {
        return std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& w) {
          return !w->oneAtATime || oneAtATimeDecoding_ == 0;
        });
      };
      const auto idle = [&] { return waiting_.empty() && entries_.empty(); };
      if (idle() && (engine || file)) {
        // Nothing asked for: the engine's memory goes until work comes.
        lock.unlock();
        giveBack();
        lock.lock();
      }
      const int64_t since = stop.GetClock().NowMs();
      const bool work = stop.WaitFor(lock, wake_, kIdleLimitMs, [&] {
        return next() != waiting_.end() || (idle() && (engine || file));
      });
      if (stop.StopRequested()) {
        end(lock);
        return;
      }
      if (!work) {
        // Another thread may have taken what woke this one.
        if (stop.GetClock().NowMs() - since < kIdleLimitMs) continue;
        // No work came: the thread ends, unless pages wait for their turn.
        if (!waiting_.empty()) continue;
        end(lock);
        return;
      }
      if (next() == waiting_.end()) continue;  // only woken to give the engine back
      const auto it = next();
      e = *it;
      waiting_.erase(it);
      e->decoding = true;
      if (e->oneAtATime) ++oneAtATimeDecoding_;
    }
    // Under the mutex: the page's decode is over, with or without a picture.
    const auto decodeEnded = [&] {
      if (!e->decoding) return;
      e->decoding = false;
      if (e->oneAtATime) {
        --oneAtATimeDecoding_;
        wake_.notify_all();
      }
      decoded_.notify_all();
    };
    try {
      // A picture asked for on its own needs no engine, and keeps the one
      // the thread has for the pages after it.
      if (e->settings.engine && source != e->settings.engine) {
        source = e->settings.engine;
        engine = source ? source->NewInstance() : nullptr;
      }
      if (filePath != e->path || !file) {
        file = SharedFile(e->path);
        filePath = e->path;
      }
      std::shared_ptr<const TextBlocks> text;
      PixPtr image = DecodePage(*file, e->page - 1, 300, &text, &e->cancelled);
      PixPtr picture(pixCopy(nullptr, image.get()));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        decodeEnded();
        if (e->dropped || !e->failure.empty()) continue;  // given up meanwhile
        e->file = file;
        e->picture = std::move(picture);
        e->text = text;
        // The file queue saves every PDF page it adds: the page is encoded
        // here too, while the next one is drawn.  A LoadImage that comes
        // first takes the picture without it.
        e->encoding = e->oneAtATime;
        // A page with its own words is read from them at once: the
        // rendering was all there was to do ahead.
        if (text) e->stages.clear();
      }
      if (e->oneAtATime) {
        std::string bytes = EncodeTiff(image.get());
        std::lock_guard<std::mutex> lock(mutex_);
        e->encoding = false;
        if (!bytes.empty() && !e->dropped && !e->pictureTaken)
          e->tiff = std::make_shared<const std::string>(std::move(bytes));
        decoded_.notify_all();
        Ready(*e);
      }
      if (text) continue;
      for (std::size_t i = 0; i < e->stages.size(); ++i) {
        TaskJob job;
        job.image.reset(pixCopy(nullptr, image.get()));
        if (!job.image) break;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          if (e->dropped) break;
          Stage& s = e->stages[i];
          s.key = KeyOf(image.get());
          s.keyed = true;
          job.bits = s.bits;
          e->running = &job;
        }
        job.singleColumn = e->settings.singleColumn;
        job.languages = e->settings.languages;
        job.illegibleText = e->settings.illegibleText;
        job.backend = engine;
        job.cancelled = e->cancelled.load();
        RunTasks(job);
        // The prepared picture goes on to the next stage.
        if (job.result.image) image.reset(pixCopy(nullptr, job.result.image.get()));
        std::lock_guard<std::mutex> lock(mutex_);
        e->running = nullptr;
        if (e->dropped) break;
        Stage& s = e->stages[i];
        s.done = true;
        s.result = std::move(job.result);
        const bool failed = s.result.failed;
        if (s.taker) {
          if (s.taker->cancelled.load()) MarkCancelled(s.result, s.bits);
          s.taker->result = std::move(s.result);
          s.taken = true;
          events_->Post(MakeFuncCall(std::move(s.finish)));
          s.taker.reset();
          if (std::all_of(e->stages.begin(), e->stages.end(),
                          [](const Stage& st) { return st.taken; })) {
            entries_.erase(std::remove(entries_.begin(), entries_.end(), e), entries_.end());
          }
        }
        if (failed || !image) break;
      }
    } catch (const std::exception& error) {
      std::lock_guard<std::mutex> lock(mutex_);
      decodeEnded();
      if (e->dropped || !e->failure.empty()) continue;
      if (e->oneAtATime && !e->picture) {
        // A PDF page that could not be drawn here cannot be drawn by its
        // taker either, who would only wait for the same failure: it
        // learns why instead.
        e->failure = error.what();
        e->stages.clear();
        Ready(*e);
        decoded_.notify_all();
      } else {
        // The page is read the usual way when its turn comes.
        Drop(e);
      }
    }
  }
}

}  // namespace zt::ocr::detail

namespace zt::ocr {

std::shared_ptr<MachineMemory> SystemMemory() { return std::make_shared<detail::ProcMemInfo>(); }

}  // namespace zt::ocr
