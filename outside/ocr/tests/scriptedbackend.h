// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_TESTS_SCRIPTEDBACKEND_H
#define OUTSIDE_OCR_TESTS_SCRIPTEDBACKEND_H

// A recognition engine for tests: answers blocks written by the test,
// records what it was asked, and can hold a call until the test lets it
// go (a bounded wait on a real thread), so a page stays busy on demand.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "outside/ocr/leptonica.h"
#include "outside/ocr/ocrerrors.h"
#include "outside/ocr/recognitionbackend.h"
#include "platform/core/clock.h"

namespace zt::ocr::testing {

class ScriptedBackend : public RecognitionBackend {
 public:
  std::string Name() const override { return "Scripted FineEngine"; }
  std::vector<LanguageInfo> Languages() const override {
    return {{"eng", "English"}, {"fra", "French"}};
  }
  bool IsRecognizableFile(const std::string&) const override { return true; }
  // Each instance answers from this one's script and records here.
  std::shared_ptr<RecognitionBackend> NewInstance() const override;
  int64_t InstanceBytes(const std::vector<std::string>&) const override { return instanceBytes; }

  int32_t DetectOrientation(Pix*, EngineProgress& progress) override {
    Enter(progress);
    if (fail) RaiseOcr(kErrRecognition, "scripted failure");
    return orientation;
  }

  std::vector<EngineBlock> Recognize(Pix* image, const RecognizeRequest& request,
                                     EngineProgress& progress) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      threads_.insert(std::this_thread::get_id());
    }
    progress.Report(50);
    Enter(progress);
    if (fail) RaiseOcr(kErrRecognition, "scripted failure");
    if (progress.Cancelled()) RaiseOcr(kErrCancelled);
    if (wordOfWidth) {
      // A word that names the picture: "w" and its width.
      const int32_t w = static_cast<int32_t>(pixGetWidth(image));
      return {TextBlockOf({0, 0, w - 1, 20}, "w" + std::to_string(w))};
    }
    return answer ? answer(request) : blocks;
  }

  // While held, engine calls wait (at most 10 s) until Release or cancel.
  void Hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = false;
    }
    cv_.notify_all();
  }
  // Waits until a call is inside the engine.
  bool WaitEntered(int count = 1) {
    std::unique_lock<std::mutex> lock(mutex_);
    return zt::WaitFor(lock, cv_, 10000, [&] { return entered_ >= count; });
  }
  std::vector<RecognizeRequest> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // The threads recognition ran on.
  std::size_t RecognitionThreads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_.size();
  }

  // Set before the tasks start.
  int32_t orientation = 0;
  bool fail = false;
  std::vector<EngineBlock> blocks;
  std::function<std::vector<EngineBlock>(const RecognizeRequest&)> answer;
  bool wordOfWidth = false;
  int64_t instanceBytes = 100 << 20;
  // Instances made by NewInstance and not yet destroyed.
  std::atomic<int> instances{0};

 private:
  void Enter(EngineProgress& progress) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++entered_;
    cv_.notify_all();
    // Held as an engine would be, in real time whatever clock the test
    // moves; a cancel is looked at every few milliseconds.
    zt::Clock& real = zt::RealClock();
    const int64_t until = real.NowMs() + 10000;
    while (held_ && !progress.Cancelled() && real.NowMs() < until) {
      real.WaitFor(lock, cv_, 5, [&] { return !held_; });
    }
  }

  static EngineBlock TextBlockOf(OcrRect rect, const std::string& text) {
    EngineWord word;
    word.text = text;
    word.rect = rect;
    word.characters = static_cast<int32_t>(text.size());
    EngineBlock b;
    b.rect = rect;
    b.lines.push_back(EngineLine{rect, {word}});
    return b;
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  bool held_ = false;
  int entered_ = 0;
  std::vector<RecognizeRequest> requests_;
  std::set<std::thread::id> threads_;
};

// Another instance: every call goes to the script it came from, which
// outlives it.
class ScriptedInstance : public RecognitionBackend {
 public:
  explicit ScriptedInstance(ScriptedBackend& script) : script_(script) { ++script_.instances; }
  ~ScriptedInstance() override { --script_.instances; }
  std::string Name() const override { return script_.Name(); }
  std::vector<LanguageInfo> Languages() const override { return script_.Languages(); }
  bool IsRecognizableFile(const std::string& path) const override {
    return script_.IsRecognizableFile(path);
  }
  std::shared_ptr<RecognitionBackend> NewInstance() const override { return script_.NewInstance(); }
  int64_t InstanceBytes(const std::vector<std::string>& languages) const override {
    return script_.InstanceBytes(languages);
  }
  int32_t DetectOrientation(Pix* image, EngineProgress& progress) override {
    return script_.DetectOrientation(image, progress);
  }
  std::vector<EngineBlock> Recognize(Pix* image, const RecognizeRequest& request,
                                     EngineProgress& progress) override {
    return script_.Recognize(image, request, progress);
  }

 private:
  ScriptedBackend& script_;
};

inline std::shared_ptr<RecognitionBackend> ScriptedBackend::NewInstance() const {
  return std::make_shared<ScriptedInstance>(const_cast<ScriptedBackend&>(*this));
}

// A block of one line per entry, each line's words side by side.
inline EngineBlock TextBlock(OcrRect rect, std::vector<std::vector<std::string>> lines,
                             int32_t kind = zonekind::kText) {
  EngineBlock b;
  b.kind = kind;
  b.rect = rect;
  int32_t y = rect.top;
  for (const auto& words : lines) {
    EngineLine line;
    int32_t x = rect.left;
    for (const std::string& w : words) {
      EngineWord word;
      word.text = w;
      word.rect = OcrRect{x, y, x + 10 * static_cast<int32_t>(w.size()), y + 20};
      word.characters = static_cast<int32_t>(w.size());
      x = word.rect.right + 8;
      line.words.push_back(word);
    }
    line.rect = OcrRect{rect.left, y, x - 8, y + 20};
    b.lines.push_back(line);
    y += 30;
  }
  return b;
}

}  // namespace zt::ocr::testing

#endif  // OUTSIDE_OCR_TESTS_SCRIPTEDBACKEND_H
