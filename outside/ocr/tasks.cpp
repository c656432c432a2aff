// Zandrel Tessaly - GPL-3.0-or-later
// The tasks of one AsyncMultipleTasks call, on the control's worker.
#include <algorithm>

#include "outside/ocr/controlcore.h"
#include "outside/ocr/imageprep.h"
#include "outside/ocr/ocrerrors.h"

namespace zt::ocr::detail {
namespace {

// Reports one kind of progress as the control's event, posted back to the
// control's thread; a percent is posted once.
class JobProgress : public EngineProgress {
 public:
  JobProgress(TaskJob& job, bool rotate) : job_(job), rotate_(rotate) {}
  bool Cancelled() const override { return job_.cancelled.load(); }
  void Report(int percent) override {
    percent = std::clamp(percent, 0, 100);
    if (percent == last_) return;
    last_ = percent;
    // Work ahead reports to no page.
    if (!job_.events) return;
    auto core = job_.core;
    auto page = job_.page;
    const bool rotate = rotate_;
    job_.events->Post(MakeFuncCall([core, page, rotate, percent] {
      auto c = core.lock();
      auto p = page.lock();
      if (!c || !p || c->shutDown || !c->sink) return;
      const int32_t position = c->PositionOf(p.get());
      Guard(rotate ? "Glyphor RotateProgress" : "Glyphor RecognizeProgress", [&] {
        if (rotate) {
          c->sink->RotateProgress(position, percent);
        } else {
          c->sink->RecognizeProgress(position, percent);
        }
      });
    }));
  }

 private:
  TaskJob& job_;
  bool rotate_;
  int last_ = -1;
};

// Maps the progress of part `index` of `parts` into the whole.
class PartProgress : public EngineProgress {
 public:
  PartProgress(EngineProgress& whole, int index, int parts)
      : whole_(whole), index_(index), parts_(std::max(parts, 1)) {}
  bool Cancelled() const override { return whole_.Cancelled(); }
  void Report(int percent) override { whole_.Report((index_ * 100 + percent) / parts_); }

 private:
  EngineProgress& whole_;
  int index_, parts_;
};

void CheckCancel(const TaskJob& job) {
  if (job.cancelled.load()) RaiseOcr(kErrCancelled);
}

PixPtr Need(PixPtr pix) {
  if (!pix) RaiseOcr(kErrRecognition, "the image could not be prepared");
  return pix;
}

OcrRect Enclosing(const OcrRect& a, const OcrRect& b) {
  return OcrRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

// The lines of engine blocks as the page keeps them: words with text,
// no ASCII space in a word.
std::vector<LineData> TakeLines(std::vector<EngineLine>& lines, TaskResult& r) {
  std::vector<LineData> out;
  for (EngineLine& line : lines) {
    LineData l;
    l.rect = line.rect;
    for (EngineWord& w : line.words) {
      if (w.text.empty()) continue;
      std::string text;
      for (char c : w.text) {
        if (c == ' ') {
          text += "\xC2\xA0";  // a space inside a word is a no-break space
        } else {
          text += c;
        }
      }
      r.characters += w.characters;
      r.illegible += w.illegible;
      r.suspect += w.suspect;
      l.words.push_back(WordData{std::move(text), w.rect});
    }
    if (!l.words.empty()) out.push_back(std::move(l));
  }
  return out;
}

void Prepare(TaskJob& job, PixPtr& image) {
  TaskResult& r = job.result;
  if (job.bits & task::kInvert) image = Need(Invert(std::move(image)));
  CheckCancel(job);
  if (job.bits & task::kOrientation) {
    JobProgress progress(job, true);
    progress.Report(0);
    // A page with its own text layer is upright as its words lie.
    const int32_t degrees = job.text ? 0 : job.backend->DetectOrientation(image.get(), progress);
    CheckCancel(job);
    image = Need(TurnClockwise(std::move(image), degrees));
    r.orientationRan = true;
    r.orientation = ((degrees % 360) + 360) % 360;
    r.rotation += r.orientation;
    progress.Report(100);
  }
  CheckCancel(job);
  if ((job.bits & task::kDeskew) && !job.text) {
    double angle = 0;
    image = Need(Deskew(std::move(image), angle));
    r.rotation += angle;
  }
  CheckCancel(job);
  if (job.bits & task::kDespeckle) image = Need(Despeckle(std::move(image)));
  CheckCancel(job);
}

// The words of the page's text layer inside area (by the centre of each
// word), as one block.
std::vector<EngineBlock> TextInside(const TextBlocks& text, const OcrRect& area) {
  EngineBlock inside;
  bool first = true;
  for (const EngineBlock& b : text) {
    for (const EngineLine& l : b.lines) {
      EngineLine line;
      for (const EngineWord& w : l.words) {
        const int32_t x = (w.rect.left + w.rect.right) / 2, y = (w.rect.top + w.rect.bottom) / 2;
        if (x < area.left || x > area.right || y < area.top || y > area.bottom) continue;
        line.rect = line.words.empty() ? w.rect : Enclosing(line.rect, w.rect);
        line.words.push_back(w);
      }
      if (line.words.empty()) continue;
      inside.rect = first ? line.rect : Enclosing(inside.rect, line.rect);
      first = false;
      inside.lines.push_back(std::move(line));
    }
  }
  if (first) return {};
  return {std::move(inside)};
}

// The page's blocks: its own text layer where it has one (the picture is
// not read again), else what the engine recognises.
std::vector<EngineBlock> ReadBlocks(TaskJob& job, Pix* image, const RecognizeRequest& request,
                                    EngineProgress& progress) {
  if (!job.text) return job.backend->Recognize(image, request, progress);
  if (request.area) return TextInside(*job.text, *request.area);
  return *job.text;
}

void Recognize(TaskJob& job, Pix* image) {
  TaskResult& r = job.result;
  if (job.languages.empty() && !job.text) RaiseOcr(kErrNoLanguage);
  JobProgress progress(job, false);
  progress.Report(0);
  RecognizeRequest request;
  request.languages = job.languages;
  request.singleColumn = job.singleColumn;
  request.illegibleText = job.illegibleText;
  const bool layout = job.bits & task::kLayout;
  const bool recognize = job.bits & task::kRecognize;
  if (!recognize) {
    // Layout alone: the template gets every block found.
    request.layoutOnly = true;
    for (const EngineBlock& b : ReadBlocks(job, image, request, progress)) {
      r.zones.push_back(ZoneData{b.kind, b.rect});
    }
    r.layoutRan = true;
  } else if (layout || job.zones.empty()) {
    // The whole page: a region for each text block that holds words,
    // pointing back to the block's rectangle when the template is new.
    std::vector<EngineBlock> blocks = ReadBlocks(job, image, request, progress);
    CheckCancel(job);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EngineBlock& b = blocks[i];
      if (layout) r.zones.push_back(ZoneData{b.kind, b.rect});
      if (b.kind >= zonekind::kFirstNonText) continue;
      RegionData region;
      region.rect = b.rect;
      region.fromArea = layout ? static_cast<int32_t>(i + 1) : 0;
      region.lines = TakeLines(b.lines, r);
      if (!region.lines.empty()) r.regions.push_back(std::move(region));
    }
    r.layoutRan = layout;
    r.recognitionRan = true;
  } else {
    // Inside the template: region k from rectangle k, an empty one too;
    // rectangles of other kinds give no region.
    const int32_t width = static_cast<int32_t>(pixGetWidth(image));
    const int32_t height = static_cast<int32_t>(pixGetHeight(image));
    const int parts = static_cast<int>(job.zones.size());
    for (int k = 0; k < parts; ++k) {
      CheckCancel(job);
      const ZoneData& zone = job.zones[static_cast<std::size_t>(k)];
      if (zone.kind >= zonekind::kFirstNonText) continue;
      OcrRect area{std::max(0, std::min(zone.rect.left, zone.rect.right)),
                   std::max(0, std::min(zone.rect.top, zone.rect.bottom)),
                   std::min(width - 1, std::max(zone.rect.left, zone.rect.right)),
                   std::min(height - 1, std::max(zone.rect.top, zone.rect.bottom))};
      RegionData region;
      region.fromArea = k + 1;
      region.rect = zone.rect;
      if (area.left <= area.right && area.top <= area.bottom) {
        request.area = area;
        PartProgress part(progress, k, parts);
        std::vector<EngineBlock> blocks = ReadBlocks(job, image, request, part);
        bool first = true;
        for (EngineBlock& b : blocks) {
          for (LineData& l : TakeLines(b.lines, r)) {
            region.rect = first ? l.rect : Enclosing(region.rect, l.rect);
            first = false;
            region.lines.push_back(std::move(l));
          }
        }
      }
      r.regions.push_back(std::move(region));
    }
    r.recognitionRan = true;
  }
  CheckCancel(job);
  progress.Report(100);
}

}  // namespace

void RunTasks(TaskJob& job) {
  TaskResult& r = job.result;
  r.bits = job.bits;
  try {
    CheckCancel(job);
    if (!job.image) RaiseOcr(kErrNoImage);
    if (job.bits & task::kPreparation) {
      PixPtr image = std::move(job.image);
      Prepare(job, image);
      r.image = std::move(image);
    } else {
      Recognize(job, job.image.get());
    }
    CheckCancel(job);
  } catch (const Error& e) {
    r.failed = true;
    r.errorText = e.what();
  } catch (const std::exception& e) {
    r.failed = true;
    r.errorText = ErrorMessage(kErrRecognition) + ": " + e.what();
  }
  if (job.cancelled.load()) {
    r.failed = true;
    r.cancelled = true;
    r.errorText = ErrorMessage(kErrCancelled);
  }
}

}  // namespace zt::ocr::detail
