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

#include "controls/pageimage/image/areazoom.h"
#include "controls/pageimage/image/bilevelgray.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/processowned.h"
#include "controls/pageimage/image/splitwork.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/thread.h"

namespace ZNDImage {

namespace {

// Bands of rows of the zoom a view will ask of a page being read.
constexpr int kZoomAlongBands = 16;

// The zoom of request, made in bands of its rows alongside the read of a
// page of width x height: the page's reader hands its rows to Read; each
// band whose rows are read may be taken by a thread that waits for the
// page (it would wait idle), and once the page is read Finish makes the
// bands left.  Its state is guarded by the lock of the decode ahead it
// belongs to, whose changed is told of rows read and bands made.
class ZoomAlong {
 public:
  ZoomAlong(const ZoomRequest& request, int width, int height, std::mutex& lock,
            std::condition_variable& changed)
      : request_(request), width_(width), height_(height), lock_(lock), changed_(changed) {}
  ~ZoomAlong() {
    if (!done_) Stop();
  }
  ZoomAlong(const ZoomAlong&) = delete;
  ZoomAlong& operator=(const ZoomAlong&) = delete;

  // The reader's rows, on the reading thread (RowsRead).  A zoom that
  // cannot be begun is not made here: the Zoom that asks makes its own.
  void Read(const KitImage& page, int rows) {
    if (rows < 0) {
      Stop();  // the buffer goes: no band reads it from here on
      return;
    }
    if (!begun_) {
      begun_ = true;
      if (done_ || page.width != width_ || page.height != height_) return;
      try {
        auto zoom = std::make_unique<AreaZoom>(page, 0, request_.area, request_.percent,
                                               request_.quality, true, kZoomAlongBands);
        std::vector<int> needed;
        for (int b = 0; b < zoom->Bands(); ++b) needed.push_back(zoom->SourceRows(b));
        std::lock_guard<std::mutex> hold(lock_);
        zoom_ = std::move(zoom);
        needed_ = std::move(needed);
      } catch (const std::exception&) {
        return;
      }
      nextNeeded_ = needed_.empty() ? 0 : needed_[0];
    }
    if (!zoom_ || (rows < nextNeeded_ && rows < page.height)) return;
    // Made as MakeBilevelGray leaves them, so that it writes nothing a
    // band may be reading.
    NormaliseBilevelRows(page, normalised_, rows);
    normalised_ = rows;
    {
      std::lock_guard<std::mutex> hold(lock_);
      rows_ = rows;
    }
    changed_.notify_all();
    nextNeeded_ = height_;
    for (int need : needed_)
      if (need > rows) {
        nextNeeded_ = need;
        break;
      }
  }

  // A band no one took whose rows are read, now taken (lock held); -1 when
  // there is none.
  int TakeReadyLocked() {
    if (!zoom_ || stopped_ || next_ >= static_cast<int>(needed_.size()) ||
        needed_[static_cast<std::size_t>(next_)] > rows_)
      return -1;
    ++underWay_;
    return next_++;
  }

  // Makes a band taken (lock not held); then BandMadeLocked (lock held).
  void Make(int band) {
    try {
      zoom_->Band(band);
    } catch (const std::exception&) {
      std::lock_guard<std::mutex> hold(lock_);
      failed_ = true;
    }
  }
  void BandMadeLocked() {
    --underWay_;
    changed_.notify_all();
  }

  // On the reading thread once the page is read whole: the bands left are
  // made (with the bands' helper) and those under way elsewhere waited
  // for.  The zoom, or null when none was begun or a band failed.
  CIplImage* Finish() {
    std::unique_lock<std::mutex> hold(lock_);
    const int left = zoom_ && !stopped_ ? static_cast<int>(needed_.size()) - next_ : 0;
    hold.unlock();
    if (left > 0)
      RunBands(left, [this](int) {
        std::unique_lock<std::mutex> taking(lock_);
        const int band = TakeReadyLocked();
        taking.unlock();
        if (band < 0) return;
        Make(band);
        taking.lock();
        BandMadeLocked();
      });
    hold.lock();
    stopped_ = true;
    changed_.wait(hold, [this] { return underWay_ == 0; });
    done_ = true;
    const bool whole = zoom_ && !failed_ && next_ == static_cast<int>(needed_.size());
    hold.unlock();
    return whole ? zoom_->Take() : nullptr;
  }

  // No band begins from here on; those under way have ended on return.
  void Stop() {
    std::unique_lock<std::mutex> hold(lock_);
    stopped_ = true;
    changed_.wait(hold, [this] { return underWay_ == 0; });
    done_ = true;
  }

 private:
  const ZoomRequest request_;
  const int width_, height_;
  std::mutex& lock_;
  std::condition_variable& changed_;
  // The reading thread's own.
  bool begun_ = false;
  bool done_ = false;  // stopped or finished, nothing under way
  int nextNeeded_ = 0;  // the rows the next band not yet let go reads
  int normalised_ = 0;
  // Set once under the lock, then read.
  std::unique_ptr<AreaZoom> zoom_;
  std::vector<int> needed_;  // the source rows each band reads
  // Under the lock.
  int rows_ = 0;  // read, and let go to the bands
  int next_ = 0;  // the next band to take
  int underWay_ = 0;
  bool stopped_ = false;
  bool failed_ = false;
};

// The page, if the file holds it as a bilevel page, and the stamp the file
// had before it was read (null and none otherwise).  The caller asks only
// for pages it knows to be bilevel: a page of another depth is read, then
// dropped.  A file changed while it is read has another stamp by the time
// the page is taken.  along, when given, is handed the page's rows.
// bytes, when given, are the file's, read whole with the stamp it had
// before they were read (stamp given).
CIplImage* Decode(const std::string& path, uint32_t page, const std::shared_ptr<const zt::files::Bytes>& bytes,
                  std::optional<zt::files::FileStamp>& stamp, ZoomAlong* along) {
  if (!bytes) stamp = zt::files::StampOf(path);
  if (!stamp) return nullptr;
  CIplImage* image = nullptr;
  try {
    std::optional<CDiskFile> disk;
    std::optional<CSharedBytesFile> inMemory;
    if (bytes) {
      inMemory.emplace(bytes);
    } else {
      disk.emplace(path, CDiskFile::Mode::Read);
    }
    CFile& file = bytes ? static_cast<CFile&>(*inMemory) : *disk;
    const RowsRead rows = [along](const KitImage& bits, int read) { along->Read(bits, read); };
    image = CreateImageFromFile(file, 1, page, nullptr, along != nullptr ? &rows : nullptr);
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
  void Request(const std::string& path, uint32_t page, std::shared_ptr<const zt::files::Bytes> bytes = nullptr,
               std::optional<zt::files::FileStamp> stamp = std::nullopt) {
    std::lock_guard<std::mutex> guard(lock_);
    DropLocked();
    path_ = path;
    page_ = page;
    bytes_ = std::move(bytes);
    bytesStamp_ = stamp;
    wanted_ = true;
    if (!decoder_.Joinable()) {
      decoder_ = zt::Thread([this](zt::StopToken stop) { Run(stop); });
      decoder_.KeepForTheProcess();  // the process's one, waiting for pages
    }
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
    bytes_.reset();
    if (image_ != nullptr) image_->Release();
    image_ = nullptr;
    if (shown_ != nullptr) shown_->Release();
    shown_ = nullptr;
  }

  // The page asked for, as decoded (one of the two), once its decode has
  // ended; false when it is not the one asked for, could not be read, or
  // its file changed since it was read.  Meanwhile the bands of its zoom
  // whose rows are read are made here.
  bool TakeLocked(const std::string& path, uint32_t page, CIplImage*& image, CImage*& shown) {
    std::unique_lock<std::mutex> guard(lock_);
    if (path_.empty() || path_ != path || page_ != page) return false;
    while (wanted_ || decoding_) {
      const int band = along_ != nullptr ? along_->TakeReadyLocked() : -1;
      if (band < 0) {
        changed_.wait(guard);
        continue;
      }
      ZoomAlong* along = along_;  // stays until its bands under way end
      guard.unlock();
      along->Make(band);
      guard.lock();
      along->BandMadeLocked();
    }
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

  // The first zoom asked of the page handed to a view before, if any.
  static std::optional<ZoomRequest> Asked(const std::shared_ptr<FirstZoom>& first) {
    if (!first) return std::nullopt;
    std::lock_guard<std::mutex> hold(first->lock);
    return first->asked;
  }

  // The page as its view shows it, its zoom expected, when the page handed
  // to a view before it was of its size and asked for its first zoom
  // (asked): the zoom is made on this thread while the view is made.  Null
  // otherwise (image is then kept as it is).
  static CBilevelGrayImage* ShownWithZoom(CIplImage*& image, const std::optional<ZoomRequest>& asked,
                                          int width, int height) {
    if (!asked || image->GetWidth() != width || image->GetHeight() != height) return nullptr;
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
      const std::shared_ptr<const zt::files::Bytes> bytes = std::exchange(bytes_, nullptr);
      std::optional<zt::files::FileStamp> stamp = bytesStamp_;
      const uint64_t serial = serial_;
      const std::optional<ZoomRequest> asked = Asked(lastFirst_);
      const int width = lastWidth_, height = lastHeight_;
      wanted_ = false;
      decoding_ = true;
      // The zoom expected is made alongside the read, as the rows come.
      std::optional<ZoomAlong> along;
      if (asked) along.emplace(*asked, width, height, lock_, changed_);
      along_ = along ? &*along : nullptr;
      guard.unlock();
      CIplImage* image = Decode(path, page, bytes, stamp, along ? &*along : nullptr);
      CBilevelGrayImage* shown = image != nullptr ? ShownWithZoom(image, asked, width, height) : nullptr;
      if (shown == nullptr && along) along->Stop();  // no view waits for it
      guard.lock();
      decoding_ = false;
      if (serial == serial_) {
        image_ = image;
        stamp_ = stamp;
        shown_ = shown;
        if (shown != nullptr) shown->AddRef();  // and ours, for its zoom below
      } else {
        // Let go: nobody waits for its zoom.
        guard.unlock();
        if (along) along->Stop();  // its bands read the page's bits
        if (image != nullptr) image->Release();
        if (shown != nullptr) shown->Release();
        shown = nullptr;
        guard.lock();
      }
      changed_.notify_all();
      if (shown != nullptr) {
        // Taken meanwhile, the page waits for this zoom only where the
        // zoom is asked for.
        guard.unlock();
        if (along) {
          shown->GiveExpectedZoom(along->Finish());
        } else {
          shown->MakeExpectedZoom();
        }
        shown->Release();
        guard.lock();
      }
      along_ = nullptr;  // stopped or finished: nothing under way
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
  // The file's bytes and their stamp, when the request gave them.
  std::shared_ptr<const zt::files::Bytes> bytes_;
  std::optional<zt::files::FileStamp> bytesStamp_;
  ZoomAlong* along_ = nullptr;  // the zoom of the page being read, if one is made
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
    if (!decoder_.Joinable()) {
      decoder_ = zt::Thread([this](zt::StopToken stop) { Run(stop); });
      decoder_.KeepForTheProcess();  // the process's one, waiting for pages
    }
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

void DecodeAhead(const std::string& path, uint32_t page, std::shared_ptr<const zt::files::Bytes> bytes,
                 const zt::files::FileStamp& stamp) {
  ProcessOwned<Ahead>().Request(path, page, std::move(bytes), stamp);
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
