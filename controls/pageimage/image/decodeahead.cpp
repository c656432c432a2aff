// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/decodeahead.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/processowned.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/thread.h"

namespace ZNDImage {

namespace {

// The page, if the file holds it as a bilevel page, and the stamp the file
// had before it was read (null and none otherwise).  The caller asks only
// for pages it knows to be bilevel: a page of another depth is read, then
// dropped.  A file changed while it is read has another stamp by the time
// the page is taken.
CIplImage* Decode(const std::string& path, uint32_t page, std::optional<zt::files::FileStamp>& stamp) {
  stamp = zt::files::StampOf(path);
  if (!stamp) return nullptr;
  CIplImage* image = nullptr;
  try {
    CDiskFile file(path, CDiskFile::Mode::Read);
    image = CreateImageFromFile(file, 1, page);
  } catch (const std::exception&) {
    // The reader asked for the page meets the failure itself.
  }
  if (image != nullptr && image->GetBitsPerPixel() != 1) {
    image->Release();
    image = nullptr;
  }
  return image;
}

// One thread for every page decoded ahead, started with the first: a
// thread of its own for each would cost about as much as a tenth of the
// decode.
class Ahead {
 public:
  void Request(const std::string& path, uint32_t page) {
    std::lock_guard<std::mutex> guard(lock_);
    DropLocked();
    path_ = path;
    page_ = page;
    wanted_ = true;
    if (!decoder_.Joinable()) decoder_ = zt::Thread([this](zt::StopToken stop) { Run(stop); });
    changed_.notify_all();
  }

  CIplImage* Take(const std::string& path, uint32_t page) {
    std::unique_lock<std::mutex> guard(lock_);
    if (path_.empty() || path_ != path || page_ != page) return nullptr;
    changed_.wait(guard, [this] { return !wanted_ && !decoding_; });
    CIplImage* image = std::exchange(image_, nullptr);
    const std::optional<zt::files::FileStamp> read = stamp_;
    path_.clear();
    guard.unlock();
    if (image != nullptr && zt::files::StampOf(path) != read) {
      image->Release();
      image = nullptr;
    }
    return image;
  }

  bool Holds(const std::string& path, uint32_t page) {
    std::lock_guard<std::mutex> guard(lock_);
    return !path_.empty() && path_ == path && page_ == page;
  }

  void Drop() {
    std::lock_guard<std::mutex> guard(lock_);
    DropLocked();
  }

 private:
  void DropLocked() {
    ++serial_;  // a decode under way is let go when it ends
    wanted_ = false;
    path_.clear();
    if (image_ != nullptr) image_->Release();
    image_ = nullptr;
  }

  void Run(const zt::StopToken& stop) {
    std::unique_lock<std::mutex> guard(lock_);
    while (!stop.StopRequested()) {
      // The wait lets go of the lock once more before it returns: the
      // request may have been dropped meanwhile.
      if (!stop.WaitFor(guard, changed_, zt::kNoLimit, [this] { return wanted_; })) continue;
      const std::string path = path_;
      const uint32_t page = page_;
      const uint64_t serial = serial_;
      wanted_ = false;
      decoding_ = true;
      guard.unlock();
      std::optional<zt::files::FileStamp> stamp;
      CIplImage* image = Decode(path, page, stamp);
      guard.lock();
      decoding_ = false;
      if (serial == serial_) {
        image_ = image;
        stamp_ = stamp;
      } else if (image != nullptr) {
        image->Release();
      }
      changed_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::string path_;  // empty: nothing asked for or kept
  uint32_t page_ = 0;
  uint64_t serial_ = 0;  // of the request; a decode of an older one is dropped
  bool wanted_ = false;  // asked for, not yet begun
  bool decoding_ = false;
  CIplImage* image_ = nullptr;
  std::optional<zt::files::FileStamp> stamp_;  // the file's before image_ was read
  zt::Thread decoder_;
};

}  // namespace

void DecodeAhead(const std::string& path, uint32_t page) { ProcessOwned<Ahead>().Request(path, page); }

CIplImage* TakeDecodedAhead(const std::string& path, uint32_t page) {
  return ProcessOwned<Ahead>().Take(path, page);
}

bool IsDecodingAhead(const std::string& path, uint32_t page) {
  return ProcessOwned<Ahead>().Holds(path, page);
}

void DropDecodedAhead() { ProcessOwned<Ahead>().Drop(); }

}  // namespace ZNDImage
