// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/deferredimage.h"

#include "controls/pageimage/image/resample.h"

#include <algorithm>
#include <stdexcept>

namespace ZNDImage {

namespace {

// Computes an image's pixels tile by tile on a worker thread, while callers can have the rectangle
// they need computed first. Draw, GetDIB and SaveAsBMP go through WaitFor, which stores a
// rectangle in requested_, raises request_ and sleeps on event_ until Run signals. Run looks at
// request_ between tiles, and both sides subtract done_ from a rectangle to find what is still to
// be computed. The zoom class supplies Render; its constructor starts the thread last and its
// destructor stops it first.
bool Intersects(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect Intersection(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top),
          std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

// Each overlap cuts a rectangle into up to four pieces outside d: {0,0,10,10} less {2,2,4,4}
// leaves {0,0,10,2}, {0,2,2,4}, {0,4,10,10} and {4,2,10,4}. A piece may still meet another entry
// of done, so the scan restarts after each cut until no overlap is left.
std::vector<Rect> SubtractRects(std::vector<Rect> list,
                                const std::vector<Rect>& done) {
  bool changed = true;
  while (changed) {
    changed = false;
    for (std::size_t i = 0; i < list.size() && !changed; ++i) {
      for (const Rect& d : done) {
        if (!Intersects(list[i], d)) continue;
        const Rect r = list[i];
        const Rect x = Intersection(r, d);
        const Rect parts[4] = {{r.left, r.top, r.right, x.top},
                               {r.left, x.top, x.left, x.bottom},
                               {r.left, x.bottom, r.right, r.bottom},
                               {x.right, x.top, r.right, x.bottom}};
        bool placed = false;
        for (const Rect& p : parts) {
          if (p.IsEmpty()) continue;
          if (!placed) {
            list[i] = p;
            placed = true;
          } else {
            list.push_back(p);
          }
        }
        // No piece remains when d covers the whole rectangle.
        if (!placed) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;  // start again from the beginning
        break;
      }
    }
  }
  return list;
}

CDeferredIplImage::CDeferredIplImage(int bitsPerPixel, int width, int height,
                                     int resolution)
    : CIplImage(bitsPerPixel, width, height, true) {
  SetResolution(resolution);
}

CDeferredIplImage::~CDeferredIplImage() { Stop(); }

void CDeferredIplImage::Start() { thread_ = zt::Thread([this] { Run(); }); }

// Run sees kStop only between steps, so Join can last as long as the tile or request in hand.
void CDeferredIplImage::Stop() {
  if (!thread_.Joinable()) return;
  request_.exchange(kStop);
  thread_.Join();
}

void CDeferredIplImage::Render(const Rect&) {}

void CDeferredIplImage::Run() {
  const int width = GetWidth(), height = GetHeight();
  // Rounded up, so a row has at most ten tiles: a width of 1005 gives 101. The minimum of 1 keeps
  // the loops advancing when the width is 0.
  const int side = std::max(1, (width + 9) / 10);
  std::vector<Rect> todo;
  for (int y = 0; y < height; y += side) {
    for (int x = 0; x < width; x += side) {
      todo.push_back({x, y, std::min(x + side, width), std::min(y + side, height)});
    }
  }
  Point last{-1, -1};
  auto finish = [&](const Rect& r) {
    std::lock_guard<std::mutex> guard(doneLock_);
    done_.push_back(r);
  };
  while (true) {
    const int request = request_.exchange(kNone);
    if (request == kStop) break;
    if (request == kWanted) {
      // WaitFor writes requested_ before raising request_ and holds requestLock_ until it is
      // answered, so this copy cannot change underneath.
      const Rect wanted = requested_;
      for (Rect part : Missing(wanted)) {
        // Adds a twentieth of the image on each side: at width 1000, 400 to 500 becomes 350 to
        // 550. Only wanted is recorded as done, so Render may compute margin pixels again.
        part.left = std::max(0, part.left - width / 20);
        part.right = std::min(width, part.right + width / 20);
        part.top = std::max(0, part.top - height / 20);
        part.bottom = std::min(height, part.bottom + height / 20);
        Render(part);
      }
      // Must follow the rendering and precede the signal, since Missing takes whatever is in done_
      // as computed.
      finish(wanted);
      {
        std::lock_guard<std::mutex> guard(eventLock_);
        signalled_ = true;
      }
      event_.notify_all();
      last = {wanted.left, wanted.top};
      continue;
    }
    if (todo.empty()) break;
    auto next = std::find_if(todo.begin(), todo.end(), [&](const Rect& t) {
      return t.top >= last.y || t.right >= last.x;
    });
    if (next == todo.end()) next = todo.begin();
    const Rect tile = *next;
    for (const Rect& part : Missing(tile)) Render(part);
    finish(tile);
    todo.erase(next);
  }
  {
    std::lock_guard<std::mutex> guard(eventLock_);
    // Stays false when kStop ended the loop with tiles left.
    if (todo.empty()) complete_ = true;
    signalled_ = true;  // a requester that came too late is let go
  }
  event_.notify_all();
}

std::vector<Rect> CDeferredIplImage::Missing(const Rect& wanted) {
  std::lock_guard<std::mutex> guard(doneLock_);
  return SubtractRects({wanted}, done_);
}

void CDeferredIplImage::WaitFor(const Rect& wantedIn) {
  if (complete_) return;
  Rect wanted = wantedIn;
  wanted.right = std::min(wanted.right, GetWidth());
  wanted.bottom = std::min(wanted.bottom, GetHeight());
  wanted.left = std::max(wanted.left, 0);
  wanted.top = std::max(wanted.top, 0);
  if (wanted.IsEmpty()) return;
  std::lock_guard<std::mutex> one(requestLock_);
  // An earlier requester or the tile loop may have computed it while this call waited for
  // requestLock_.
  if (Missing(wanted).empty()) return;
  {
    std::lock_guard<std::mutex> guard(eventLock_);
    // Reset before the request is raised; afterwards it could wipe out the answer and leave the
    // wait below hanging.
    signalled_ = false;
    if (!thread_.Joinable() || complete_) return;
  }
  requested_ = wanted;
  request_.exchange(kWanted);
  std::unique_lock<std::mutex> lock(eventLock_);
  event_.wait(lock, [&] { return signalled_ || complete_; });
}

void CDeferredIplImage::Draw(DrawTarget& target, const Rect& destination,
                             const Point& origin, uint32_t rasterOperation) {
  WaitFor({origin.x, origin.y, origin.x + destination.Width(),
           origin.y + destination.Height()});
  CIplImage::Draw(target, destination, origin, rasterOperation);
}

DibImage* CDeferredIplImage::GetDIB() {
  WaitFor({0, 0, GetWidth(), GetHeight()});
  return CIplImage::GetDIB();
}

void CDeferredIplImage::SaveAsBMP(CFile& file) {
  WaitFor({0, 0, GetWidth(), GetHeight()});
  CIplImage::SaveAsBMP(file);
}

CDeferredZoomIplImage::CDeferredZoomIplImage(CImage* source, int width,
                                             int height, int quality)
    : CDeferredIplImage(source->GetBitsPerPixel(), width, height,
                        source->GetResolution()),
      source_(dynamic_cast<CIplImage*>(source)),
      quality_(quality) {
  if (source_ == nullptr) {
    throw std::invalid_argument("A deferred zoom needs an in-memory source.");
  }
  // Taken only after the check above, because the destructor that releases it does not run when
  // the constructor throws.
  source_->AddRef();
  Start();
}

CDeferredZoomIplImage::~CDeferredZoomIplImage() {
  Stop();  // the thread reads source_
  source_->Release();
}

// Passes the full source and target rectangles for each region, so the scale does not depend on
// how the image is tiled. Width alone decides whether this is a reduction; equal widths count as
// none.
void CDeferredZoomIplImage::Render(const Rect& region) {
  const KitImage& s = source_->Kit();
  const bool reducing = GetWidth() < s.width;
  const ResampleMethod method =
      reducing ? MethodFor(quality_, true)
               : (quality_ == 0 ? ResampleMethod::Nearest : ResampleMethod::Linear);
  Resample(s, {0, 0, s.width, s.height}, Kit(), {0, 0, GetWidth(), GetHeight()},
           region, method);
}

}  // namespace ZNDImage
