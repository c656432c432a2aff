// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_DOCUVANTCTRL_H
#define CONTROLS_PAGEIMAGE_DOCUVANTCTRL_H

// The page image control: one page as it looks on paper, a page image with
// an invisible layer of recognised words.  It draws the page at any zoom
// with the reading cursor and the word and sentence highlight, reads the
// page aloud through a refereed voice, hosts the page's annotations, moves
// pages to and from page-file pages, mirrors a master control as its
// slave, and renders the page into any device context (printers included).
//
//   CDocuvantCtrl page(kinds);               // on the UI thread
//   page.SetUserMode(true);                  // the host runs, not designs
//   page.CreateControlWindow(form, "ImageControl");
//   page.Advise(sink);
//   page.SetPictureFromFile("page.tif");
//   page.SetOCRRTF(rtf);                     // the words and their boxes
//   page.SetReadingReferee(voice->Referee(vocalon::VOCALONPR_Reading));
//   page.Read();                             // the highlight follows
//
// Members answer HRESULT codes.  A member that fails with a text of the
// control sets the error information (hresult.h) and answers
// DISP_E_EXCEPTION.  Members, events and timers run on the thread that made
// the control; asynchronous writes and renders run on a worker of their
// own, and every member that changes the page first waits for them
// (bounded: a worker that never ends makes the member fail with a text).
//
// Units: page image pixels at PictureOriginalDPI; word boxes at OCRDPI;
// the window's client pixels.  Colours are 0x00BBGGRR.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/docuvantevents.h"
#include "controls/pageimage/hresult.h"
#include "controls/pageimage/picture.h"

namespace ZNDImage {
class CImage;
}
namespace Vistrel {
class CVistrelPage;
class CMemoryStream;
}
namespace vocalon {
class CRefereedVoice;
}
namespace zt::forms {
class Form;
class Control;
class HostedControl;
}
namespace zt::gdi {
class DeviceContext;
}

namespace Docuvant {

class CWordCollection;
class CDocumentMaster;
class CParsedTextResults;
class IOcrPage;

// HitType answers.
inline constexpr int32_t kHitNothing = 0;
inline constexpr int32_t kHitWord = 1;
// DragAnnotation's system commands.
inline constexpr int32_t kScMove = 0xF010;
inline constexpr int32_t kScSize = 0xF000;

class CDocuvantCtrl {
 public:
  // kinds makes the annotations the control hosts, creates and loads from
  // page files; null: none (the create members fail with their text, a
  // page's annotations are left out with a report).
  explicit CDocuvantCtrl(std::shared_ptr<IAnnotationFactory> kinds);
  ~CDocuvantCtrl();
  CDocuvantCtrl(const CDocuvantCtrl&) = delete;
  CDocuvantCtrl& operator=(const CDocuvantCtrl&) = delete;

  // ---- hosting
  // The host's ambient user mode: members marked run time only fail while
  // it is off (it starts off, as when the host cannot be asked).
  void SetUserMode(bool running);
  // Makes the control's window on the form (its in-place activation).
  void CreateControlWindow(zt::forms::Form& form, const std::string& name,
                           zt::forms::Control* container = nullptr);
  // The control's window (hWnd); null before CreateControlWindow and
  // after the window went.
  zt::forms::HostedControl* Window() const;
  // Connection of an event sink: a cookie for Unadvise.
  uint32_t Advise(std::shared_ptr<DocuvantEvents> sink);
  void Unadvise(uint32_t cookie);
  // The container's extent of the control (raw values, stored as they are).
  void SetExtent(int32_t cx, int32_t cy);
  // The persisted properties, in their fixed order.
  HRESULT Save(Vistrel::CMemoryStream& stream) const;
  HRESULT Load(Vistrel::CMemoryStream& stream);

  // ---- stock properties
  HRESULT get_BackColor(uint32_t& colour) const;
  HRESULT put_BackColor(uint32_t colour);
  HRESULT get_ForeColor(uint32_t& colour) const;
  HRESULT put_ForeColor(uint32_t colour);
  HRESULT get_BorderStyle(int32_t& style) const;
  HRESULT put_BorderStyle(int32_t style);
  HRESULT get_Picture(PicturePtr& picture) const;
  // The same picture scaled down to fit longestSide (CPicture::FromImage).
  HRESULT GetScaledPicture(int32_t longestSide, PicturePtr& picture) const;
  HRESULT put_Picture(const PicturePtr& picture);
  HRESULT get_MousePointer(int32_t& pointer) const;
  HRESULT put_MousePointer(int32_t pointer);
  HRESULT get_MouseIcon(PicturePtr& icon) const;
  HRESULT put_MouseIcon(const PicturePtr& icon);

  // ---- drawing, zoom and scrolling
  HRESULT get_HighlightSentenceBackground(std::string& colour) const;
  HRESULT put_HighlightSentenceBackground(const std::string& colour);
  HRESULT get_HighlightWordBackground(std::string& colour) const;
  HRESULT put_HighlightWordBackground(const std::string& colour);
  HRESULT get_CursorColor(std::string& colour) const;
  HRESULT put_CursorColor(const std::string& colour);
  HRESULT get_CursorWidth(int16_t& width) const;
  HRESULT put_CursorWidth(int16_t width);
  HRESULT get_CursorStyle(int32_t& style) const;
  HRESULT put_CursorStyle(int32_t style);
  HRESULT get_Zoom(int16_t& percent) const;
  HRESULT put_Zoom(int16_t percent);
  HRESULT get_ImageQuality(int16_t& quality) const;
  HRESULT put_ImageQuality(int16_t quality);
  HRESULT get_HorizontalScrollPos(int32_t& pos) const;
  HRESULT put_HorizontalScrollPos(int32_t pos);
  HRESULT get_VerticalScrollPos(int32_t& pos) const;
  HRESULT put_VerticalScrollPos(int32_t pos);
  HRESULT get_MaxXScroll(int32_t& max) const;
  HRESULT get_MaxYScroll(int32_t& max) const;
  HRESULT get_PictureOriginalDPI(int16_t& dpi) const;
  HRESULT put_PictureOriginalDPI(int16_t dpi);

  // ---- reading
  HRESULT SetReadingReferee(std::shared_ptr<vocalon::CRefereedVoice> referee);
  HRESULT Read();
  HRESULT ReadFromCursor();
  HRESULT ShutUp();
  HRESULT get_CursorPos(int32_t& word) const;
  HRESULT put_CursorPos(int32_t word);

  // ---- page content
  HRESULT LoadOCRPage(const IOcrPage* page, bool useOCRImage);
  HRESULT SetOCRRTF(const std::string& rtf);
  HRESULT Clear();
  HRESULT SetPictureFromZNDImage(ZNDImage::CImage* image);
  HRESULT SetPictureFromFile(const std::string& fileName);
  HRESULT SetPictureFromFilePage(const std::string& fileName, int32_t page);
  HRESULT NumPagesInTIFFFile(const std::string& fileName, int32_t& pages);
  HRESULT Rotate(int32_t angle);
  HRESULT SaveToTIFF(const std::string& fileName);
  HRESULT GetImageRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            PicturePtr& picture);
  HRESULT CopyRectangleToClipboard(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int32_t& result);
  HRESULT GetImageBitsPerPixel(int32_t& bitsPerPixel) const;
  HRESULT SetBitmapRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             uint32_t rgbColour);
  HRESULT GetPixelColor(int32_t x, int32_t y, int32_t& colour) const;
  HRESULT get_width(int32_t& width) const;
  HRESULT get_height(int32_t& height) const;
  HRESULT get_HasImage(int32_t& has) const;
  HRESULT get_IsModified(int32_t& modified) const;
  HRESULT get_OCRDPI(int16_t& dpi) const;
  HRESULT put_OCRDPI(int16_t dpi);
  HRESULT get_Words(std::shared_ptr<CWordCollection>& words) const;

  // ---- page files
  HRESULT WriteToVistrelPage(Vistrel::CVistrelPage* page);
  HRESULT WriteToVistrelPageAsync(Vistrel::CVistrelPage* page);
  HRESULT LoadFromVistrelPage(Vistrel::CVistrelPage* page);

  // ---- input
  HRESULT HitType(int32_t x, int32_t y, int32_t& hitType) const;

  // ---- annotations
  HRESULT CreateEditAnnotation(bool multiline, AnnotationPtr& annotation);
  HRESULT CreateRectangleAnnotation(AnnotationPtr& annotation);
  HRESULT CreateStampAnnotation(const PicturePtr& picture, AnnotationPtr& annotation);
  HRESULT CreateHighlightAnnotation(uint32_t colour, bool hasBorder, AnnotationPtr& annotation);
  HRESULT CreateFillAnnotation(AnnotationPtr& annotation);
  HRESULT CreateSquiggleAnnotation(AnnotationPtr& annotation);
  HRESULT CreateTextAnnotation(bool multiline, bool noEdit, AnnotationPtr& annotation);
  HRESULT CreateLabelAnnotation(bool multiline, AnnotationPtr& annotation);
  HRESULT DeleteAnnotation(const AnnotationPtr& annotation);
  HRESULT DeleteAnnotations();
  HRESULT get_ActiveAnnotation(AnnotationPtr& annotation) const;
  HRESULT put_ActiveAnnotation(const AnnotationPtr& annotation);
  HRESULT DragAnnotation(const AnnotationPtr& annotation, int32_t sysCommand);
  // What the annotations call.
  void MoveAnnotation(CAnnotationBase& annotation, int32_t left, int32_t top, int32_t right,
                      int32_t bottom);
  void ShowAnnotation(CAnnotationBase& annotation, int32_t show);
  void SetAnnotationFrame(CAnnotationBase& annotation, bool frameShown, bool border,
                          bool draggable, bool sizable);
  void AnnotationGotFocus(CAnnotationBase& annotation);
  void AnnotationLostFocus(CAnnotationBase& annotation);
  void FireAnnotationEvent(CAnnotationBase& annotation, const std::string& name,
                           const AnnotationEventArg& argument);
  void SetAnnotationCapture(CAnnotationBase& annotation);
  void ReleaseAnnotationCapture();
  void MarkAnnotationsChanged();
  // A windowed annotation was pressed: AnnotationClicked fires.
  void FireAnnotationClicked(CAnnotationBase& annotation);
  // A press on a windowed annotation's edge starts a move (or a size by
  // its right edge) that the control's own drag carries on from that
  // client point until the button comes up.
  void BeginAnnotationDrag(CAnnotationBase& annotation, bool size, zt::gdi::Point client);
  // Repaints an image rectangle (without erasing).
  void InvalidateImageRect(const zt::gdi::Rect& imageRect);
  // True while the control lives; annotations hold it weakly.
  std::weak_ptr<const bool> LifeToken() const;
  // The picture scale in percent, and an image rectangle in client pixels.
  int32_t PictureScalePercent() const;
  zt::gdi::Rect ImageToClient(const zt::gdi::Rect& imageRect) const;
  std::size_t AnnotationCount() const;

  // ---- master and slave
  HRESULT SetMaster(CDocuvantCtrl* master);
  CDocumentMaster& DocumentMaster();

  // ---- rendering
  HRESULT Render(zt::gdi::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
                 int32_t bottom);
  HRESULT RenderAsync(zt::gdi::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
                      int32_t bottom);
  HRESULT RenderViaMemDC(zt::gdi::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
                         int32_t bottom);
  HRESULT RenderViaMemDCAsync(zt::gdi::DeviceContext& dc, int32_t left, int32_t top,
                              int32_t right, int32_t bottom);
  HRESULT RenderViaMemDCEx(zt::gdi::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, const std::string& printerName);
  HRESULT RenderViaMemDCAsyncEx(zt::gdi::DeviceContext& dc, int32_t left, int32_t top,
                                int32_t right, int32_t bottom, const std::string& printerName);
  HRESULT get_UseMemDCForRendering(const std::string& printerName, int32_t& value) const;
  HRESULT put_UseMemDCForRendering(const std::string& printerName, int32_t value);
  HRESULT get_UseMemDCOnlyForAnnotatedImages(const std::string& printerName,
                                             int32_t& value) const;
  HRESULT put_UseMemDCOnlyForAnnotatedImages(const std::string& printerName, int32_t value);
  HRESULT get_MemDCColorDepth(const std::string& printerName, int16_t& value) const;
  HRESULT put_MemDCColorDepth(const std::string& printerName, int16_t value);
  HRESULT GetViewAsPicture(PicturePtr& picture);

  // The word layer (for the host's own hit tests and for tests).
  const CParsedTextResults& WordLayer() const;
  // The page image, without a new reference (null without one).
  ZNDImage::CImage* PageImage() const;
  // The highlighted word (-1 none).
  int32_t HighlightedWord() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> d_;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_DOCUVANTCTRL_H
