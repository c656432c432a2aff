// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONS_DRAWNANNOTATIONS_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONS_DRAWNANNOTATIONS_H

// The kinds that are pure drawings over the page: the rectangle (outline,
// rounded rectangle or ellipse), the highlight (a coloured block combined
// with the page by a raster operation), the fill (a flood fill of the
// page under it), the squiggle (a wavy line along its bottom, screen only)
// and the stamp (a picture).  They take no input and have no window.
//
// Every Draw restores what it changed of the context (the clip) and owns
// whatever it makes.

#include <cstdint>

#include "controls/pageimage/annotations/annotation.h"
#include "controls/pageimage/picture.h"
#include "platform/gdi/bitmap.h"

namespace Docuvant {

// The pen of the rectangle and the squiggle at a scale in percent.
int32_t PenWidthAt(int32_t scalePercent);

// Fills the area of seed's colour (within tolerance) with colour: spans
// spread from the seed row down and up and never turn back towards it.
void FloodFill(zt::gdi::Bitmap& bitmap, zt::gdi::Point seed, int32_t tolerance,
               zt::gdi::Colour colour);

class CRectangleAnnotation : public CSimpleAnnotation {
 public:
  using CSimpleAnnotation::CSimpleAnnotation;
  std::string GetTypeName() const override { return "Rectangle"; }
  HRESULT SetProperty(const std::string& name, const AnnotationValue& value) override;
  HRESULT GetProperty(const std::string& name, AnnotationValue& value) const override;
  void Draw(zt::gdi::DeviceContext& dc, const zt::gdi::Rect& target, int32_t scale,
            bool rendering, ZNDImage::CImage* page, const zt::gdi::Rect& source) override;

 protected:
  HRESULT SaveOwn(Vistrel::CMemoryStream& stream) override;
  bool ReadOwn(Vistrel::CMemoryStream& stream) override;
  void ApplyOwn() override;

 private:
  int32_t rounding_ = 0;
  std::optional<int32_t> pending_;
};

class CHighlightAnnotation : public CSimpleAnnotation {
 public:
  CHighlightAnnotation(CDocuvantCtrl& owner, bool border)
      : CSimpleAnnotation(owner), border_(border) {}
  std::string GetTypeName() const override { return "Highlight"; }
  HRESULT SetProperty(const std::string& name, const AnnotationValue& value) override;
  HRESULT GetProperty(const std::string& name, AnnotationValue& value) const override;
  void Draw(zt::gdi::DeviceContext& dc, const zt::gdi::Rect& target, int32_t scale,
            bool rendering, ZNDImage::CImage* page, const zt::gdi::Rect& source) override;

 protected:
  HRESULT SaveOwn(Vistrel::CMemoryStream& stream) override;
  bool ReadOwn(Vistrel::CMemoryStream& stream) override;
  void ApplyOwn() override;

 private:
  bool border_;
  uint32_t bltOp_ = zt::gdi::kSrcAnd;
  bool pendingBorder_ = false;
  uint32_t pendingOp_ = 0;
};

class CFillAnnotation : public CSimpleAnnotation {
 public:
  using CSimpleAnnotation::CSimpleAnnotation;
  std::string GetTypeName() const override { return "Fill"; }
  HRESULT SetProperty(const std::string& name, const AnnotationValue& value) override;
  HRESULT GetProperty(const std::string& name, AnnotationValue& value) const override;
  void Draw(zt::gdi::DeviceContext& dc, const zt::gdi::Rect& target, int32_t scale,
            bool rendering, ZNDImage::CImage* page, const zt::gdi::Rect& source) override;

 protected:
  HRESULT SaveOwn(Vistrel::CMemoryStream& stream) override;
  bool ReadOwn(Vistrel::CMemoryStream& stream) override;
  void ApplyOwn() override;

 private:
  bool fill_ = false;
  int32_t tolerance_ = 10;
  bool pendingFill_ = false;
  int32_t pendingTolerance_ = 0;
};

class CSquiggleAnnotation : public CSimpleAnnotation {
 public:
  explicit CSquiggleAnnotation(CDocuvantCtrl& owner) : CSimpleAnnotation(owner) {
    foreColor_ = zt::gdi::Rgb(255, 0, 0);
  }
  std::string GetTypeName() const override { return "Squiggle"; }
  void Draw(zt::gdi::DeviceContext& dc, const zt::gdi::Rect& target, int32_t scale,
            bool rendering, ZNDImage::CImage* page, const zt::gdi::Rect& source) override;
};

class CStampAnnotation : public CSimpleAnnotation {
 public:
  using CSimpleAnnotation::CSimpleAnnotation;
  std::string GetTypeName() const override { return "Stamp"; }
  // Takes the picture (none allowed) and repaints in any case.
  void SetPicture(PicturePtr picture);
  const PicturePtr& Picture() const { return picture_; }
  // "Picture": a picture, or a string naming a local image file.
  HRESULT SetProperty(const std::string& name, const AnnotationValue& value) override;
  HRESULT GetProperty(const std::string& name, AnnotationValue& value) const override;
  void Draw(zt::gdi::DeviceContext& dc, const zt::gdi::Rect& target, int32_t scale,
            bool rendering, ZNDImage::CImage* page, const zt::gdi::Rect& source) override;

 protected:
  // The picture as a 32-bit length and the picture's own form; without a
  // picture E_POINTER after the base block.
  HRESULT SaveOwn(Vistrel::CMemoryStream& stream) override;
  bool ReadOwn(Vistrel::CMemoryStream& stream) override;
  void ApplyOwn() override;

 private:
  PicturePtr picture_;
  PicturePtr pending_;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONS_DRAWNANNOTATIONS_H
