// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_IMAGECONTROL_H
#define APP_PAGEVIEW_IMAGECONTROL_H

// The page image control as the page view calls it: the members of the
// control that the imaging procedures use, on a window's screen and print
// controls and on the hidden scratch controls.  DocuvantImageControl puts
// the real control behind it; tests use a fake.  A member that fails
// throws zt::Error; the imaging procedures report it and go on.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/picture.h"

namespace Docuvant {
class CDocuvantCtrl;
}

namespace pageview {

using AnnotationRef = std::shared_ptr<Docuvant::IAnnotation>;

class ImageControl {
 public:
  virtual ~ImageControl() = default;

  // The control's place in its window, twips.
  virtual int32_t ContainerHeight() = 0;
  virtual void SetContainerHeight(int32_t height) = 0;
  virtual int32_t ContainerWidth() = 0;
  virtual void SetContainerWidth(int32_t width) = 0;
  virtual void SetContainerTop(int32_t top) = 0;
  virtual void SetContainerLeft(int32_t left) = 0;
  virtual bool Visible() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetFocus() = 0;

  virtual void Clear() = 0;
  virtual void SetBackColor(uint32_t rgb) = 0;

  // The loaded picture, image pixels.
  virtual int32_t PictureWidth() = 0;
  virtual int32_t PictureHeight() = 0;
  virtual int16_t PictureOriginalDPI() = 0;
  virtual void SetPictureOriginalDPI(int16_t dpi) = 0;
  virtual int16_t ImageQuality() = 0;
  virtual void SetImageQuality(int16_t quality) = 0;
  virtual int32_t BitsPerPixel() = 0;
  virtual int32_t NumPagesInTIFFFile(const std::string& path) = 0;
  // page counts from 0.
  virtual void SetPictureFromFilePage(const std::string& path, int32_t page) = 0;
  virtual Docuvant::PicturePtr Picture() = 0;
  virtual void SetPicture(const Docuvant::PicturePtr& picture) = 0;
  virtual void SaveToTIFF(const std::string& path) = 0;
  virtual void Rotate(int32_t angle) = 0;

  // The control's own zoom and scroll positions.
  virtual int16_t Zoom() = 0;
  virtual void SetZoom(int16_t zoom) = 0;
  virtual int32_t HorizontalScrollPos() = 0;
  virtual void SetHorizontalScrollPos(int32_t pos) = 0;
  virtual int32_t VerticalScrollPos() = 0;
  virtual void SetVerticalScrollPos(int32_t pos) = 0;
  virtual int32_t MaxXScroll() = 0;
  virtual int32_t MaxYScroll() = 0;

  // 1 when the rectangle went to the clipboard.
  virtual int32_t CopyRectangleToClipboard(int32_t left, int32_t top, int32_t right,
                                           int32_t bottom) = 0;

  virtual AnnotationRef CreateHighlightAnnotation(uint32_t colour, bool hasBorder) = 0;
  virtual AnnotationRef CreateRectangleAnnotation() = 0;
  virtual AnnotationRef CreateLabelAnnotation(bool multiline) = 0;
  virtual AnnotationRef CreateStampAnnotation(const Docuvant::PicturePtr& picture) = 0;
  virtual void DeleteAnnotation(const AnnotationRef& annotation) = 0;

  // A rectangle of the loaded picture painted with a colour (red in the
  // low byte); nothing unless right > left and bottom > top.  The colour
  // of a picture pixel, 0 without a picture.
  virtual void SetBitmapRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) = 0;
  virtual uint32_t GetPixelColor(int32_t x, int32_t y) = 0;
};

// The real control behind the interface; the control is not owned and
// must outlive this object.
std::unique_ptr<ImageControl> MakeDocuvantImageControl(Docuvant::CDocuvantCtrl& control);

}  // namespace pageview

#endif  // APP_PAGEVIEW_IMAGECONTROL_H
