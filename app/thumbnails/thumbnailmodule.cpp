// Zandrel Tessaly - GPL-3.0-or-later
#include "app/thumbnails/thumbnailmodule.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/common/tagproplist.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/thumbnails/thumbnailsite.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/thumbnails/miniara.h"
#include "outside/thumbnails/thumbnaillist.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

namespace ThumbnailModule {

namespace {

// The window may close while pending messages run, so every step asks
// for its model again.
app::DocModel& Model(int16_t doc) {
  app::DocModel* model = app::Docs().Doc(doc);
  if (!model) zt::Raise(zt::errnum::kSubscriptOutOfRange, "The document is not open.");
  return *model;
}

zt::docstore::PageCollection& Pages(int16_t doc) {
  app::DocModel& model = Model(doc);
  if (!model.CurrentSection || !model.CurrentSection->Pages())
    zt::Raise(zt::errnum::kSubscriptOutOfRange, "The document has no pages.");
  return *model.CurrentSection->Pages();
}

zt::docstore::Document& File(int16_t doc) {
  const auto& file = Model(doc).ZNDLFile();
  if (!file) zt::Raise(zt::errnum::kSubscriptOutOfRange, "The window holds no document.");
  return *file;
}

zt::thumbnails::Miniara& View(int16_t doc) {
  zt::thumbnails::Miniara* view = Site().Control(doc);
  if (!view) zt::Raise(zt::errnum::kSubscriptOutOfRange, "The window has no thumbnail view.");
  return *view;
}

int32_t CurrentPageNumber(int16_t doc) {
  const auto& page = Model(doc).CurrentPage();
  return page ? page->PageNumber() : 0;
}

bool ColourPath(int16_t doc, zt::docstore::Page& page) {
  return Site().PageContainsColorInfo(doc, page) && !app::Settings.LoadColorAsBlackAndWhite;
}

// Stores a page's thumbnail: through the window's view when it has one
// (so a shown view shows it at once), else straight into the page.
void Take(int16_t doc, const zt::gdi::Bitmap& picture, zt::docstore::Page& page,
          int32_t lowResColour) {
  if (zt::thumbnails::Miniara* view = Site().Control(doc)) {
    view->TakeThumbnail(picture, page, lowResColour);
  } else {
    page.ThumbnailStream()->Write(zt::thumbnails::EncodeThumbnail(picture));
  }
}

void FillView(int16_t doc, bool& shown) {
  shown = View(doc).ShowPages(Pages(doc), CurrentPageNumber(doc));
}

}  // namespace

void ShowThumbnails(int16_t doc) {
  constexpr const char* kName = "ShowThumbnails";
  bool has = false;
  zt::Guard(kName, [&] {
    if (!File(doc).HasThumbnails()) CreateThumbnails(doc);
  });
  zt::Guard(kName, [&] { has = File(doc).HasThumbnails(); });
  if (has && Site().Control(doc)) {
    bool shown = true;
    zt::Guard(kName, [&] { View(doc).SetThumbnailSize(Site().ThumbnailPercent()); });
    zt::Guard(kName, [&] { View(doc).SetPageNumberOffset(Model(doc).nPageOffset); });
    zt::Guard(kName, [&] { FillView(doc, shown); });
    zt::Guard(kName, [&] { MarkLowConfidencePages(doc); });
    zt::Guard(kName, [&] {
      if (!shown && CreateThumbnails(doc) > 0) {
        FillView(doc, shown);
        MarkLowConfidencePages(doc);
      }
    });
    zt::Guard(kName, [&] { Site().SizeDocControls(doc); });
  } else if (has) {
    zt::Guard(kName, [&] { View(doc); });  // reports the missing view
  }
  zt::Guard(kName, [&] { Site().HideMagnifier(); });
  zt::Guard(kName, [&] { Site().FocusWindow(doc); });
}

int16_t CreateThumbnails(int16_t doc) {
  zt::ShowNotice(kCreatingMessage, zt::mb::kOk | zt::mb::kInformation);
  Site().LetMessagesRun();
  const int32_t current = CurrentPageNumber(doc);
  bool pageShown = false;
  int16_t made = 0;
  for (int32_t p = 1; p <= Pages(doc).Count(); ++p) {
    const std::shared_ptr<zt::docstore::Page> page = Pages(doc).Item(p);
    if (page->ContainsThumbnail()) continue;
    if (ColourPath(doc, *page)) {
      // The page image control must hold the page's colour picture.
      fileModule::GoToPage(doc, p);
      pageShown = true;
    }
    if (page->ContainsTextPicture()) {
      CreateThumbnailForPage(doc, *page);
      // Only what was made counts: a page whose picture did not load asks
      // for no second fill.
      if (page->ContainsThumbnail() && made < std::numeric_limits<int16_t>::max()) ++made;
    }
  }
  if (pageShown && current > 0 && current <= Pages(doc).Count()) fileModule::GoToPage(doc, current);
  Site().SetStatusText("");
  return made;
}

void CreateThumbnailForPage(int16_t doc, zt::docstore::Page& page) {
  auto step = [&](int n, auto&& body) {
    zt::Guard("CreateThumbnailForPage: step " + std::to_string(n), body);
  };
  ThumbnailSite& site = Site();
  step(10, [&] {
    site.SetStatusText("Creating thumbnail for page " + std::to_string(page.PageNumber()) + "...");
    site.LetMessagesRun();
  });
  bool colour = false;
  step(20, [&] { colour = ColourPath(doc, page); });
  bool taken = false;
  if (colour) {
    step(30, [&] {
      const zt::gdi::Bitmap picture = site.ShownPicture(doc);
      if (picture.IsEmpty()) zt::Raise(zt::errnum::kSubscriptOutOfRange, "No page picture is shown.");
      Take(doc, picture, page, site.UseHighResColor(doc, page) ? 0 : 1);
      taken = true;
    });
    // A page is never flagged with a thumbnail it did not get.
    if (!taken) return;
    step(32, [&] { page.SetContainsThumbnail(true); });
    step(43, [&] {
      File(doc).SetHasThumbnails(true);
      site.MarkDirty(doc);
    });
    return;
  }
  step(40, [&] { site.ClearPrintControl(doc); });
  // Pages are stored as given, never as compressed bitmaps, so the page's
  // picture always comes out as a file.
  std::string path;
  zt::gdi::Bitmap picture;
  step(60, [&] { path = page.CopyTextPictureFromPage(); });
  step(62, [&] {
    if (!path.empty()) picture = site.LoadPrintControl(doc, path);
  });
  step(64, [&] {
    if (!path.empty()) fileModule::SafeKill(path);
  });
  if (picture.IsEmpty()) return;
  step(71, [&] {
    Take(doc, picture, page, 0);
    taken = true;
  });
  step(72, [&] { site.ClearPrintControl(doc); });
  if (!taken) return;
  step(74, [&] { page.SetContainsThumbnail(true); });
  step(76, [&] { File(doc).SetHasThumbnails(true); });
  step(78, [&] { site.MarkDirty(doc); });
}

float PageConfidence(zt::docstore::Page& page) {
  const std::string stored = fileModule::GetPropValueFromObjTag(page, "ZTConf");
  if (!stored.empty()) {
    const auto value = OCR::ParseConfidence(stored);
    if (!value) zt::Raise(zt::errnum::kTypeMismatch, "Type mismatch");
    return *value;
  }
  const std::string chars = fileModule::GetPropValueFromObjTag(page, "OCRChars");
  const std::string illegible = fileModule::GetPropValueFromObjTag(page, "OCRIllegible");
  const std::string suspect = fileModule::GetPropValueFromObjTag(page, "OCRSuspect");
  if (chars.empty() || illegible.empty() || suspect.empty()) return -1.0f;
  auto count = [](const std::string& text) {
    int32_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
      zt::Raise(zt::errnum::kTypeMismatch, "Type mismatch");
    return value;
  };
  const float c = OCR::GetConfidenceLevel(count(chars), count(illegible), count(suspect));
  // Kept for the next look; a figure worked out changes nothing to save.
  fileModule::SetPropValueInObjTag(page, "ZTConf", OCR::FormatConfidence(c));
  return c;
}

int32_t ShownConfidence(float confidence) {
  if (!(confidence >= 0.0f)) return 100;  // also not a number
  const double c = std::min(static_cast<double>(confidence), 2.0e9);
  return static_cast<int32_t>(std::nearbyint(c));  // halves to even
}

void MarkLowConfidencePages(int16_t doc) { MarkLowConfidencePages(doc, View(doc)); }

void MarkLowConfidencePages(int16_t doc, zt::thumbnails::Miniara& view) {
  const int32_t count = Pages(doc).Count();
  const int32_t threshold = app::Settings.MyConfidenceValue;
  for (int32_t p = 1; p <= count; ++p) {
    // A page whose figures are not numbers is reported and handed no
    // confidence; the pages after it are still marked.
    zt::Guard("MarkLowConfidencePages", [&] {
      const float c = PageConfidence(*Pages(doc).Item(p));
      const int32_t shown = ShownConfidence(c);
      if ((c >= 0.0f ? c : 100.0f) < static_cast<float>(threshold)) view.MarkLowConfidencePage(p);
      view.SetPageConfidence(p, shown);
    });
  }
}

void ApplyThumbnailSize(int16_t doc, int16_t percent) {
  zt::Guard("ApplyThumbnailSize", [&] {
    if (zt::thumbnails::Miniara* view = Site().Control(doc)) view->SetThumbnailSize(percent);
  });
}

namespace {
int16_t TagOf(int16_t doc) { return doc != 0 ? doc : app::Docs().ActiveDocTag(); }
}  // namespace

void ProgramThumbnails::ShowThumbnails(int16_t doc) { ThumbnailModule::ShowThumbnails(TagOf(doc)); }

void ProgramThumbnails::ApplyThumbnailSize(int16_t doc, int16_t percent) {
  const auto p = static_cast<int16_t>(std::clamp<int32_t>(percent, 0, 1000));
  zt::Guard("ApplyThumbnailSize", [&] { ThumbnailModule::ApplyThumbnailSize(TagOf(doc), p); });
}

}  // namespace ThumbnailModule
