// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/decodeahead.h"

#include <sys/stat.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/processowned.h"
#include "platform/core/clock.h"
#include "platform/core/thread.h"

namespace ZNDImage {

namespace {

// What tells a file from the same file changed or replaced.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool operator==(const Identity& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

bool Probe(const std::string& path, Identity& id) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  return true;
}

// The page, if the file holds it as a bilevel page and stays unchanged
// while it is read; null otherwise.  The caller asks only for pages it
// knows to be bilevel: a page of another depth is read, then dropped.
CIplImage* Decode(const std::string& path, uint32_t page, Identity& identity) {
  Identity after;
  if (!Probe(path, identity)) return nullptr;
  CIplImage* image = nullptr;
  try {
    CDiskFile file(path, CDiskFile::Mode::Read);
    image = CreateImageFromFile(file, 1, page);
  } catch (const std::exception&) {
    // The reader asked for the page meets the failure itself.
  }
  if (image != nullptr &&
      (image->GetBitsPerPixel() != 1 || !Probe(path, after) || !(after == identity))) {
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
    const Identity read = identity_;
    path_.clear();
    guard.unlock();
    Identity now;
    if (image != nullptr && (!Probe(path, now) || !(now == read))) {
      image->Release();
      image = nullptr;
    }
    return image;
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
      Identity identity;
      CIplImage* image = Decode(path, page, identity);
      guard.lock();
      decoding_ = false;
      if (serial == serial_) {
        image_ = image;
        identity_ = identity;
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
  Identity identity_;
  zt::Thread decoder_;
};


}  // namespace

void DecodeAhead(const std::string& path, uint32_t page) { ProcessOwned<Ahead>().Request(path, page); }

CIplImage* TakeDecodedAhead(const std::string& path, uint32_t page) {
  return ProcessOwned<Ahead>().Take(path, page);
}

void DropDecodedAhead() { ProcessOwned<Ahead>().Drop(); }

}  // namespace ZNDImage
