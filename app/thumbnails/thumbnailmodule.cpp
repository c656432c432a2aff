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

// What a call works on: the open-documents table and the site (the one
// handed, else the program's own over the table).
struct Work {
  Work(app::Documents& table, ThumbnailSite* handed) : docs(table), own(table), site(handed ? *handed : own) {}
  // site may refer to this object's own member, so a copy would go on using the site of the object
  // it was copied from. own is declared before site because members are made in that order.
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  app::Documents& docs;
  WindowSite own;
  ThumbnailSite& site;
};

// The window may close while pending messages run, so every step asks
// for its model again.
app::DocModel& Model(Work& w, int16_t doc) {
  // Raise does not return, so the reference is made only from a model that is there.
  app::DocModel* model = w.docs.Doc(doc);
  if (!model) zt::Raise(zt::errnum::kSubscriptOutOfRange, "The document is not open.");
  return *model;
}

// The pages are those of the current section, and the page positions in the loops below count from
// 1 within it.
zt::docstore::PageCollection& Pages(Work& w, int16_t doc) {
  app::DocModel& model = Model(w, doc);
  if (!model.CurrentSection || !model.CurrentSection->Pages())
    zt::Raise(zt::errnum::kSubscriptOutOfRange, "The document has no pages.");
  return *model.CurrentSection->Pages();
}

zt::docstore::Document& File(Work& w, int16_t doc) {
  const auto& file = Model(w, doc).ZNDLFile();
  if (!file) zt::Raise(zt::errnum::kSubscriptOutOfRange, "The window holds no document.");
  return *file;
}

zt::thumbnails::Miniara& View(Work& w, int16_t doc) {
  // For steps that cannot do without a view. Take and ApplyThumbnailSize ask the site themselves,
  // because for them a window without one is no error.
  zt::thumbnails::Miniara* view = w.site.Control(doc);
  if (!view) zt::Raise(zt::errnum::kSubscriptOutOfRange, "The window has no thumbnail view.");
  return *view;
}

int32_t CurrentPageNumber(Work& w, int16_t doc) {
  const auto& page = Model(w, doc).CurrentPage();
  // 0 stands for no current page; Create then has no page to go back to.
  return page ? page->PageNumber() : 0;
}

// Asked by Create to decide whether to go to the page, and again by CreateForPage to decide where
// the picture comes from. Both need the same answer, or the thumbnail would be taken from another
// page's picture.
bool ColourPath(Work& w, int16_t doc, zt::docstore::Page& page) {
  return w.site.PageContainsColorInfo(doc, page) && !app::Settings.LoadColorAsBlackAndWhite;
}

// Stores a page's thumbnail: through the window's view when it has one
// (so a shown view shows it at once), else straight into the page.
void Take(Work& w, int16_t doc, const zt::gdi::Bitmap& picture, zt::docstore::Page& page,
          int32_t lowResColour) {
  if (zt::thumbnails::Miniara* view = w.site.Control(doc)) {
    view->TakeThumbnail(picture, page, lowResColour);
  } else {
    page.ThumbnailStream()->Write(zt::thumbnails::EncodeThumbnail(picture));
  }
}

void FillView(Work& w, int16_t doc, bool& shown) {
  shown = View(w, doc).ShowPages(Pages(w, doc), CurrentPageNumber(w, doc));
}

void CreateForPage(Work& w, int16_t doc, zt::docstore::Page& page);

int16_t Create(Work& w, int16_t doc) {
  zt::ShowNotice(kCreatingMessage, zt::mb::kOk | zt::mb::kInformation);
  w.site.LetMessagesRun();
  // Read after the messages have run, as they may have changed the page.
  const int32_t current = CurrentPageNumber(w, doc);
  bool pageShown = false;
  int16_t made = 0;
  for (int32_t p = 1; p <= Pages(w, doc).Count(); ++p) {
    // The shared pointer keeps the page alive while CreateForPage lets messages run.
    const std::shared_ptr<zt::docstore::Page> page = Pages(w, doc).Item(p);
    // Goes by the page's flag alone. A page flagged without holding a thumbnail is passed over
    // here and comes up when the view is filled.
    if (page->ContainsThumbnail()) continue;
    if (ColourPath(w, doc, *page)) {
      // The page image control must hold the page's colour picture.
      fileModule::GoToPage(w.docs, doc, p);
      pageShown = true;
    }
    if (page->ContainsTextPicture()) {
      CreateForPage(w, doc, *page);
      // Only what was made counts: a page whose picture did not load asks
      // for no second fill.
      if (page->ContainsThumbnail() && made < std::numeric_limits<int16_t>::max()) ++made;
    }
  }
  // Goes back only if a colour page was shown, and only to a number the section still has.
  if (pageShown && current > 0 && current <= Pages(w, doc).Count())
    fileModule::GoToPage(w.docs, doc, current);
  w.site.SetStatusText("");
  return made;
}

// Each step has a guard of its own, so a failure is reported under its number and the later steps
// still run. What they need is kept in colour, taken, path and picture, whose starting values
// stand for "not done".
void CreateForPage(Work& w, int16_t doc, zt::docstore::Page& page) {
  auto step = [&](int n, auto&& body) {
    zt::Guard("CreateThumbnailForPage: step " + std::to_string(n), body);
  };
  ThumbnailSite& site = w.site;
  step(10, [&] {
    site.SetStatusText("Creating thumbnail for page " + std::to_string(page.PageNumber()) + "...");
    site.LetMessagesRun();
  });
  bool colour = false;
  step(20, [&] { colour = ColourPath(w, doc, page); });
  bool taken = false;
  if (colour) {
    step(30, [&] {
      const zt::gdi::Bitmap picture = site.ShownPicture(doc);
      if (picture.IsEmpty()) zt::Raise(zt::errnum::kSubscriptOutOfRange, "No page picture is shown.");
      // 1 tells the view that the colour picture is a low-resolution one; the black-and-white path
      // below hands 0.
      Take(w, doc, picture, page, site.UseHighResColor(doc, page) ? 0 : 1);
      taken = true;
    });
    // A page is never flagged with a thumbnail it did not get.
    if (!taken) return;
    step(32, [&] { page.SetContainsThumbnail(true); });
    step(43, [&] {
      File(w, doc).SetHasThumbnails(true);
      site.MarkDirty(doc);
    });
    return;
  }
  step(40, [&] { site.ClearPrintControl(doc); });
  // Pages are stored as given, never as compressed bitmaps, so the page's
  // picture always comes out as a file.
  std::string path;
  zt::gdi::Bitmap picture;
  // If this fails, path stays empty and the next two steps do nothing.
  step(60, [&] { path = page.CopyTextPictureFromPage(); });
  step(62, [&] {
    if (!path.empty()) picture = site.LoadPrintControl(doc, path);
  });
  // The file was written only for the load, so it goes whether or not the load worked.
  step(64, [&] {
    if (!path.empty()) fileModule::SafeKill(path);
  });
  // A picture that did not load leaves the page unflagged, and Create does not count it.
  if (picture.IsEmpty()) return;
  step(71, [&] {
    Take(w, doc, picture, page, 0);
    taken = true;
  });
  // Comes before the check of taken, so the print control is emptied even when storing the
  // thumbnail failed.
  step(72, [&] { site.ClearPrintControl(doc); });
  if (!taken) return;
  step(74, [&] { page.SetContainsThumbnail(true); });
  step(76, [&] { File(w, doc).SetHasThumbnails(true); });
  step(78, [&] { site.MarkDirty(doc); });
}

void MarkLowConfidence(Work& w, int16_t doc, zt::thumbnails::Miniara& view) {
  const int32_t count = Pages(w, doc).Count();
  const int32_t threshold = app::Settings.MyConfidenceValue;
  for (int32_t p = 1; p <= count; ++p) {
    // A page whose figures are not numbers is reported and handed no
    // confidence; the pages after it are still marked.
    zt::Guard("MarkLowConfidencePages", [&] {
      const float c = PageConfidence(*Pages(w, doc).Item(p));
      const int32_t shown = ShownConfidence(c);
      // The figure is compared before rounding: with a threshold of 95, a page at 94.6 is marked
      // although it is shown as 95. An unknown figure counts as 100.
      if ((c >= 0.0f ? c : 100.0f) < static_cast<float>(threshold)) view.MarkLowConfidencePage(p);
      view.SetPageConfidence(p, shown);
    });
  }
}

}  // namespace

void ShowThumbnails(app::Documents& docs, int16_t doc, ThumbnailSite* site) {
  constexpr const char* kName = "ShowThumbnails";
  Work w(docs, site);
  bool has = false;
  zt::Guard(kName, [&] {
    if (!File(w, doc).HasThumbnails()) Create(w, doc);
  });
  // Asked again because Create may just have set it. It stays false when no page got a thumbnail,
  // and the view is then not filled.
  zt::Guard(kName, [&] { has = File(w, doc).HasThumbnails(); });
  if (has && w.site.Control(doc)) {
    // Starts as true so that a fill that fails with an error does not set off the second round
    // below.
    bool shown = true;
    zt::Guard(kName, [&] { View(w, doc).SetThumbnailSize(w.site.ThumbnailPercent(doc)); });
    zt::Guard(kName, [&] { View(w, doc).SetPageNumberOffset(Model(w, doc).nPageOffset); });
    zt::Guard(kName, [&] { FillView(w, doc, shown); });
    zt::Guard(kName, [&] { MarkLowConfidence(w, doc, View(w, doc)); });
    zt::Guard(kName, [&] {
      // The fill answered false, so some page lacks the thumbnail it claimed. One more round makes
      // it. The view is filled again only if something was made, and there is no third round, so a
      // page that cannot be made does not keep this going.
      if (!shown && Create(w, doc) > 0) {
        FillView(w, doc, shown);
        MarkLowConfidence(w, doc, View(w, doc));
      }
    });
    zt::Guard(kName, [&] { w.site.SizeDocControls(doc); });
  } else if (has) {
    zt::Guard(kName, [&] { View(w, doc); });  // reports the missing view
  }
  // These last two steps run whatever failed before them.
  zt::Guard(kName, [&] { w.site.HideMagnifier(doc); });
  zt::Guard(kName, [&] { w.site.FocusWindow(doc); });
}

int16_t CreateThumbnails(app::Documents& docs, int16_t doc, ThumbnailSite* site) {
  Work w(docs, site);
  // No guard here: a document that is not open, for example, raises an error that reaches the
  // caller.
  return Create(w, doc);
}

// Makes the thumbnail even if the page has one already. A page on the colour path must be the one
// shown in the window, because the picture is taken from there.
void CreateThumbnailForPage(app::Documents& docs, int16_t doc, zt::docstore::Page& page, ThumbnailSite* site) {
  Work w(docs, site);
  CreateForPage(w, doc, page);
}

float PageConfidence(zt::docstore::Page& page) {
  // A stored figure comes first and the counts are not looked at; text that is not a figure raises
  // a type mismatch.
  const std::string stored = fileModule::GetPropValueFromObjTag(page, "ZTConf");
  if (!stored.empty()) {
    const auto value = OCR::ParseConfidence(stored);
    if (!value) zt::Raise(zt::errnum::kTypeMismatch, "Type mismatch");
    return *value;
  }
  const std::string chars = fileModule::GetPropValueFromObjTag(page, "OCRChars");
  const std::string illegible = fileModule::GetPropValueFromObjTag(page, "OCRIllegible");
  const std::string suspect = fileModule::GetPropValueFromObjTag(page, "OCRSuspect");
  // All three counts are needed. Without one the answer is -1, for unknown, and nothing is stored.
  if (chars.empty() || illegible.empty() || suspect.empty()) return -1.0f;
  auto count = [](const std::string& text) {
    int32_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits: "12x", " 12" and an overflowing figure all raise.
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
  // Written as a negation because a comparison with NaN is false; a plain test for less than zero
  // would let NaN through to the cast.
  if (!(confidence >= 0.0f)) return 100;  // also not a number
  // The cap lies below the largest int32_t, 2147483647, so the cast cannot overflow.
  const double c = std::min(static_cast<double>(confidence), 2.0e9);
  return static_cast<int32_t>(std::nearbyint(c));  // halves to even
}

void MarkLowConfidencePages(app::Documents& docs, int16_t doc, ThumbnailSite* site) {
  Work w(docs, site);
  MarkLowConfidence(w, doc, View(w, doc));
}

// Works on the view handed in and does not ask the site for one.
void MarkLowConfidencePages(app::Documents& docs, int16_t doc, zt::thumbnails::Miniara& view, ThumbnailSite* site) {
  Work w(docs, site);
  MarkLowConfidence(w, doc, view);
}

void ApplyThumbnailSize(app::Documents& docs, int16_t doc, int16_t percent, ThumbnailSite* site) {
  Work w(docs, site);
  zt::Guard("ApplyThumbnailSize", [&] {
    if (zt::thumbnails::Miniara* view = w.site.Control(doc)) view->SetThumbnailSize(percent);
  });
}

int16_t ProgramThumbnails::TagOf(int16_t doc) { return doc != 0 ? doc : docs_.ActiveDocTag(); }

void ProgramThumbnails::ShowThumbnails(int16_t doc) { ThumbnailModule::ShowThumbnails(docs_, TagOf(doc), site_); }

void ProgramThumbnails::ApplyThumbnailSize(int16_t doc, int16_t percent) {
  // Held to 0 to 1000, so -5 becomes 0 and 5000 becomes 1000; the procedure it calls does not
  // limit the value itself.
  const auto p = static_cast<int16_t>(std::clamp<int32_t>(percent, 0, 1000));
  zt::Guard("ApplyThumbnailSize", [&] { ThumbnailModule::ApplyThumbnailSize(docs_, TagOf(doc), p, site_); });
}

}  // namespace ThumbnailModule
