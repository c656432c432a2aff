// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/textwindowswiring.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/core/programstate.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewports.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textwindow.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"

namespace program {
namespace {

// One document window as the text box operations see it.  Rebound to the
// slot's current window on every look-up, so a closed window is never
// reached through it.
class WindowText final : public TextBoxModule::TextWindow {
 public:
  // Must run before any other method: the rest use the window, which starts as null, mostly
  // without testing it.
  void Bind(frmChildDoc* w) { w_ = w; }

  ATX45Lib::ATX45* TextBox() override { return &w_->Text().TextBox(); }
  ATX45Lib::ATX45* TextBox1() override { return &w_->Text().TextBox1(); }
  ATX45Lib::ATX45* TextBox2() override { return &w_->Text().TextBox2(); }
  std::vector<ATX45Lib::ATX45*> MadeTextBoxes() override { return w_->Text().MadeBoxes(); }
  void SetWriteProtect(int16_t value) override { w_->Text().SetBoxesWriteProtect(value); }
  // A window without a model counts as titled, and the page count and page offset below are 0 for
  // it.
  bool IsUntitled() const override { return w_->Model() && w_->Model()->bIsUntitled(); }
  void SetIsRTFText() override { w_->SetIsRTFText(); }
  void SetIsASCIIText() override { w_->SetIsASCIIText(); }
  int32_t TextPages() const override { return w_->Model() ? w_->Model()->TextPages : 0; }
  void SetTextPages(int32_t pages) override { w_->Text().SetTextPages(pages); }
  int32_t PageOffset() const override { return w_->Model() ? w_->Model()->nPageOffset : 0; }
  // The text box's own left edge in the window.
  int32_t LeftMargin() const override { return w_->Text().TextBox().Left(); }
  int32_t Left() const override { return w_->Left(); }
  int32_t Top() const override { return w_->Top(); }
  bool IsMinimized() const override { return State() == zt::forms::WindowState::Minimized; }
  bool IsMaximized() const override { return State() == zt::forms::WindowState::Maximized; }
  // The box is laid out below the ruler: its place in the window less the
  // ruler is the place the ruler's height is added to.
  int32_t TextBoxTop() const override { return w_->Text().TextBox().Top() - w_->RulerHeight(); }
  // There is no separate flag for the ruler: a height of 0 means that it is hidden.
  bool RulerVisible() const override { return w_->RulerHeight() > 0; }
  int32_t RulerHeight() const override { return w_->RulerHeight(); }
  void SizeDocControls() override { w_->SizeDocControls(); }
  // The pointer code is passed on together with whether it is the hourglass, so the hourglass code
  // arrives as true and that code, and other codes as false and theirs.
  void SetPointerOnAll(int16_t code) override {
    w_->Text().SetPointerOnAll(code == TextBoxModule::kPointerHourglass, code);
  }
  void ResetCloseImage() override {
    w_->imgClose().ZOrder(0);
    w_->imgClose().SetMousePointer(zt::forms::MousePointer::Default);
  }

 private:
  // Asked of the window on each call, so minimising or restoring it shows at once.
  zt::forms::WindowState State() const { return zt::forms::GetWindowState(*w_); }
  frmChildDoc* w_ = nullptr;
};

}  // namespace

// The text operations in windows work by tag: they ask this object for a window, get a WindowText
// bound to it, and do the rest through that adapter. Matters of the main window, such as its
// place, pointer and page box, go to the frame instead.
struct ProgramTextWindows::Impl final : TextBoxModule::TextPorts {
  Impl(app::Documents& t, pageview::FrameControls& f, docwindow::WindowState& s)
      : docs(t), frame(f), state(s), windows(*this) {}

  // Tags are 32-bit here but the table takes 16 bits, so the range is checked before narrowing.
  // Without the check 65537 would narrow to 1 and reach the wrong document. A tag out of range or
  // a slot without a window gives null.
  TextBoxModule::TextWindow* Window(int32_t docTag) override {
    frmChildDoc* w = docTag > 0 && docTag <= INT16_MAX
                         ? docwindow::Window(docs, static_cast<int16_t>(docTag))
                         : nullptr;
    if (!w) return nullptr;
    // The first look-up of a tag makes its entry and later ones reuse it. A map does not move its
    // entries when others are added, so pointers handed out for several documents stay valid side
    // by side. The window behind an entry is renewed only by a look-up, so look the tag up again
    // rather than keep the pointer across a close.
    WindowText& text = bound[docTag];
    text.Bind(w);
    return &text;
  }
  std::vector<int32_t> OpenDocTags() override {
    std::vector<int32_t> tags;
    // Counts up to and including the upper bound and leaves out empty slots, so the tags rise but
    // may have gaps.
    for (int16_t t = 1; t <= docs.UpperBound(); ++t)
      if (docwindow::Window(docs, t)) tags.push_back(t);
    return tags;
  }
  int32_t ActiveDocTag() override { return docs.ActiveDocTag(); }
  // Narrowed without a range check, so the tag must fit in 16 bits.
  void SetCurrentDocTag(int32_t docTag) override {
    state.currentDocumentTag = static_cast<int16_t>(docTag);
  }
  bool IsMouseHourglass() override { return frame.MousePointer() == TextBoxModule::kPointerHourglass; }
  void SetMainPointer(int16_t code) override { frame.SetMousePointer(code); }
  // This and the four measurements after it ask the frame for its place afresh, so a moved or
  // resized main window is seen on the next call.
  int32_t MainLeft() override { return frame.MainPlace().left; }
  int32_t MainTop() override { return frame.MainPlace().top; }
  int32_t ToolbarAreaHeight() override { return frame.MainPlace().toolbarArea; }
  int32_t CaptionAndFrameHeight() override { return frame.MainPlace().captionAndFrame; }
  int32_t BorderAndFrameWidth() override { return frame.MainPlace().borderAndFrame; }
  void SetLastPageCaption(const std::string& caption) override { frame.SetLastPageCaption(caption); }
  // The frame takes finished text, so page and offset are put together into the box's wording
  // first.
  void SetTBPageNumber(int32_t page, int32_t offset) override {
    frame.SetPageBoxText(vocalonModule::PageBoxText(page, offset));
  }
  void MarkConversionListStale() override { fileModule::ForgetTIFFCvtList(docs); }
  // The state holds a number, not a bool; anything other than 0 means yes.
  bool UseWord() override { return app::State.UseWordForConversions != 0; }

  app::Documents& docs;
  pageview::FrameControls& frame;
  docwindow::WindowState& state;
  // Declared before windows, so the map exists when the operations are built and is destroyed
  // after them.
  std::map<int32_t, WindowText> bound;
  TextBoxModule::TextWindows windows;
};

ProgramTextWindows::ProgramTextWindows(app::Documents& docs, pageview::FrameControls& frame,
                                       docwindow::WindowState& windowState)
    : d_(std::make_unique<Impl>(docs, frame, windowState)) {}
// Defined here because deleting Impl needs its full definition, which the header does not have.
ProgramTextWindows::~ProgramTextWindows() = default;

TextBoxModule::TextWindows& ProgramTextWindows::Windows() { return d_->windows; }

}  // namespace program
