// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/headlessview.h"

#include "controls/pageimage/image/imagecreate.h"
#include "outside/docstore/page.h"
#include "outside/richtext/textdocument.h"

namespace app {

// Stands in for a window by keeping the state a document view would show: picture size, scroll,
// zoom and which text box is in use. A picture notice reaches DocumentChanged, which has
// ShowPicture read the page and tells the model if that fails.
HeadlessDocView::HeadlessDocView()
    : main_(std::make_unique<ATX45Lib::TextDocument>()),
      lowerBox_(std::make_unique<ATX45Lib::TextDocument>()) {}

HeadlessDocView::~HeadlessDocView() = default;

bool HeadlessDocView::ShowPicture(const std::string& tiffPath, int32_t page, bool firstDisplay,
                                  const zt::docstore::Page* shown) {
  // Counted before any failure, so ShowCount gives attempts, not successes.
  ++shows_;
  // With failShows at 2, the next two calls fail and the third reads its file. A failed call
  // leaves the earlier picture's size and visibility in place.
  if (failShows > 0) {
    --failShows;
    return false;
  }
  std::string error;
  ZNDImage::CIplImage* image = nullptr;
  try {
    // Pages count from 1 here and from 0 in the image library, so page 1 is asked for as 0.
    image = ZNDImage::CreateImageFromFileName(tiffPath.c_str(), 1,
                                              static_cast<uint32_t>(page - 1), &error);
  } catch (const std::exception&) {
    return false;  // an unreadable file is the answer false
  }
  if (!image) return false;
  // The size is copied out before Release, as the view keeps no hold on the image.
  width_ = image->GetWidth();
  height_ = image->GetHeight();
  image->Release();
  pictureShown_ = true;
  // A saved zoom above 0 brings its own scroll position; without one, a first display resets the
  // zoom to 100 and a later page keeps the current zoom.
  if (shown && shown->Zoom() > 0) {
    SetView(shown->XCoordinate(), shown->YCoordinate(), shown->Zoom());
  } else if (firstDisplay) {
    zoom_ = 100;
  }
  return true;
}

void HeadlessDocView::DocumentChanged(DocModel& doc, uint32_t what) {
  if (!(what & docchange::kPicture)) return;
  const Picture& p = doc.Picture();
  if (!ShowPicture(p.path, p.page, p.firstDisplay, doc.CurrentPage().get()))
    doc.PictureNotShown(nullptr);
}

void HeadlessDocView::ClearPicture() {
  pictureShown_ = false;
  width_ = height_ = 0;
}

ATX45Lib::TextDocument& HeadlessDocView::TextBox() { return lower_ ? *lowerBox_ : *main_; }

ATX45Lib::TextDocument* HeadlessDocView::LowerTextBox() { return lowerBox_.get(); }

void HeadlessDocView::SetView(int32_t x, int32_t y, int16_t zoomPercent) {
  x_ = x;
  y_ = y;
  zoom_ = zoomPercent;
}

}  // namespace app
