// Zandrel Tessaly - GPL-3.0-or-later
// The page image control behind the page view's interface: each member
// is one call of the control; a failing HRESULT becomes zt::Error with the
// control's text.
#include <string>

#include "app/pageview/imagecontrol.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/hresult.h"
#include "platform/core/errors.h"
#include "platform/forms/hostedcontrol.h"

namespace pageview {
namespace {

// Adapts a CDocuvantCtrl to the ImageControl interface, so that the page view can work with
// pictures, zoom, scrolling and annotations without HRESULTs or output parameters. Getters hand
// the control a zeroed local, pass the result through Check and return the local only if Check
// didn't throw. Size, place, visibility and focus belong to the hosting window instead, and go to
// it when there is one. Check must directly follow the call it judges, because the error text
// comes from GetErrorInfo and not from the HRESULT.
void Check(Docuvant::HRESULT hr, const char* member) {
  // An HRESULT is a failure when negative, so success codes other than 0 pass too: S_FALSE, which
  // is 1, returns here.
  if (hr >= 0) return;
  const std::string& text = Docuvant::GetErrorInfo().description;
  // The member's name stands in when the control left no description, so the error still tells
  // which call failed. The HRESULT is kept as the error number.
  throw zt::Error(static_cast<int32_t>(hr), text.empty() ? std::string(member) : text);
}

class DocuvantImageControl : public ImageControl {
 public:
  // Holds the control by reference and doesn't own it, so the control must outlive this object.
  explicit DocuvantImageControl(Docuvant::CDocuvantCtrl& c) : c_(c) {}

  // Without a window (offscreen use) the container's place is kept here.
  int32_t ContainerHeight() override { return Win() ? Win()->Height() : height_; }
  void SetContainerHeight(int32_t h) override {
    // Stored even when a window exists, though the getter prefers the window's own height. Move
    // takes the whole place, so the other three values are read back: a window at 10, 20 and 900
    // wide, set to height 1000, is moved to 10, 20, 900, 1000.
    height_ = h;
    if (Win()) Win()->Move(Win()->Left(), Win()->Top(), Win()->Width(), h);
  }
  int32_t ContainerWidth() override { return Win() ? Win()->Width() : width_; }
  void SetContainerWidth(int32_t w) override {
    width_ = w;
    if (Win()) Win()->Move(Win()->Left(), Win()->Top(), w, Win()->Height());
  }
  // Unlike width and height, top and left are not kept without a window; the call then does
  // nothing.
  void SetContainerTop(int32_t top) override {
    if (Win()) Win()->Move(Win()->Left(), top, Win()->Width(), Win()->Height());
  }
  void SetContainerLeft(int32_t left) override {
    if (Win()) Win()->Move(left, Win()->Top(), Win()->Width(), Win()->Height());
  }
  // Without a window this is the last value set, or true if none was.
  bool Visible() override { return Win() ? Win()->Visible() : visible_; }
  void SetVisible(bool v) override {
    visible_ = v;
    if (Win()) Win()->SetVisible(v);
  }
  void SetFocus() override {
    if (Win()) Win()->SetFocus();
  }
  void Clear() override { Check(c_.Clear(), "Clear"); }
  void SetBackColor(uint32_t rgb) override { Check(c_.put_BackColor(rgb), "BackColor"); }

  int32_t PictureWidth() override {
    int32_t v = 0;
    Check(c_.get_width(v), "width");
    return v;
  }
  int32_t PictureHeight() override {
    int32_t v = 0;
    Check(c_.get_height(v), "height");
    return v;
  }
  int16_t PictureOriginalDPI() override {
    int16_t v = 0;
    Check(c_.get_PictureOriginalDPI(v), "PictureOriginalDPI");
    return v;
  }
  void SetPictureOriginalDPI(int16_t dpi) override {
    Check(c_.put_PictureOriginalDPI(dpi), "PictureOriginalDPI");
  }
  int16_t ImageQuality() override {
    int16_t v = 0;
    Check(c_.get_ImageQuality(v), "ImageQuality");
    return v;
  }
  void SetImageQuality(int16_t q) override { Check(c_.put_ImageQuality(q), "ImageQuality"); }
  int32_t BitsPerPixel() override {
    int32_t v = 0;
    Check(c_.GetImageBitsPerPixel(v), "GetImageBitsPerPixel");
    return v;
  }
  // The path is looked at by itself; the picture now shown plays no part in the arguments.
  int32_t NumPagesInTIFFFile(const std::string& path) override {
    int32_t v = 0;
    Check(c_.NumPagesInTIFFFile(path, v), "NumPagesInTIFFFile");
    return v;
  }
  // The page number is handed on as it is, with no range check here; a page the control refuses
  // comes back as an error from Check.
  void SetPictureFromFilePage(const std::string& path, int32_t page) override {
    Check(c_.SetPictureFromFilePage(path, page), "SetPictureFromFilePage");
  }
  Docuvant::PicturePtr Picture() override {
    Docuvant::PicturePtr p;
    Check(c_.get_Picture(p), "Picture");
    return p;
  }
  void SetPicture(const Docuvant::PicturePtr& p) override { Check(c_.put_Picture(p), "Picture"); }
  void SaveToTIFF(const std::string& path) override { Check(c_.SaveToTIFF(path), "SaveToTIFF"); }
  void Rotate(int32_t angle) override { Check(c_.Rotate(angle), "Rotate"); }

  // The zoom is a 16-bit whole number here, so a caller working with fractional factors has to
  // convert before SetZoom.
  int16_t Zoom() override {
    int16_t v = 0;
    Check(c_.get_Zoom(v), "Zoom");
    return v;
  }
  void SetZoom(int16_t z) override { Check(c_.put_Zoom(z), "Zoom"); }
  int32_t HorizontalScrollPos() override {
    int32_t v = 0;
    Check(c_.get_HorizontalScrollPos(v), "HorizontalScrollPos");
    return v;
  }
  void SetHorizontalScrollPos(int32_t p) override {
    Check(c_.put_HorizontalScrollPos(p), "HorizontalScrollPos");
  }
  int32_t VerticalScrollPos() override {
    int32_t v = 0;
    Check(c_.get_VerticalScrollPos(v), "VerticalScrollPos");
    return v;
  }
  void SetVerticalScrollPos(int32_t p) override {
    Check(c_.put_VerticalScrollPos(p), "VerticalScrollPos");
  }
  int32_t MaxXScroll() override {
    int32_t v = 0;
    Check(c_.get_MaxXScroll(v), "MaxXScroll");
    return v;
  }
  int32_t MaxYScroll() override {
    int32_t v = 0;
    Check(c_.get_MaxYScroll(v), "MaxYScroll");
    return v;
  }
  // Two results come back: the HRESULT, which Check turns into an error, and the control's own
  // value, which is returned for the caller to judge.
  int32_t CopyRectangleToClipboard(int32_t l, int32_t t, int32_t r, int32_t b) override {
    int32_t v = 0;
    Check(c_.CopyRectangleToClipboard(l, t, r, b, v), "CopyRectangleToClipboard");
    return v;
  }

  // The control fills an AnnotationPtr, which converts to the interface's AnnotationRef on return;
  // DeleteAnnotation has to reverse that conversion.
  AnnotationRef CreateHighlightAnnotation(uint32_t colour, bool border) override {
    Docuvant::AnnotationPtr a;
    Check(c_.CreateHighlightAnnotation(colour, border, a), "CreateHighlightAnnotation");
    return a;
  }
  AnnotationRef CreateRectangleAnnotation() override {
    Docuvant::AnnotationPtr a;
    Check(c_.CreateRectangleAnnotation(a), "CreateRectangleAnnotation");
    return a;
  }
  AnnotationRef CreateLabelAnnotation(bool multiline) override {
    Docuvant::AnnotationPtr a;
    Check(c_.CreateLabelAnnotation(multiline, a), "CreateLabelAnnotation");
    return a;
  }
  void SetBitmapRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) override {
    Check(c_.SetBitmapRectangle(left, top, right, bottom, rgb), "SetBitmapRectangle");
  }
  uint32_t GetPixelColor(int32_t x, int32_t y) override {
    int32_t colour = 0;
    Check(c_.GetPixelColor(x, y, colour), "GetPixelColor");
    // The control reports the colour as signed; the cast keeps the bits, so -1 would become
    // 0xFFFFFFFF.
    return static_cast<uint32_t>(colour);
  }
  AnnotationRef CreateStampAnnotation(const Docuvant::PicturePtr& picture) override {
    Docuvant::AnnotationPtr a;
    Check(c_.CreateStampAnnotation(picture, a), "CreateStampAnnotation");
    return a;
  }
  void DeleteAnnotation(const AnnotationRef& annotation) override {
    // The control deletes only its own annotation type, so the reference is cast back at run time.
    // A null reference and an annotation of another kind both give null, and both end in error 5
    // before the control is called.
    auto a = std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(annotation);
    if (!a) throw zt::Error(5, "Deleting unknown annotation.");
    Check(c_.DeleteAnnotation(a), "DeleteAnnotation");
  }

 private:
  // Asked anew at each use and not cached, so a window that the control gains or loses later is
  // taken into account.
  zt::forms::HostedControl* Win() { return c_.Window(); }
  Docuvant::CDocuvantCtrl& c_;
  // Stand in for the window's size while there is none; both are 0 until set.
  int32_t width_ = 0, height_ = 0;
  bool visible_ = true;
};

}  // namespace

// The caller owns the returned adapter but must keep the control alive for as long as the adapter
// is used.
std::unique_ptr<ImageControl> MakeDocuvantImageControl(Docuvant::CDocuvantCtrl& control) {
  return std::make_unique<DocuvantImageControl>(control);
}

}  // namespace pageview
