// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_HEADLESSVIEW_H
#define APP_DOCUMENTS_MODEL_HEADLESSVIEW_H

// A document view without a window: real rich-text boxes (the main box and
// a lower pane) and the page image as the image library reads it.  Used
// where no window is shown (tests, batch runs).

#include <functional>
#include <memory>
#include <string>

#include "app/documents/model/docmodel.h"

namespace app {

class HeadlessDocView : public DocView {
 public:
  HeadlessDocView();
  ~HeadlessDocView() override;

  // Shows the model's picture when told kPicture, at its current page's
  // saved view when it keeps one.
  void DocumentChanged(DocModel& doc, uint32_t what) override;
  void ClearPicture() override;
  void Bind() override {}
  void TextShown() override {}
  ATX45Lib::TextDocument& TextBox() override;
  ATX45Lib::TextDocument* LowerTextBox() override;
  void SetUseLowerTextBox(bool lower) override { lower_ = lower; }
  bool ImageVisible() const override { return pictureShown_; }
  int32_t XScroll() const override { return x_; }
  int32_t YScroll() const override { return y_; }
  // The view as a user leaves it: scrolled to x, y at zoomPercent.
  void SetView(int32_t x, int32_t y, int16_t zoomPercent);

  // What the page image shows: its size in pixels, 0 when none.
  int PictureWidth() const { return width_; }
  int PictureHeight() const { return height_; }
  int16_t ZoomPercent() const override { return static_cast<int16_t>(zoom_); }
  // No window to bring forward.
  void Focus() override {}
  // No window to paint.
  void AfterShown(std::function<void()> call) override { call(); }
  int ShowCount() const { return shows_; }
  // Makes the next pictures fail to show, as a damaged page does.
  int failShows = 0;

 private:
  bool ShowPicture(const std::string& tiffPath, int32_t page, bool firstDisplay,
                   const zt::docstore::Page* shown);
  std::unique_ptr<ATX45Lib::TextDocument> main_, lowerBox_;
  bool lower_ = false;
  bool pictureShown_ = false;
  int width_ = 0, height_ = 0, zoom_ = 100, shows_ = 0;
  int32_t x_ = 0, y_ = 0;
};

}  // namespace app

#endif  // APP_DOCUMENTS_MODEL_HEADLESSVIEW_H
