// Zandrel Tessaly - GPL-3.0-or-later
// Rendering the page into a caller's device context or a printer: the page
// picture zoomed once to the target and sent in bands, the annotations
// over it; through an off-screen bitmap of 300 dots per inch of target,
// sent in five bands; and on a worker thread.  A render never lays out the
// live view again: the scales come from the target alone.
#include <algorithm>
#include <cmath>

#include "controls/pageimage/docuvantctrl_p.h"
#include "controls/pageimage/printerbehavior.h"
#include "platform/core/packagedcall.h"
#include "platform/core/workerthread.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/graphics.h"

namespace Docuvant {
namespace {

// Draws the page picture scaled into a target rectangle with the annotations over it, either
// straight into a device context or through a bitmap whose bands are then sent on. PlanMemory
// chooses between the two, and the direct way is also taken when no bitmap can be made. The
// asynchronous calls copy the settings and record the annotations on the calling thread, then
// leave the page to a worker while a guard stays closed. The rest handles the per-printer settings
// and gives the visible view as a picture.
constexpr int kBandRows = 128;

// What a render needs of the page, held by the render itself.
struct PictureJob {
  ZNDImage::ImageRef image;
  bool twoColour = false;
  int quality = 1;
  int pictureDpi = 300;
  int zoom = 100;
};

// The render target of this thread for the render's length.
class ScopedRenderTarget {
 public:
  // The destructor puts the previous value back, also when drawing throws, so renders may nest on
  // one thread.
  ScopedRenderTarget(const void* control, gdi::DeviceContext* dc, int dpi)
      : saved_(ThisThreadRenderTarget()) {
    ThisThreadRenderTarget() = {control, dc, dpi};
  }
  ~ScopedRenderTarget() { ThisThreadRenderTarget() = saved_; }

 private:
  RenderTarget saved_;
};

// Takes the larger resolution, where RenderScale takes the smaller ratio. A picture of 2550 by
// 3300 at 300 dots per inch in a target of 850 by 1200 gives 100 across and 109 down, so 109. The
// products are 64 bits wide so that a large target cannot overflow.
int RenderResolution(const PictureJob& job, const gdi::Rect& t) {
  const int w = job.image->GetWidth(), h = job.image->GetHeight();
  if (w <= 0 || h <= 0) return job.pictureDpi;
  const int64_t a = static_cast<int64_t>(job.pictureDpi) * t.Width() / w;
  const int64_t b = static_cast<int64_t>(t.Height()) * job.pictureDpi / h;
  return static_cast<int>(std::max(a, b));
}

// A percentage, and the smaller of the two ratios, so the whole picture fits and keeps its
// proportions. A picture of 1000 by 2000 in a target of 500 by 500 gives 50 and 25, so 25.
float RenderScale(const ZNDImage::CImage& image, const gdi::Rect& t) {
  const int w = image.GetWidth(), h = image.GetHeight();
  if (w <= 0 || h <= 0) return 0;
  return std::min(static_cast<float>(t.Width()) * 100 / w, static_cast<float>(t.Height()) * 100 / h);
}

// Steps of the picture: the copy to draw, zoomed once, sent band by band
// (only the rows and columns the zoomed picture covers).  Answers the
// zoomed picture, for the annotations.
ZNDImage::ImageRef DrawPicture(const PictureJob& job, gdi::DeviceContext& dc, const gdi::Rect& t) {
  ZNDImage::ImageRef picture;
  // Tested before twoColour: on a one-bit device a page of more than 8 bits goes to gray even when
  // two colours are set.
  if (job.image->GetBitsPerPixel() > 8 && dc.BitsPerPixel() == 1) {
    picture.reset(job.image->ConvertToGray());
  } else if (job.twoColour) {
    picture.reset(job.image->ConvertToBW(true));
  } else {
    job.image->AddRef();
    picture.reset(job.image.get());
  }
  const float s = RenderScale(*picture, t);
  ZNDImage::ImageRef zoomed;
  if (s >= 99 && s <= 101) {
    zoomed = std::move(picture);
  } else {
    zoomed.reset(picture->Zoom(s, job.quality));
    picture.reset();
  }
  const int cols = std::min(t.Width(), zoomed->GetWidth());
  const int rows = std::min(t.Height(), zoomed->GetHeight());
  if (cols <= 0 || rows <= 0) return zoomed;
  // One bitmap serves for all bands. With 300 rows they hold 128, 128 and 44; n limits both the
  // drawing and the copy, so rows left over from the band before are not sent.
  zt::gdi::Bitmap band(cols, std::min(kBandRows, rows));
  for (int y = 0; y < rows; y += kBandRows) {
    const int n = std::min(kBandRows, rows - y);
    ZNDImage::DrawTarget target{band.Pixels(), band.Stride(), band.Width(), n, 0};
    zoomed->Draw(target, {0, 0, cols, n}, {0, y}, ZNDImage::kSrcCopy);
    dc.Blit({t.left, t.top + y}, band, {0, 0, cols, n});
  }
  return zoomed;
}

// The frame lies outside r, t dots thick. The strips share out the corners, the top one taking
// both upper corners, so no dot is filled twice.
void FillFrame(gdi::DeviceContext& dc, const gdi::Rect& r, int32_t t, uint32_t colour) {
  dc.FillRect({r.left - t, r.top - t, r.right + t, r.top}, colour);
  dc.FillRect({r.left - t, r.top, r.left, r.bottom + t}, colour);
  dc.FillRect({r.left, r.bottom, r.right + t, r.bottom + t}, colour);
  dc.FillRect({r.right, r.top, r.right + t, r.bottom}, colour);
}

// The five bands of a memory render, stretched when the bitmap holds fewer
// dots than the target.
void SendBands(gdi::DeviceContext& dc, const gdi::Rect& t, const zt::gdi::Bitmap& bitmap, int m) {
  int previous = 0;
  for (int i = 1; i <= 5; ++i) {
    // Each end is worked out from the full height, so rounding does not add up: 1003 rows end at
    // 200, 401, 601, 802 and 1003. Fewer than 5 rows give empty bands, which the test below skips.
    const int end = i * bitmap.Height() / 5;
    if (end > previous) {
      const gdi::Rect source{0, previous, bitmap.Width(), end};
      if (m == 100) {
        dc.Blit({t.left, t.top + previous}, bitmap, source);
      } else {
        // At m 50, bitmap rows 200 to 401 land on target rows 400 to 802, counted from the
        // target's top.
        const int top = t.top + previous * 100 / m;
        dc.StretchBlit({t.left, top, t.right, top + (end - previous) * 100 / m}, bitmap, source);
      }
    }
    previous = end;
  }
}

struct MemoryPlan {
  bool direct = true;
  int m = 100;
  int width = 0, height = 0, depth = 24;
};

}  // namespace

// The annotations over a rendered picture of scale s (page to target).
static void DrawAnnotationsForRender(CDocuvantCtrl::Impl& c, gdi::DeviceContext& dc,
                                     const gdi::Rect& t, float s, ZNDImage::CImage* zoomed,
                                     bool crops) {
  // The thickness follows the control's zoom, not the render's scale: zoom 250 gives 2 dots,
  // anything under 200 gives 1.
  const int32_t frame = std::max(c.zoom / 100, 1);
  for (const auto& info : c.annotations) {
    CAnnotationBase& a = *info.annotation;
    gdi::Rect pos;
    a.GetImagePosition(pos.left, pos.top, pos.right, pos.bottom);
    const float f = s * 0.01f;
    // Page to picture coordinates, truncated: at scale 50 a left edge of 201 becomes 100. The
    // target is this rectangle moved to the target's corner, so the annotation and the page
    // beneath it stay aligned.
    const gdi::Rect source{static_cast<int32_t>(pos.left * f), static_cast<int32_t>(pos.top * f),
                           static_cast<int32_t>(pos.right * f),
                           static_cast<int32_t>(pos.bottom * f)};
    const gdi::Rect target = source.Offset(t.left, t.top);
    if (crops) {
      // Drawn now, played later: the annotation gets its own part of the
      // page, zoomed the same way.
      ZNDImage::ImageRef crop(c.image->Zoom({pos.left, pos.top, pos.right, pos.bottom}, s,
                                            c.imageQuality));
      a.Draw(dc, target, static_cast<int32_t>(s), true, crop.get(),
             {0, 0, crop->GetWidth(), crop->GetHeight()});
    } else {
      a.Draw(dc, target, static_cast<int32_t>(s), true, zoomed, source);
    }
    if (info.frameShown && target.left < target.right && target.top < target.bottom) {
      uint32_t colour = 0;
      a.get_ForeColor(colour);
      FillFrame(dc, target, frame, colour);
    }
  }
}

void CDocuvantCtrl::Impl::RenderInto(gdi::DeviceContext& dc, const gdi::Rect& t) {
  if (!image) return;
  PictureJob job;
  image->AddRef();
  job.image.reset(image.get());
  job.twoColour = twoColour;
  job.quality = imageQuality;
  job.pictureDpi = pictureDpi;
  job.zoom = zoom;
  ScopedRenderTarget target(this, &dc, RenderResolution(job, t));
  ZNDImage::ImageRef zoomed = DrawPicture(job, dc, t);
  DrawAnnotationsForRender(*this, dc, t, RenderScale(*image, t), zoomed.get(), false);
}

namespace {

// Starts from a direct plan, so the early return needs no further setting. The bitmap's size is
// the target's times m percent: at 600 dots per inch m is 50, and 4800 dots of width become 2400.
MemoryPlan PlanMemory(const CDocuvantCtrl::Impl& c, const gdi::DeviceContext& dc,
                      const gdi::Rect& t, const std::string& printer) {
  MemoryPlan plan;
  // Applies only with a printer name; without one, an unannotated page goes through the bitmap
  // too. The fallback of 1 sends such a page straight to a printer that has no setting.
  if (c.annotations.empty() && !printer.empty() &&
      ReadPrinterInt(printer, "OnlyIfAnnotated", 1) != 0)
    return plan;
  const int r = dc.LogPixelsX();
  // Whole percent for 300 dots per inch: 300 gives 100, 203 gives 147, and a 96 dot screen gives
  // 312, a bitmap finer than the target. An unknown resolution counts as 300.
  plan.m = r > 0 ? 30000 / r : 100;
  if (plan.m <= 0) plan.m = 1;
  plan.width = static_cast<int>(static_cast<int64_t>(plan.m) * t.Width() / 100);
  plan.height = static_cast<int>(static_cast<int64_t>(plan.m) * t.Height() / 100);
  int depth = dc.BitsPerPixel() == 1 ? 8 : 24;
  if (!printer.empty()) depth = ReadPrinterInt(printer, "ColorDepth", depth);
  // A stored depth other than 1, 8 or 24, such as 0, leaves the choice to the page: 1 for two
  // colours or no page, the page's own depth if it is one of the three, otherwise 8.
  if (depth != 1 && depth != 8 && depth != 24) {
    const int bpp = c.image ? c.image->GetBitsPerPixel() : 0;
    depth = (c.twoColour || !c.image) ? 1 : (bpp == 1 || bpp == 8 || bpp == 24) ? bpp : 8;
  }
  plan.depth = depth;
  plan.direct = plan.width <= 0 || plan.height <= 0;
  return plan;
}

// The memory bitmap, falling back to 8 and then 1 bit when the memory
// cannot hold it; none when even that fails.
std::optional<zt::gdi::Bitmap> MakeMemoryBitmap(const MemoryPlan& plan) {
  for (int depth : {plan.depth, 8, 1}) {
    try {
      return zt::gdi::Bitmap(plan.width, plan.height, depth);
    } catch (const std::bad_alloc&) {
      // Too large for this depth: the next one is tried, then a direct render.
    }
  }
  return std::nullopt;
}

}  // namespace

void CDocuvantCtrl::Impl::RenderViaMemory(gdi::DeviceContext& dc, const gdi::Rect& t,
                                          const std::string& printer) {
  const MemoryPlan plan = PlanMemory(*this, dc, t, printer);
  if (plan.direct) {
    RenderInto(dc, t);
    return;
  }
  auto bitmap = MakeMemoryBitmap(plan);
  if (!bitmap) {
    RenderInto(dc, t);
    return;
  }
  {
    // The inner scope ends the memory context before the bitmap is reduced and sent, so drawing is
    // over by then.
    zt::gdi::MemoryDC memory(*bitmap, zt::gdi::ScreenDpiX(), zt::gdi::ScreenDpiY());
    RenderInto(memory, {0, 0, plan.width, plan.height});
  }
  bitmap->ReduceToDepth();
  SendBands(dc, t, *bitmap, plan.m);
}

// ---- members

HRESULT CDocuvantCtrl::Render(zt::gdi::DeviceContext& dc, int32_t left, int32_t top,
                              int32_t right, int32_t bottom) {
  return Invoke("CDocuvantCtrl::Render", [&] { d_->RenderInto(dc, {left, top, right, bottom}); });
}

HRESULT CDocuvantCtrl::RenderViaMemDC(zt::gdi::DeviceContext& dc, int32_t left, int32_t top,
                                      int32_t right, int32_t bottom) {
  return RenderViaMemDCEx(dc, left, top, right, bottom, std::string());
}

HRESULT CDocuvantCtrl::RenderViaMemDCEx(zt::gdi::DeviceContext& dc, int32_t left, int32_t top,
                                        int32_t right, int32_t bottom,
                                        const std::string& printerName) {
  return Invoke("CDocuvantCtrl::RenderViaMemDCEx",
                [&] { d_->RenderViaMemory(dc, {left, top, right, bottom}, printerName); });
}

namespace {

// A render prepared on the control's thread and finished on a worker: the
// page picture's reference and settings, the plan, and the annotations
// already drawn into a recording.
struct AsyncRender {
  PictureJob job;
  gdi::Rect target;
  MemoryPlan plan;
  std::unique_ptr<zt::gdi::RecordingDC> annotations;
};

// Runs on the worker and reads the job, not the live control; hence the null control in the render
// target. The recording must be played into the rectangle it was made for: the target when direct,
// the bitmap otherwise.
void RunAsyncRender(AsyncRender& r, gdi::DeviceContext& dc) {
  if (!r.job.image) return;
  auto draw = [&](gdi::DeviceContext& into, const gdi::Rect& t) {
    ScopedRenderTarget target(nullptr, &into, RenderResolution(r.job, t));
    DrawPicture(r.job, into, t);
    r.annotations->Replay(into);
  };
  if (r.plan.direct) {
    draw(dc, r.target);
    return;
  }
  auto bitmap = MakeMemoryBitmap(r.plan);
  if (!bitmap) {
    // The recording was made for the memory bitmap; without one the page
    // alone goes straight to the target.
    ScopedRenderTarget target(nullptr, &dc, RenderResolution(r.job, r.target));
    DrawPicture(r.job, dc, r.target);
    return;
  }
  {
    zt::gdi::MemoryDC memory(*bitmap, zt::gdi::ScreenDpiX(), zt::gdi::ScreenDpiY());
    draw(memory, {0, 0, r.plan.width, r.plan.height});
  }
  bitmap->ReduceToDepth();
  SendBands(dc, r.target, *bitmap, r.plan.m);
}

}  // namespace

// Does nothing without a worker, so both a new render and the end of the last one may call it.
void CDocuvantCtrl::Impl::FinishJob() {
  if (worker) {
    worker->Shutdown(kGuardWaitMs);
    worker.reset();
  }
}

// Does on the calling thread what touches the control, then posts the rest. dc is kept as a bare
// pointer, so the caller must keep it alive until RenderAsyncDone. Without a page the job is
// posted all the same.
static HRESULT StartRender(const std::shared_ptr<CDocuvantCtrl::Impl>& d, zt::gdi::DeviceContext& dc,
                           const gdi::Rect& t, const std::string& printer, bool viaMemory) {
  return Invoke("CDocuvantCtrl::RenderAsync", [&] {
    d->WaitForGuard();
    d->FinishJob();
    auto job = std::make_shared<AsyncRender>();
    job->target = t;
    if (d->image) {
      d->image->AddRef();
      job->job.image.reset(d->image.get());
      job->job.twoColour = d->twoColour;
      job->job.quality = d->imageQuality;
      job->job.pictureDpi = d->pictureDpi;
      job->job.zoom = d->zoom;
      if (viaMemory) job->plan = PlanMemory(*d, dc, t, printer);
      const gdi::Rect drawn =
          job->plan.direct ? t : gdi::Rect{0, 0, job->plan.width, job->plan.height};
      // The recording gets the resolution and depth of the context it will be played into: the
      // caller's when direct, otherwise the screen resolution that RunAsyncRender gives its
      // MemoryDC.
      const int dpi = job->plan.direct ? dc.LogPixelsX() : zt::gdi::ScreenDpiX();
      job->annotations = std::make_unique<zt::gdi::RecordingDC>(
          dpi, dpi, job->plan.direct ? dc.BitsPerPixel() : job->plan.depth,
          job->plan.direct ? dc.Bounds() : drawn);
      ScopedRenderTarget target(d.get(), job->annotations.get(), RenderResolution(job->job, drawn));
      DrawAnnotationsForRender(*d, *job->annotations, drawn, RenderScale(*d->image, drawn),
                               nullptr, true);
    }
    // Closed before the worker starts, so a waiter cannot slip past a job already on its way. When
    // the start fails it is opened again, as no job would do so.
    d->guard->Reset();
    d->worker = std::make_unique<zt::WorkerThread>(d->loop);
    if (!d->worker->Start()) {
      d->guard->Set();
      d->worker.reset();
      zt::Raise(zt::errnum::kInternalError, "The render could not be started.");
    }
    std::weak_ptr<CDocuvantCtrl::Impl> weak = d;
    zt::EventLoop* loop = d->loop;
    zt::gdi::DeviceContext* target = &dc;
    // The worker holds only what the job needs, never the control.
    d->worker->PostToThread(zt::MakeFuncCall([job, target, weak, loop, guard = d->guard] {
      zt::Guard("CDocuvantCtrl::RenderThread", [&] { RunAsyncRender(*job, *target); });
      job->job.image.reset();
      // The end is queued before the guard opens: whoever waited for the
      // guard finds it on the loop already.
      loop->Post(
          [weak] {
            // The control may be gone by now; then there is nothing to finish or to tell. The
            // worker is ended before the event, so a handler can start the next render.
            if (auto c = weak.lock()) {
              c->FinishJob();
              c->Fire([](DocuvantEvents& e) { e.RenderAsyncDone(); });
            }
          },
          "CDocuvantCtrl::OnRenderDone");
      guard->Set();
    }));
  });
}

HRESULT CDocuvantCtrl::RenderAsync(zt::gdi::DeviceContext& dc, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom) {
  return StartRender(d_, dc, {left, top, right, bottom}, std::string(), false);
}

HRESULT CDocuvantCtrl::RenderViaMemDCAsync(zt::gdi::DeviceContext& dc, int32_t left, int32_t top,
                                           int32_t right, int32_t bottom) {
  return StartRender(d_, dc, {left, top, right, bottom}, std::string(), true);
}

HRESULT CDocuvantCtrl::RenderViaMemDCAsyncEx(zt::gdi::DeviceContext& dc, int32_t left,
                                             int32_t top, int32_t right, int32_t bottom,
                                             const std::string& printerName) {
  return StartRender(d_, dc, {left, top, right, bottom}, printerName, true);
}

// ---- printer behaviour

HRESULT CDocuvantCtrl::get_UseMemDCForRendering(const std::string& printer, int32_t& value) const {
  return Invoke("CDocuvantCtrl::get_UseMemDCForRendering", [&] {
    d_->RequireUserMode();
    value = UseMemDCFor(printer, SystemDriverLookup());
  });
}

HRESULT CDocuvantCtrl::put_UseMemDCForRendering(const std::string& printer, int32_t value) {
  return Invoke("CDocuvantCtrl::put_UseMemDCForRendering", [&] {
    d_->RequireUserMode();
    std::string error;
    if (!WritePrinterSetting(printer, "UseMemDC", value != 0 ? "1" : "0", &error))
      zt::Raise(zt::errnum::kPathFileAccess, error);
  });
}

HRESULT CDocuvantCtrl::get_UseMemDCOnlyForAnnotatedImages(const std::string& printer,
                                                          int32_t& value) const {
  return Invoke("CDocuvantCtrl::get_UseMemDCOnlyForAnnotatedImages", [&] {
    d_->RequireUserMode();
    value = ReadPrinterInt(printer, "OnlyIfAnnotated", 1) != 0 ? 1 : 0;
  });
}

HRESULT CDocuvantCtrl::put_UseMemDCOnlyForAnnotatedImages(const std::string& printer,
                                                          int32_t value) {
  return Invoke("CDocuvantCtrl::put_UseMemDCOnlyForAnnotatedImages", [&] {
    d_->RequireUserMode();
    std::string error;
    if (!WritePrinterSetting(printer, "OnlyIfAnnotated", value != 0 ? "1" : "0", &error))
      zt::Raise(zt::errnum::kPathFileAccess, error);
  });
}

HRESULT CDocuvantCtrl::get_MemDCColorDepth(const std::string& printer, int16_t& value) const {
  return Invoke("CDocuvantCtrl::get_MemDCColorDepth", [&] {
    d_->RequireUserMode();
    // A 0 tells that no depth is stored, while PlanMemory then picks one by the device; a stored 0
    // reads the same but lets the page choose.
    value = static_cast<int16_t>(ReadPrinterInt(printer, "ColorDepth", 0));
  });
}

HRESULT CDocuvantCtrl::put_MemDCColorDepth(const std::string& printer, int16_t value) {
  return Invoke("CDocuvantCtrl::put_MemDCColorDepth", [&] {
    d_->RequireUserMode();
    std::string error;
    if (!WritePrinterSetting(printer, "ColorDepth", std::to_string(value), &error))
      zt::Raise(zt::errnum::kPathFileAccess, error);
  });
}

// ---- the view as a picture

HRESULT CDocuvantCtrl::GetViewAsPicture(PicturePtr& picture) {
  return Invoke("CDocuvantCtrl::GetViewAsPicture", [&] {
    picture.reset();
    if (!d_->image) return;
    const gdi::Rect client = d_->ClientRect();
    zt::gdi::Bitmap bitmap(client.Width() + 1, client.Height() + 1);
    const gdi::Rect page = d_->PageRect();
    // From here visible is in page coordinates: with the page's left edge at -100 and a client
    // area starting at 0, it starts at 100.
    const gdi::Rect visible = client.Intersect(page).Offset(-page.left, -page.top);
    // Must come before cache and cacheCovers are read, as the origin below is counted from the
    // corner of what the cache covers.
    d_->EnsureCache(visible, page);
    if (!visible.IsEmpty() && d_->cache) {
      ZNDImage::DrawTarget target{bitmap.Pixels(), bitmap.Stride(), bitmap.Width(),
                                  bitmap.Height(), 0};
      zt::gdi::Bitmap scratch;  // the colour rule as the window draws it
      const uint32_t fore = d_->foreColor & 0xFFFFFF, back = d_->backColor & 0xFFFFFF;
      const ZNDImage::Rect dest{0, 0, visible.Width(), visible.Height()};
      const ZNDImage::Point origin{visible.left - d_->cacheCovers.left,
                                   visible.top - d_->cacheCovers.top};
      // Swaps the first and third colour bytes: 0x112233 becomes 0x332211.
      auto brush = [](uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
      // Colours that are exact opposites, such as 0 and 0xFFFFFF, need one pass. Other pairs take
      // two over the same place, background first and foreground second.
      if ((fore ^ back) == 0xFFFFFF) {
        target.brush = brush(back);
        d_->cache->Draw(target, dest, origin,
                        fore == 0 ? ZNDImage::kSrcCopy : fore == 0xFFFFFF ? 0x00330008 : 0x00C3006A);
      } else {
        target.brush = brush(back);
        d_->cache->Draw(target, dest, origin, 0x00C000CA);
        target.brush = brush(fore);
        d_->cache->Draw(target, dest, origin, 0x00BA0B09);
      }
    }
    zt::gdi::MemoryDC memory(bitmap);
    // Without a cache both sizes are 0, so both fills run; with nothing visible they start at 0
    // and cover the whole bitmap.
    const int cachedW = d_->cache ? d_->cache->GetWidth() : 0;
    const int cachedH = d_->cache ? d_->cache->GetHeight() : 0;
    if (bitmap.Height() >= cachedH)
      memory.FillRect({0, std::max(visible.Height() - 1, 0), bitmap.Width(), bitmap.Height()},
                      d_->backColor);
    if (bitmap.Width() >= cachedW)
      memory.FillRect({std::max(visible.Width() - 1, 0), 0, bitmap.Width(), bitmap.Height()},
                      d_->backColor);
    picture = CPicture::FromBitmap(std::move(bitmap));
  });
}

}  // namespace Docuvant
