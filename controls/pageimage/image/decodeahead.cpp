// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/decodeahead.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "controls/pageimage/image/bilevelgray.h"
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
CIplImage* Decode(const std::string& path, uint32_t page,
                  std::optional<zt::files::FileStamp>& stamp) {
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
    CIplImage* image = nullptr;
    CImage* shown = nullptr;
    if (!TakeLocked(path, page, image, shown)) return nullptr;
    // Made for the view: any other reader reads the file itself.
    if (shown != nullptr) shown->Release();
    return image;
  }

  CImage* TakeShown(const std::string& path, uint32_t page) {
    CIplImage* image = nullptr;
    CImage* shown = nullptr;
    if (!TakeLocked(path, page, image, shown)) return nullptr;
    if (image != nullptr) {
      shown = MakeBilevelGray(image, true, true);
      image->Release();
    }
    if (auto* gray = dynamic_cast<CBilevelGrayImage*>(shown)) {
      auto first = std::make_shared<FirstZoom>();
      gray->NoteFirstZoom(first);
      std::lock_guard<std::mutex> guard(lock_);
      lastFirst_ = std::move(first);
      lastWidth_ = gray->GetWidth();
      lastHeight_ = gray->GetHeight();
    }
    return shown;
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
    if (shown_ != nullptr) shown_->Release();
    shown_ = nullptr;
  }

  // The page asked for, as decoded (one of the two), once its decode has
  // ended; false when it is not the one asked for, could not be read, or
  // its file changed since it was read.
  bool TakeLocked(const std::string& path, uint32_t page, CIplImage*& image, CImage*& shown) {
    std::unique_lock<std::mutex> guard(lock_);
    if (path_.empty() || path_ != path || page_ != page) return false;
    changed_.wait(guard, [this] { return !wanted_ && !decoding_; });
    image = std::exchange(image_, nullptr);
    shown = std::exchange(shown_, nullptr);
    const std::optional<zt::files::FileStamp> read = stamp_;
    path_.clear();
    guard.unlock();
    if ((image != nullptr || shown != nullptr) && zt::files::StampOf(path) != read) {
      if (image != nullptr) image->Release();
      if (shown != nullptr) shown->Release();
      image = nullptr;
      shown = nullptr;
    }
    return image != nullptr || shown != nullptr;
  }

  // The page as its view shows it, its zoom expected, when the page handed
  // to a view before it was of its size and asked for its first zoom: the
  // zoom is made on this thread while the view is made.  Null otherwise
  // (image is then kept as it is).
  static CBilevelGrayImage* ShownWithZoom(CIplImage*& image, const std::shared_ptr<FirstZoom>& first,
                                          int width, int height) {
    if (!first || image->GetWidth() != width || image->GetHeight() != height) return nullptr;
    std::optional<ZoomRequest> asked;
    {
      std::lock_guard<std::mutex> hold(first->lock);
      asked = first->asked;
    }
    if (!asked) return nullptr;
    CImage* shown = MakeBilevelGray(image, true, true);
    auto* gray = dynamic_cast<CBilevelGrayImage*>(shown);
    if (gray == nullptr) {
      shown->Release();
      return nullptr;
    }
    image->Release();
    image = nullptr;
    gray->ExpectZoom(*asked);
    return gray;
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
      const std::shared_ptr<FirstZoom> first = lastFirst_;
      const int width = lastWidth_, height = lastHeight_;
      wanted_ = false;
      decoding_ = true;
      guard.unlock();
      std::optional<zt::files::FileStamp> stamp;
      CIplImage* image = Decode(path, page, stamp);
      CBilevelGrayImage* shown = image != nullptr ? ShownWithZoom(image, first, width, height) : nullptr;
      guard.lock();
      decoding_ = false;
      if (serial == serial_) {
        image_ = image;
        stamp_ = stamp;
        shown_ = shown;
        if (shown != nullptr) shown->AddRef();  // and ours, for its zoom below
      } else {
        // Let go: nobody waits for its zoom.
        if (image != nullptr) image->Release();
        if (shown != nullptr) shown->Release();
        shown = nullptr;
      }
      changed_.notify_all();
      if (shown != nullptr) {
        // Taken meanwhile, the page waits for this zoom only where the
        // zoom is asked for.
        guard.unlock();
        shown->MakeExpectedZoom();
        shown->Release();
        guard.lock();
      }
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
  CImage* shown_ = nullptr;  // in place of image_: the page made ready for its view
  std::optional<zt::files::FileStamp> stamp_;  // the file's before the page was read
  // The first zoom asked of the page handed to a view last, and its size.
  std::shared_ptr<FirstZoom> lastFirst_;
  int lastWidth_ = 0, lastHeight_ = 0;
  zt::Thread decoder_;
};

// The pages kept decoded for the turns to come.  Entries are shared with
// the decoder while it decodes one: a request that drops an entry under
// way only lets the decoder's result go when it ends.
class Kept {
 public:
  void Keep(std::vector<std::string> tiffs) {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::shared_ptr<Entry>> next;
    for (std::string& tiff : tiffs) {
      if (next.size() == kKeptPages) break;
      if (tiff.empty() || Find(next, tiff)) continue;
      std::shared_ptr<Entry> entry = Find(entries_, tiff);
      if (!entry) {
        entry = std::make_shared<Entry>();
        entry->tiff = std::move(tiff);
      }
      next.push_back(std::move(entry));
    }
    for (const auto& old : entries_)
      if (std::find(next.begin(), next.end(), old) == next.end()) old->Let();
    entries_ = std::move(next);
    if (!decoder_.Joinable()) decoder_ = zt::Thread([this](zt::StopToken stop) { Run(stop); });
    changed_.notify_all();
  }

  CImage* TakeCopy(const std::string& tiff) {
    std::unique_lock<std::mutex> guard(lock_);
    const std::shared_ptr<Entry> entry = Find(entries_, tiff);
    if (!entry) return nullptr;
    if (entry->state == Entry::kWaiting) {
      // Not begun: decoded here, where it is wanted now, and kept.
      Decode(guard, entry);
    } else {
      changed_.wait(guard, [&] { return entry->state != Entry::kDecoding; });
    }
    // The kept page stays for the turn back; the copy shares its bits,
    // which neither changes.
    return entry->image != nullptr ? entry->image->Clone() : nullptr;
  }

  bool Holds(const std::string& tiff) {
    std::lock_guard<std::mutex> guard(lock_);
    return Find(entries_, tiff) != nullptr;
  }

  bool Empty() {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.empty();
  }

  void Drop() { Keep({}); }

 private:
  struct Entry {
    enum State { kWaiting, kDecoding, kDone };
    std::string tiff;
    State state = kWaiting;
    CImage* image = nullptr;  // kDone: the page's grey picture of its bits, or null
    void Let() {
      if (image != nullptr) image->Release();
      image = nullptr;
    }
    ~Entry() { Let(); }
  };

  static std::shared_ptr<Entry> Find(const std::vector<std::shared_ptr<Entry>>& in,
                                     const std::string& tiff) {
    for (const auto& e : in)
      if (e->tiff == tiff) return e;
    return nullptr;
  }

  void Run(const zt::StopToken& stop) {
    std::unique_lock<std::mutex> guard(lock_);
    while (!stop.StopRequested()) {
      std::shared_ptr<Entry> entry;
      auto waiting = [&] {
        for (const auto& e : entries_)
          if (e->state == Entry::kWaiting) {
            entry = e;
            return true;
          }
        return false;
      };
      if (!stop.WaitFor(guard, changed_, zt::kNoLimit, waiting)) continue;
      // The wait lets go of the lock once more before it returns: the page
      // may have been taken up by a reader, or let go, meanwhile.
      if (entry->state != Entry::kWaiting ||
          std::find(entries_.begin(), entries_.end(), entry) == entries_.end())
        continue;
      Decode(guard, entry);
    }
  }

  // Decodes a waiting entry with the lock let go meanwhile; the page is
  // kept only while the entry still is.
  void Decode(std::unique_lock<std::mutex>& guard, const std::shared_ptr<Entry>& entry) {
    entry->state = Entry::kDecoding;
    guard.unlock();
    CImage* image = nullptr;
    try {
      CMemFile file(entry->tiff);  // an entry never changes its bytes
      ImageRef bits(CreateImageFromFile(file, 1, 0));
      auto* ipl = dynamic_cast<CIplImage*>(bits.get());
      if (ipl != nullptr && ipl->GetBitsPerPixel() == 1 &&
          static_cast<std::size_t>(ipl->Kit().imageSize) <= kKeptPageBytes) {
        ImageRef gray(MakeBilevelGray(ipl, true, true));
        bits.reset();
        // Only the grey picture of the bits shares them with its copies.
        if (dynamic_cast<CBilevelGrayImage*>(gray.get()) != nullptr) {
          gray->AddRef();
          image = gray.get();
        }
      }
    } catch (const std::exception&) {
      // The reader asked for the page meets the failure itself.
    }
    guard.lock();
    entry->state = Entry::kDone;
    if (std::find(entries_.begin(), entries_.end(), entry) != entries_.end()) {
      entry->image = image;
    } else if (image != nullptr) {
      image->Release();
    }
    changed_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::shared_ptr<Entry>> entries_;
  zt::Thread decoder_;
};

}  // namespace

void KeepDecoded(std::vector<std::string> tiffs) { ProcessOwned<Kept>().Keep(std::move(tiffs)); }

CImage* TakeKeptCopy(const std::string& tiff) { return ProcessOwned<Kept>().TakeCopy(tiff); }

CImage* TakeKeptCopyOfFile(const std::string& path) {
  Kept& kept = ProcessOwned<Kept>();
  if (kept.Empty()) return nullptr;  // the file is not read for nothing
  const std::optional<std::string> bytes = zt::files::ReadFile(path, nullptr, kKeptFileBytes);
  return bytes ? kept.TakeCopy(*bytes) : nullptr;
}

bool IsKeptDecoded(const std::string& tiff) { return ProcessOwned<Kept>().Holds(tiff); }

void DropKeptDecoded() { ProcessOwned<Kept>().Drop(); }

void DecodeAhead(const std::string& path, uint32_t page) {
  ProcessOwned<Ahead>().Request(path, page);
}

CIplImage* TakeDecodedAhead(const std::string& path, uint32_t page) {
  return ProcessOwned<Ahead>().Take(path, page);
}

CImage* TakeShownAhead(const std::string& path, uint32_t page) {
  return ProcessOwned<Ahead>().TakeShown(path, page);
}

bool IsDecodingAhead(const std::string& path, uint32_t page) {
  return ProcessOwned<Ahead>().Holds(path, page);
}

void DropDecodedAhead() { ProcessOwned<Ahead>().Drop(); }

}  // namespace ZNDImage
