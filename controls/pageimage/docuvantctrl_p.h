// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_DOCUVANTCTRL_P_H
#define CONTROLS_PAGEIMAGE_DOCUVANTCTRL_P_H

// Private to the page image control: its state and the operations its
// parts (drawing, reading, content, input, page files, rendering) share.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/controlerrors.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/image.h"
#include "controls/pageimage/masterslave.h"
#include "controls/pageimage/wordinfo.h"
#include "platform/core/eventloop.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/geometry.h"

namespace zt {
class WorkerThread;
}

namespace Docuvant {

namespace gdi = zt::gdi;

class CVBDataObject;

// Cleared while an asynchronous write or render runs; whatever changes the
// page waits for it, up to kGuardWaitMs of the process clock.
class WorkerGuard {
 public:
  void Reset();
  void Set();
  bool IsSet() const;
  // True once set; false when the time ran out.
  bool Wait(int64_t timeoutMs) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool set_ = true;
};

inline constexpr int64_t kGuardWaitMs = 60000;

// What WriteToVistrelPage must store; shared with a write's worker, which
// clears each part's flag once it is written.
struct ChangeFlags {
  std::atomic<bool> image{false};
  std::atomic<bool> text{false};
  std::atomic<bool> annotations{false};
};

struct AnnotationInfo {
  AnnotationPtr annotation;
  std::unique_ptr<CAnnotationHost> host;
  bool frameShown = false;
  bool border = false;
  bool draggable = false;
  bool sizable = false;
};

// The render under way on this thread: its context and resolution.
struct RenderTarget {
  const void* control = nullptr;
  zt::gdi::DeviceContext* dc = nullptr;
  int dpi = 0;
};
RenderTarget& ThisThreadRenderTarget();

class SlavePart;

struct CDocuvantCtrl::Impl final : public zt::forms::HostedControlHandler,
                                   public IMasterContent,
                                   public std::enable_shared_from_this<Impl> {
  explicit Impl(CDocuvantCtrl& self);
  ~Impl() override;

  CDocuvantCtrl& self;
  // What makes the annotation kinds this control hosts; null: none.
  std::shared_ptr<IAnnotationFactory> kinds;
  zt::EventLoop* loop = nullptr;  // the control's thread
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  // Hosting.
  zt::forms::HostedControl* window = nullptr;
  bool userMode = false;
  int32_t extentX = 0, extentY = 0;
  struct Connection {
    uint32_t cookie;
    std::shared_ptr<DocuvantEvents> sink;
  };
  std::vector<Connection> connections;
  uint32_t nextCookie = 1;

  // Stock properties.
  uint32_t backColor = 0xFFFFFF;
  uint32_t foreColor = 0;
  int32_t mousePointer = 0;
  PicturePtr mouseIcon;

  // The page.
  std::shared_ptr<WorkerGuard> guard = std::make_shared<WorkerGuard>();
  std::shared_ptr<ChangeFlags> changes = std::make_shared<ChangeFlags>();
  ZNDImage::ImageRef image;
  bool twoColour = false;
  int16_t zoom = 100;
  int16_t imageQuality = 1;
  int16_t pictureDpi = 300;
  int32_t textDpi = 300;
  int32_t borderStyle = 1;
  std::string textLayer;
  std::unique_ptr<CParsedTextResults> words;
  std::string readingText;

  // The zoomed view cache and the page rectangle it covers.  A paint
  // composes in a bitmap that every control of the window thread shares
  // (pageview.cpp), kept between paints of one size.
  ZNDImage::ImageRef cache;
  gdi::Rect cacheCovers;
  zt::forms::ScrollRange hRange, vRange;

  // Reading.
  int32_t highlighted = -1;
  bool cursorAfterStop = true;
  std::string sentenceColorText, wordColorText, cursorColorText;
  uint32_t sentenceColor = 0, wordColor = 0, cursorColor = 0;
  int16_t cursorWidth = 1;
  int32_t cursorPos = -1;
  zt::TimerId blinkTimer = 0;
  bool blinkPhase = false;
  int32_t cursorStyle = 1;
  std::shared_ptr<vocalon::CRefereedVoice> voice;
  struct SpeechSinks;
  std::shared_ptr<SpeechSinks> speechSinks;

  // Annotations.
  std::vector<AnnotationInfo> annotations;
  CAnnotationBase* keyboardAnnotation = nullptr;
  CAnnotationBase* captureAnnotation = nullptr;
  int moveCandidate = -1;
  int sizeCandidate = -1;
  int draggedIndex = -1;
  // While CreateAnnotation makes one the control does not hold yet.
  bool creatingAnnotation = false;
  bool skipCursor = false;
  bool skipButtonUp = false;
  std::vector<CAnnotationBase*> hiddenForScroll;
  std::shared_ptr<CVBDataObject> dragData;
  int dropAnnotation = -1;

  // Moving and sizing an annotation (dragging.cpp).  The mouse of a drag
  // is tracked here: the keyboard moves it, and it is kept inside the
  // client area (the pointer itself is moved where the display allows).
  bool moving = false;
  bool sizing = false;
  bool resized = false;
  gdi::Rect dragStart;
  gdi::Point grabOffset;
  gdi::Point dragMouse;
  int autoScrollKind = 0;  // 2 while moving, 3 while sizing
  zt::TimerId autoScrollTimer = 0;
  int64_t lastAutoScroll = 0;

  // Master and slave.
  bool isMaster = false;
  bool isSlave = false;
  std::shared_ptr<CDocumentMaster> master;
  std::shared_ptr<SlavePart> slave;

  // The running asynchronous job.
  std::unique_ptr<zt::WorkerThread> worker;

  // ---- shared operations
  void RequireUserMode() const;
  // Waits for the worker guard or fails (kBusy).
  void WaitForGuard() const;
  template <class F>
  void Fire(F&& f) {
    const std::vector<Connection> now = connections;  // a sink may unadvise
    for (const auto& c : now) f(*c.sink);
  }
  bool HasWords() const { return words && words->GetWordCount() > 0; }
  bool IsWord(int32_t n) const {
    return words && words->GetWordCount() > 0 && n >= words->GetFirstWord() &&
           n <= words->GetLastWord();
  }
  void NewEmptyWordLayer();
  void DiscardWordLayer();

  // Coordinates and drawing (pageview.cpp).
  double RenderDpi() const;
  double PictureScale() const;
  double TextScale() const;
  gdi::Rect ClientRect() const;
  gdi::Rect ToClient(const gdi::Rect& r, double scale) const;
  gdi::Rect PictureToClient(const gdi::Rect& r) const { return ToClient(r, PictureScale()); }
  gdi::Rect TextToClient(const gdi::Rect& r) const { return ToClient(r, TextScale()); }
  gdi::Point ClientToSource(gdi::Point p, double scale) const;
  gdi::Rect ClientToPicture(const gdi::Rect& r) const;
  zt::gdi::Size PictureSizeToScreen(int w, int h) const;
  gdi::Rect PageRect() const;
  void DropCache();
  void EnsureCache(const gdi::Rect& visible, const gdi::Rect& page);
  void DrawPage(zt::gdi::DeviceContext& dc);
  std::vector<gdi::Rect> SentenceLineBoxes(int32_t sentence) const;
  std::vector<gdi::Rect> CursorRects() const;
  void InvalidateCursorArea();
  void InvalidateWordArea(int32_t word);
  void InvalidateSentenceArea(int32_t sentence);
  void Invalidate(const gdi::Rect* r = nullptr, bool erase = false);
  void RecomputeScrollBars();
  // The scroll ranges for the picture at this zoom; true when one changed.
  bool PlaceScrollBars();
  void OnScrollRequest(zt::forms::ScrollBarKind bar, int code, int position);
  void ScrollWordIntoView(int32_t word);
  void ScrollAnnotationIntoView(int index);
  void ApplyZoomLayout(bool zoomChanged);
  int32_t ScrollPos(zt::forms::ScrollBarKind bar) const;
  void SetScrollPosition(zt::forms::ScrollBarKind bar, int32_t pos);

  // Reading (reading.cpp).
  void SetCursor(int32_t word);
  void BlinkTick();
  void SetHighlight(int32_t word);
  void OnAudioStart();
  void OnAudioStop();
  void DetachVoice();

  // Content (pagecontent.cpp).
  void ApplyTextLayer(const std::string& rtf);
  // soleHolder: the caller holds the only reference to image and changes
  // it no more, so a 1-bit page may keep its bits without a copy.
  void SetPageImage(ZNDImage::CImage* image, bool soleHolder = false);
  // The grey picture of a page's bits, made as SetPageImage makes it from
  // a 1-bit page (a kept page's), shown as that page.
  void SetShownBilevel(ZNDImage::CImage* gray);
  ZNDImage::CImage* ImageForExport() const;  // a new reference
  void TellSlaves();

  // Annotations (annotations.cpp).
  int FindAnnotation(const CAnnotationBase* a) const;
  int WindowlessAnnotationAt(gdi::Point client) const;
  int AnnotationOfFocusWindow() const;
  gdi::Rect AnnotationClientRect(const AnnotationInfo& info) const;
  AnnotationPtr CreateAnnotation(AnnotationKind kind, const AnnotationCreateArgs& args);
  void DeleteAnnotationAt(int index);
  void DeleteAllAnnotations();
  void EndKeyboardAnnotation();
  void HideAnnotationsForScroll();
  void ShowAnnotationsAfterScroll();
  void TellAnnotationsViewMoved();
  void DrawAnnotations(zt::gdi::DeviceContext& dc, gdi::Point origin);
  int BorderCode(const AnnotationInfo& info, gdi::Point client) const;

  // Dragging (dragging.cpp).
  bool Dragging() const { return (moving || sizing) && draggedIndex >= 0; }
  void ResetDragState();
  void BeginDrag(int index, gdi::Point client);
  void MoveStep(gdi::Point client);
  void SizeStep(gdi::Point client);
  void AutoScrollCheck(bool size);
  void AutoScrollTick(int kind);
  void StopAutoScroll();
  void EndDrag();
  bool DragKey(int key, int shift);
  gdi::Point ClampToClient(gdi::Point p) const;

  // Input (input.cpp).
  bool RouteInputToAnnotation(const AnnotationInput& input);
  void OnLeftDown(const zt::forms::MouseInput& in);
  void OnLeftUp(const zt::forms::MouseInput& in);
  void OnMouseMove(const zt::forms::MouseInput& in);
  void OnLeftDoubleClick(const zt::forms::MouseInput& in);
  void OnRightDown(const zt::forms::MouseInput& in);
  void OnRightUp(const zt::forms::MouseInput& in);
  // A press that reached the page: the cursor to the word under it, the
  // press events with button, and a click on each annotation under it.
  void PressOnPage(const zt::forms::MouseInput& in, int16_t button);
  void UpdateCursorShape();
  int32_t WordAtClient(gdi::Point client) const;
  gdi::Point ClientToImagePoint(gdi::Point client) const;

  // Master and slave (docuvantctrl.cpp).
  void RefreshFromMaster(CMasterDataObject& data);
  void DetachFromMaster();
  std::string MasterPlainText() override;
  std::string MasterRtfText() override;
  std::string MasterParsedText() override;
  ZNDImage::CImage* MasterPictureCopy() override;
  void MasterMoveCursor(int32_t word) override;

  // Page files and renders (pagefilestorage.cpp, rendering.cpp).
  void WriteParts(Vistrel::CVistrelPage& page);
  void FinishJob();
  void RenderInto(zt::gdi::DeviceContext& dc, const gdi::Rect& target);
  void RenderViaMemory(zt::gdi::DeviceContext& dc, const gdi::Rect& target,
                       const std::string& printerName);

  // The window's messages.
  void OnDestroy() override;
  void OnPaint(zt::gdi::DeviceContext& dc) override;
  void OnSize(int clientWidth, int clientHeight) override;
  void OnMouse(const zt::forms::MouseInput& input) override;
  void OnWheel(int delta, const zt::forms::MouseInput& at) override;
  bool OnKeyDown(int keyCode, int shift) override;
  bool OnKeyUp(int keyCode, int shift) override;
  bool OnChar(uint32_t codePoint) override;
  bool OnTranslateAccelerator(int keyCode, int shift) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnScroll(zt::forms::ScrollBarKind bar, int code, int position) override;
  int OnDragEnter(const zt::forms::DragInput& input) override;
  int OnDragOver(const zt::forms::DragInput& input) override;
  void OnDragLeave() override;
  int OnDrop(const zt::forms::DragInput& input) override;
  int DragEnterImpl(const std::shared_ptr<const zt::forms::DragData>& data, int keyState,
                    gdi::Point client, int effect);
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_DOCUVANTCTRL_P_H
