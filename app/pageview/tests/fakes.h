// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_TESTS_FAKES_H
#define APP_PAGEVIEW_TESTS_FAKES_H

// Fakes of the page view's ports: a page image control that models zoom
// and scroll ranges, a document window, the frame's controls and a host
// with a table of windows.  PageViewTest installs them for each test.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/documents/wordlayer/virlayer.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tests/nullpageview.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/convert.h"
#include "platform/testing/notices.h"

namespace pageview::testing {

using Docuvant::HRESULT;
using Docuvant::S_OK;

// Keeps what the setters are given in public fields, which the getters and the tests read back.
// Every method answers S_OK, so a caller's handling of a failed HRESULT is not reached through
// this fake. Both colours start at 0xFFFFFFFF, so one left unset differs from black, which is 0.
struct FakeAnnotation : Docuvant::IAnnotation {
  // The assignment binds tighter than the comma, so the colour is stored first and S_OK is what
  // returns. The other one-line accessors rely on the same order.
  HRESULT put_BackColor(uint32_t c) override { return back = c, S_OK; }
  HRESULT get_BackColor(uint32_t& c) const override { return c = back, S_OK; }
  HRESULT put_ForeColor(uint32_t c) override { return fore = c, S_OK; }
  HRESULT get_ForeColor(uint32_t& c) const override { return c = fore, S_OK; }
  HRESULT put_Text(const std::string& t) override { return text = t, S_OK; }
  HRESULT get_Text(std::string& t) const override { return t = text, S_OK; }
  HRESULT Move(int32_t l, int32_t t, int32_t r, int32_t b) override {
    rect = {l, t, r, b};
    return S_OK;
  }
  // Any nonzero show command counts as shown; 0 hides.
  HRESULT Show(int32_t s) override { return shown = s != 0, S_OK; }
  HRESULT SetFocus() override { return S_OK; }
  HRESULT GetImagePosition(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const override {
    l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    return S_OK;
  }
  // Records boolean values alone: get_if gives null for another alternative, which is dropped
  // although the answer is still S_OK. A missing entry in properties therefore does not prove that
  // the property was not set.
  HRESULT SetProperty(const std::string& name, const Docuvant::AnnotationValue& v) override {
    if (const bool* b = std::get_if<bool>(&v)) properties[name] = *b;
    return S_OK;
  }
  // Filled in by FakeImageControl::Make, so a test can tell which Create call produced the
  // annotation.
  std::string kind;
  uint32_t back = 0xFFFFFFFF, fore = 0xFFFFFFFF;
  std::string text;
  Rect rect;
  bool shown = false;
  std::map<std::string, bool> properties;
};

// Scroll ranges as a control shows them: the zoomed picture in screen
// pixels less the client area, 0 when it fits.
class FakeImageControl : public ImageControl {
 public:
  int32_t ContainerHeight() override { return containerHeight; }
  void SetContainerHeight(int32_t h) override { containerHeight = h; }
  int32_t ContainerWidth() override { return containerWidth; }
  void SetContainerWidth(int32_t w) override { containerWidth = w; }
  void SetContainerTop(int32_t) override {}
  void SetContainerLeft(int32_t) override {}
  bool Visible() override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  void SetFocus() override {}
  // Counted without dropping picture or the sizes, so a cleared control still answers as before.
  void Clear() override { ++clears; }
  void SetBackColor(uint32_t rgb) override { backColor = rgb; }
  int32_t PictureWidth() override { return pictureWidth; }
  int32_t PictureHeight() override { return pictureHeight; }
  int16_t PictureOriginalDPI() override { return dpi; }
  // Counts a write even when the value is unchanged, so a test can check that code left the
  // resolution alone. The value must not be 0 while scroll ranges are computed, as Range divides
  // by it.
  void SetPictureOriginalDPI(int16_t d) override {
    dpi = d;
    ++dpiWrites;
  }
  int16_t ImageQuality() override { return 0; }
  void SetImageQuality(int16_t) override {}
  int32_t BitsPerPixel() override { return bitsPerPixel; }
  int32_t NumPagesInTIFFFile(const std::string&) override { return 1; }
  // Notes the request without opening a file: picture, pictureWidth and pictureHeight keep their
  // values, so a test that needs the loaded page's size sets it itself.
  void SetPictureFromFilePage(const std::string& path, int32_t page) override {
    loadedPath = path;
    loadedPage = page;
  }
  Docuvant::PicturePtr Picture() override { return picture; }
  void SetPicture(const Docuvant::PicturePtr& p) override { picture = p; }
  void SaveToTIFF(const std::string&) override {}
  // Logs the angle and leaves width and height unswapped, so the scroll ranges stay those of the
  // unturned picture.
  void Rotate(int32_t angle) override { rotations.push_back(angle); }
  int16_t Zoom() override { return zoom; }
  void SetZoom(int16_t z) override { zoom = z; }
  int32_t HorizontalScrollPos() override { return hpos; }
  // Stored without clamping to MaxXScroll, as the vertical position is to its own range, so a test
  // sees the exact position the code asked for, even one out of range.
  void SetHorizontalScrollPos(int32_t p) override { hpos = p; }
  int32_t VerticalScrollPos() override { return vpos; }
  void SetVerticalScrollPos(int32_t p) override { vpos = p; }
  // A maxX of 0 or more overrides the computed range, with 0 meaning no scrolling. At -1 the range
  // is worked out on each call, so a change of zoom, resolution or container width shows at once.
  int32_t MaxXScroll() override { return maxX >= 0 ? maxX : Range(pictureWidth, containerWidth); }
  int32_t MaxYScroll() override {
    return maxY >= 0 ? maxY : Range(pictureHeight, containerHeight);
  }
  // The rectangle is logged whatever copyAnswer says, so a test can set another answer and still
  // see what was asked for.
  int32_t CopyRectangleToClipboard(int32_t l, int32_t t, int32_t r, int32_t b) override {
    copied.push_back({l, t, r, b});
    return copyAnswer;
  }
  AnnotationRef CreateHighlightAnnotation(uint32_t, bool) override { return Make("highlight"); }
  AnnotationRef CreateRectangleAnnotation() override { return Make("rectangle"); }
  AnnotationRef CreateLabelAnnotation(bool) override { return Make("label"); }
  AnnotationRef CreateStampAnnotation(const Docuvant::PicturePtr&) override {
    return Make("stamp");
  }
  // The annotation goes on the deleted list but stays in made too, so its fields can still be read
  // after the deletion.
  void DeleteAnnotation(const AnnotationRef& a) override { deleted.push_back(a); }
  // Logs the fill without changing any pixel: GetPixelColor goes on answering the one value in
  // pixel for every point.
  void SetBitmapRectangle(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t rgb) override {
    painted.push_back({{l, t, r, b}, rgb});
  }
  uint32_t GetPixelColor(int32_t, int32_t) override { return pixel; }

  std::vector<std::pair<Rect, uint32_t>> painted;
  uint32_t pixel = 0;
  // In twips, 15 to the screen pixel at 96 dpi, so 9000 gives a client area 600 pixels wide and
  // high.
  int32_t containerWidth = 9000, containerHeight = 9000;  // twips
  bool visible = true;
  std::vector<Rect> copied;
  int clears = 0;
  uint32_t backColor = 0;
  // With the 300 dpi below this is a page of 8.5 by 11 inches, drawn at 816 by 1056 screen pixels
  // at zoom 100.
  int32_t pictureWidth = 2550, pictureHeight = 3300;
  int16_t dpi = 300;
  int dpiWrites = 0;
  int32_t bitsPerPixel = 1;
  std::string loadedPath;
  int32_t loadedPage = -1;
  Docuvant::PicturePtr picture;
  std::vector<int32_t> rotations;
  int16_t zoom = 100;
  int32_t hpos = 0, vpos = 0;
  int32_t maxX = -1, maxY = -1;  // -1: from the sizes
  int32_t copyAnswer = 1;
  std::vector<std::shared_ptr<FakeAnnotation>> made;
  std::vector<AnnotationRef> deleted;

 private:
  // Gives how far the picture overhangs the client area along one axis. With the defaults, 2550
  // pixels at 300 dpi and zoom 100 are 816 on screen; less the 600 of the client, the range is
  // 216. At zoom 50 the width is 408, which fits, so the answer is 0.
  int32_t Range(int32_t size, int32_t container) {
    // Screen pixels at 96 dpi of the picture drawn at the control's zoom.
    const double shown = size * 96.0 * zoom / dpi / 100.0;
    // An inch is 1440 twips and 96 screen pixels, hence 15 twips to the pixel.
    const double client = container / 15.0;
    // The cast drops the fraction: at zoom 101 the default width is 824.16 pixels, and the
    // overhang of 224.16 becomes 224. An exact fit gives 0.
    return shown > client ? static_cast<int32_t>(shown - client) : 0;
  }
  // Shares ownership between made and the caller. The list keeps the concrete type, so a test can
  // read the fields behind the interface pointer, even after the caller has let its reference go.
  AnnotationRef Make(const char* kind) {
    auto a = std::make_shared<FakeAnnotation>();
    a->kind = kind;
    made.push_back(a);
    return a;
  }
};

// A document window whose answers are public fields that a test sets beforehand, while commands
// are counted or logged. NullPageWindow answers whatever is not overridden here. Most commands
// have no side effects on other fields, so a test must set up related state itself.
class FakeWindow : public NullPageWindow {
 public:
  explicit FakeWindow(int16_t tag) : tag_(tag) {}
  // The selected words dragged out, and the window's selection drag ended.
  void DragOutText(const std::string&) override { ++draggedOut; }
  void EndSelectionDrag() override { ++selectionDragsEnded; }
  int draggedOut = 0, selectionDragsEnded = 0;
  int16_t Tag() override { return tag_; }
  WindowViewState View() override { return view; }
  void SetView(const WindowViewState& v) override { view = v; }
  // Refers to a member, so the reference is good only as long as this window stays in the host's
  // table.
  ImageControl& Image() override { return image; }
  bool IsDisplayingText() override { return text; }
  // Counted only: text is not cleared, so IsDisplayingText keeps its answer until a test changes
  // it.
  void SetIsPicture() override { ++setIsPicture; }
  void SizeDocControls() override { ++layouts; }
  bool DisplayingColor() override { return color; }
  void SetDisplayingColor(bool on) override { color = on; }
  bool Displaying150DPIColor() override { return color150; }
  // Beyond this flag, it also decides whether the host's GetTextDimensions halves its result. The
  // image control's size and dpi are not adjusted to match.
  void SetDisplaying150DPIColor(bool on) override { color150 = on; }
  bool FileIsZNDLFile() override { return own; }
  int32_t CurrentPageNumber() override { return page; }
  int32_t SectionPageCount() override { return pages; }
  std::optional<SavedView> PageSavedView() override { return saved; }
  bool PageContainsColorInfo() override { return pageHasColor; }
  bool UseHighResColor() override { return highRes; }
  int32_t PageOffset() override { return offset; }
  int32_t TextPages() override { return textPages; }
  void SetTextPages(int32_t p) override { textPages = p; }
  int32_t TextBoxPageNumber() override { return textBoxPage; }
  std::shared_ptr<zt::ocr::OcrPage> OcrPage() override { return ocr; }
  void HighlightImageSelection(int16_t mode) override { highlightModes.push_back(mode); }
  void RemoveImageSelection() override { ++selectionRemoved; }
  // Leaves r untouched when no rectangle is drawn, so the caller has to look at the result before
  // using it.
  bool DrawnRectangle(Rect& r) override {
    if (drawn) r = *drawn;
    return drawn.has_value();
  }
  void MarkDirty() override { ++dirtyMarks; }
  void ArmRectangleTool(bool on) override { armed = on; }
  void EndColorPick() override { ++colorPicksEnded; }
  std::optional<Rect> drawn;
  // Empty until ArmRectangleTool is called, which tells a tool switched off from one not touched.
  std::optional<bool> armed;
  int colorPicksEnded = 0;
  int dirtyMarks = 0;
  // Looks the note up with count first, since operator[] alone would insert an entry for an
  // unknown note. Such a note answers 0.
  int32_t GetNotePosition(int32_t n) override { return notePositions.count(n) ? notePositions[n] : 0; }
  // Logged apart from the image control's own rotations: turning the page here does not turn the
  // picture.
  void RotatePage(int32_t angle) override { rotated.push_back(angle); }
  void FitToHeightOrWidth(bool byHeight) override { fits.push_back(byHeight); }
  void ZoomDocumentDelta(int32_t step) override { zoomSteps.push_back(step); }
  // Throws before counting, so copies holds only the calls that succeeded, and failEdits lets a
  // test drive the caller's error path.
  void EditCopy() override {
    if (failEdits) throw std::runtime_error("copy failed");
    ++copies;
  }
  int16_t WindowState() override { return state; }
  // Counts the write even when stuckMinimized makes it ineffective. That flag freezes whatever
  // state holds, so a test wanting a minimised window sets state as well.
  void SetWindowState(int16_t s) override {
    ++stateWrites;
    if (!stuckMinimized) state = s;
  }
  int32_t Top() override { return placement.top; }
  // Takes top before left, then sizes rather than edges, unlike the Rect calls. The fields of
  // placement are filled by position, so reordering them would swap values without a compile
  // error.
  void SetPlacement(int32_t top, int32_t left, int32_t width, int32_t height) override {
    placement = {top, left, width, height};
  }
  int32_t RulerHeight() override { return rulerHeight; }
  void SetDocWidth(int32_t w) override { docWidth = w; }

  WindowViewState view;
  FakeImageControl image;
  bool text = false, color = false, color150 = false, own = true, pageHasColor = false,
       highRes = false;
  int32_t page = 1, pages = 10, offset = 0, textPages = 0, textBoxPage = 0;
  std::optional<SavedView> saved;
  std::shared_ptr<zt::ocr::OcrPage> ocr;
  std::vector<int16_t> highlightModes;
  int selectionRemoved = 0, setIsPicture = 0, layouts = 0, copies = 0, stateWrites = 0;
  bool failEdits = false, stuckMinimized = false;
  std::map<int32_t, int32_t> notePositions;
  std::vector<int32_t> rotated, zoomSteps;
  std::vector<bool> fits;
  int16_t state = kWindowNormal;
  struct {
    int32_t top = 0, left = 0, width = 0, height = 0;
  } placement;
  int32_t rulerHeight = 0, docWidth = 0;

 private:
  int16_t tag_;
};

// Remembers what the page view shows in the frame's controls, mostly the latest value, and answers
// reads from the same fields, so code that reads back its own zoom text gets what it wrote.
class FakeFrame : public NullFrameControls {
 public:
  void SetStatusPanel(const std::string& panel, const std::string& text) override {
    panels[panel] = text;
  }
  void EnablePageControls(bool e) override { pageControlsEnabled = e; }
  void SetPageCaptions(const std::string& f, const std::string& l) override {
    firstCaption = f;
    lastCaption = l;
  }
  void SetPageBoxText(const std::string& t) override { pageBox = t; }
  void EnableZoomControls(bool e) override { zoomEnabled = e; }
  // Keeps the last text for ZoomText and the whole sequence in zoomTexts, so a passing wrong value
  // or a repeated write can be seen too.
  void SetZoomText(const std::string& t) override {
    zoomText = t;
    zoomTexts.push_back(t);
  }
  std::string ZoomText() override { return zoomText; }
  void SetZoomList(const std::vector<std::string>& l) override { zoomList = l; }
  void ShowNavigator(bool s) override { navigator = s; }
  Rect ShrinkPicture() override { return shrink; }
  // Stores left, top, width and height in a Rect, so viewRect.right holds the width and
  // viewRect.bottom the height, not edges.
  void MoveViewRect(int32_t l, int32_t t, int32_t w, int32_t h) override { viewRect = {l, t, w, h}; }
  int32_t ClientHeight() override { return clientHeight; }
  int32_t ClientWidth() override { return clientWidth; }
  int16_t MousePointer() override { return pointer; }
  void SetMousePointer(int16_t p) override { pointer = p; }
  void SetNavigatorPicture(const zt::gdi::Bitmap& p, int32_t w, int32_t h) override {
    navigatorPicture = p;
    navigatorSize = {w, h};
    // Catches the mouse pointer as it stands during the call, because code may put it back before
    // the test can look. It is -1 until a picture has been set.
    pointerWhilePainting = pointer;
  }
  void EnableNavigator(bool on) override { navigatorEnabled = on; }
  zt::gdi::Bitmap navigatorPicture;
  std::pair<int32_t, int32_t> navigatorSize;
  bool navigatorEnabled = false;
  int16_t pointerWhilePainting = -1;

  std::map<std::string, std::string> panels;
  bool pageControlsEnabled = false, zoomEnabled = true, navigator = false;
  std::string firstCaption, lastCaption, pageBox, zoomText;
  std::vector<std::string> zoomList;
  // Every zoom the boxes showed, in order.
  std::vector<std::string> zoomTexts;
  Rect shrink{100, 200, 1900, 2600};
  Rect viewRect;
  int32_t clientHeight = 9000, clientWidth = 12000;
  int16_t pointer = 0;
};

// Owns the windows by tag and stands in for the rest of the program: notifications are counted or
// logged, questions are answered from fields, and word queries go to the recognised page or the
// word layer.
class FakePageViewPorts : public NullPageViewPorts {
 public:
  // Null for a tag that was not added, which lets tests cover a window no longer open.
  PageWindow* Window(int16_t tag) override {
    auto it = windows.find(tag);
    return it == windows.end() ? nullptr : it->second.get();
  }
  int16_t ActiveDocTag() override { return active; }
  int16_t UpperBound() override { return bound; }
  // Kept apart from active, as is the focused tag: neither call changes what ActiveDocTag answers.
  void SetCurrentDocTag(int16_t tag) override { current = tag; }
  void FocusWindow(int16_t tag) override { focused = tag; }
  ScreenMetrics Metrics() override { return metrics; }
  ImageControl* BackgroundImageControl() override { return &background; }
  bool IsReading() override { return reading; }
  // Does not clear reading, so IsReading still answers true afterwards unless the test resets it.
  void StopReading() override { ++readingStops; }
  void SpeakButtonName(const std::string& t) override { spoken.push_back(t); }
  // Hits just at the exact point in footnoteAt, with no tolerance. A test sets footnoteNumber as
  // well, since its default of -1 reads as no anchor even at that point.
  int32_t FootnoteAnchorAtXY(int16_t, int32_t x, int32_t y) override {
    return footnoteAt.first == x && footnoteAt.second == y ? footnoteNumber : -1;
  }
  int32_t SoundAtXY(int16_t, int32_t x, int32_t y) override {
    return soundAt.first == x && soundAt.second == y ? 1 : -1;
  }
  int32_t VirGetNumWords(int16_t, const std::shared_ptr<zt::ocr::OcrPage>& p) override {
    return p ? p->WordCount() : 0;
  }
  int32_t VirGetIndexOfWord(int16_t, const std::shared_ptr<zt::ocr::OcrPage>& p,
                            const std::shared_ptr<zt::ocr::Word>& w) override {
    return p->GetIndexOfWord(w);
  }
  // Drops the sign, so -7 and 7 both give 7.
  int32_t WordNumberToVirIndex(int32_t n, int16_t) override { return n < 0 ? -n : n; }
  // Expects a page and a word number that exists on it, as neither is checked. The rectangle is in
  // the page's own units, not halved for the 150-dpi picture.
  Rect VirGetWordRect(int16_t, const std::shared_ptr<zt::ocr::OcrPage>& p, int32_t n) override {
    const zt::ocr::OcrRect& r = p->GetWordN(n)->Rect();
    return {r.left, r.top, r.right, r.bottom};
  }
  // The keyboard's moves read the word layer itself.
  WordPlace VirGetWordPlace(int16_t tag, const std::shared_ptr<zt::ocr::OcrPage>& p, int32_t n) override {
    OCR::WordLayer& layer = Layer();
    const VirWord w = layer.VirGetWordN(tag, p, n);
    const VirRect line = layer.VirGetLineRectOfWord(w);
    // Left and right are the word's own while top and bottom are its line's, so words of one line
    // share the same vertical extent whatever their heights.
    return {w.Left, w.Right, line.Top, line.Bottom, layer.VirGetWordContainerLeft(tag, w)};
  }
  // The bounding rectangle of the window's recognised regions, halved
  // for the 150-dpi colour picture.
  TextDimensions GetTextDimensions(int16_t tag) override {
    PageWindow* w = tag >= 1 ? Window(tag) : nullptr;
    const std::shared_ptr<zt::ocr::OcrPage> page = w ? w->OcrPage() : nullptr;
    // Without a region the loop would leave the starting extremes in place, so an empty result is
    // returned before they can get out.
    if (!page || page->Regions().Count() < 1) return {};
    // Each edge starts at the far extreme, so the first region replaces all four and later ones
    // can only widen the box.
    int32_t top = INT32_MAX, left = INT32_MAX, bottom = INT32_MIN, right = INT32_MIN;
    for (const auto& region : page->Regions()) {
      const zt::ocr::OcrRect& r = region->Rect();
      top = std::min(top, r.top);
      left = std::min(left, r.left);
      bottom = std::max(bottom, r.bottom);
      right = std::max(right, r.right);
    }
    const bool half = w->Displaying150DPIColor();
    // Halves round to the even neighbour: 101 gives 50.5 and so 50, 103 gives 51.5 and so 52. The
    // result is narrowed to 16 bits, so a test page's edges must stay within 32767 after any
    // halving.
    auto scale = [&](int32_t v) { return static_cast<int16_t>(half ? zt::vb::RoundHalfEven(v / 2.0) : v); };
    // The order here is top, left, bottom, right, not the left-first order of Rect.
    return {scale(top), scale(left), scale(bottom), scale(right)};
  }
  int32_t QueuedFilePageCount(int16_t) override { return queuedPages; }
  void UpdateEditCommands(int16_t) override { ++editUpdates; }
  void CheckTool(app::CommandId id, bool on) override { tools[id] = on; }
  // The cast holds because the table contains FakeWindow objects alone. The tag must be in it, as
  // the pointer is not checked, and the page number is not stopped at the last page.
  void GoToNextPage(int16_t tag) override {
    auto* w = static_cast<FakeWindow*>(Window(tag));
    ++w->page;
    ++pageTurns;
  }
  void GoToPreviousPage(int16_t tag) override {
    auto* w = static_cast<FakeWindow*>(Window(tag));
    --w->page;
    ++pageTurns;
  }
  void ShowThumbnails(int16_t) override { ++thumbnailBuilds; }
  void ApplyThumbnailSize(int16_t, int16_t percent) override { thumbnailPercent = percent; }
  // Files the value under group/name, a later save replacing an earlier one. The pending writes
  // are ignored, so the setting is visible at once.
  void SaveSetting(const std::string& g, const std::string& n, const std::string& v,
                   PrefFileModule::PendingWrites*) override {
    settings[g + "/" + n] = v;
  }
  void DoEvents() override { ++eventPasses; }
  // Logs the colour before answering. confirmPick starts false, so a test that leaves it alone
  // takes the refused path.
  bool ConfirmColorPick(uint32_t colour) override {
    confirmedColours.push_back(colour);
    return confirmPick;
  }
  bool SaveShownPictureToPage(PageWindow&) override { return ++pictureSaves, true; }
  bool StoreFilledColourPage(PageWindow&, const Rect& r, uint32_t colour) override {
    colourPageFills.push_back({r, colour});
    return true;
  }
  std::vector<std::pair<Rect, uint32_t>> colourPageFills;
  void ReRecognizeCurrentPage(int16_t) override { ++reRecognitions; }
  void CancelRectangleAdjustments() override { ++adjustmentsDropped; }
  int adjustmentsDropped = 0;
  bool confirmPick = false;
  std::vector<uint32_t> confirmedColours;
  int pictureSaves = 0, reRecognitions = 0;

  // A window in slot tag, made active when it is the first.
  FakeWindow& Add(int16_t tag) {
    // Adding a tag a second time destroys its former window, and references to that one must not
    // be used afterwards.
    windows[tag] = std::make_unique<FakeWindow>(tag);
    // 0 stands for no active window, so tags given to Add should start at 1, as GetTextDimensions
    // also expects.
    if (active == 0) active = tag;
    // The highest tag added, not a count: tags 1 and 4 give 4, and the slots between answer null.
    if (tag > bound) bound = tag;
    return *windows[tag];
  }

  // Held by pointer, so the reference Add returns stays good while other windows are added.
  std::map<int16_t, std::unique_ptr<FakeWindow>> windows;
  int16_t active = 0, bound = 0, current = 0, focused = 0;
  ScreenMetrics metrics;
  FakeImageControl background;
  bool reading = false;
  int readingStops = 0, editUpdates = 0, pageTurns = 0, thumbnailBuilds = 0, eventPasses = 0;
  int16_t thumbnailPercent = 0;
  int32_t queuedPages = -1;
  std::vector<std::string> spoken;
  std::pair<int32_t, int32_t> footnoteAt{-99, -99}, soundAt{-99, -99};
  int32_t footnoteNumber = -1;
  std::map<app::CommandId, bool> tools;
  std::map<std::string, std::string> settings;
};

// A recognised page of lines of words from the rectangles given.
std::shared_ptr<zt::ocr::OcrPage> MakePage(const std::vector<zt::ocr::RegionData>& regions);
// One region of lines at the heights given, each of words of equal width
// with gaps: line i's words at left + k * (width + gap).
zt::ocr::RegionData MakeRegion(int32_t left, int32_t top, int32_t lines, int32_t wordsPerLine,
                               int32_t lineHeight = 40, int32_t lineGap = 20,
                               int32_t wordWidth = 100, int32_t wordGap = 20);

// GoogleTest builds a new fixture object for each test, so counters, logs and windows start afresh
// every time.
class PageViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  FakePageViewPorts host;
  FakeFrame frame;
  docwindow::WindowState windows;
  // Built from the three members above, which must stay declared before it: members are
  // constructed in order of declaration and destroyed in reverse, so the site goes before what it
  // was given.
  PageViewSite site{host, frame, windows};
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
};

}  // namespace pageview::testing

#endif  // APP_PAGEVIEW_TESTS_FAKES_H
