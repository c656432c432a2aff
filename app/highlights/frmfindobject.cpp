// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/frmfindobject.h"

#include <utility>

#include "platform/core/errors.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"

using namespace zt::forms;

namespace Highlight {

// Runs the Find Object window: the chosen kind goes to the search, and the window then moves out
// of the way of what was found. The search runs inside the Find click and lets events through at
// each step, so Cancel and closing can arrive while it is under way. They only set
// searchStopState_, which StopRequested turns into a question: 0 is no request, 1 is a request not
// yet asked about, 2 is a confirmed stop. Positions are in twips, and the window switches between
// an upper and a lower place.
DialogPlaces FindDialogPlaces(int32_t screenWidth, int32_t screenHeight, int32_t width,
                              int32_t height) {
  return {1000, screenWidth - (width + 500), screenHeight - (height + 1000)};
}

// The window counts as covering the selection within a margin of 400 above, 200 below, 200 left
// and 2000 right. With top 1000 and height 2325, that is y from 600 to 3525. On a screen 11520
// high, y = 3000 lies in the upper half, so the lower place is returned. No value means the window
// can stay.
std::optional<int32_t> TopOffSelection(int32_t left, int32_t top, int32_t width, int32_t height,
                                       int32_t x, int32_t y, int32_t screenHeight,
                                       const DialogPlaces& places) {
  const bool covers =
      y >= top - 400 && y <= top + height + 200 && x >= left - 200 && x <= left + width + 2000;
  if (!covers) return std::nullopt;
  return y <= screenHeight / 2 ? places.lowerTop : places.upperTop;
}

frmFindObject::frmFindObject(FindTarget& target, FindObjectPorts& services, int16_t& lastKind)
    : Form("frmFindObject"),
      Frame1(Add<Frame>("Frame1")),
      FindButton(Add<CommandButton>("FindButton", &Frame1)),
      CancelButton(Add<CommandButton>("CancelButton", &Frame1)),
      cmdHelp(Add<CommandButton>("cmdHelp", &Frame1)),
      target_(target),
      services_(services),
      lastKind_(lastKind),
      search_(target) {
  SetFollowsMainWindow(true);
  SetCaption("Find Object");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  Resize(4080, 2325);
  const Font font{"MS Sans Serif", 9.75};
  SetFont(font);
  Frame1.SetBorderStyle(0);
  Frame1.Move(0, 0, 4455, 3015);
  static const char* kCaptions[] = {"&Bookmark", "&Note", "&Voice Note", "&Highlight"};
  // The index i doubles as the ObjectKind value, so the captions must keep the order of that enum.
  for (int i = 0; i < 4; ++i) {
    OptionButton& o = Add<OptionButton>("Option1(" + std::to_string(i) + ")", &Frame1);
    o.SetFont(font);
    o.SetCaption(kCaptions[i]);
    o.Move(240, 120 + 360 * i, 3135, 375);
    o.Click = [this, i] {
      // Clicks count only between the end of loading and unloading, so setting the initial option
      // cannot run the handler through this path.
      if (listening_) zt::Guard("frmFindObject:Option1_Click", [&] { Option1_Click(i); });
    };
    Option1[static_cast<std::size_t>(i)] = &o;
  }
  struct B {
    CommandButton& b;
    const char* caption;
    int32_t left;
  };
  for (const B& b : {B{FindButton, "&Find", 120}, B{CancelButton, "&Cancel", 1440},
                     B{cmdHelp, "&Help", 2760}}) {
    b.b.SetFont(font);
    b.b.SetCaption(b.caption);
    b.b.Move(b.left, 1680, 1215, 495);
  }
  FindButton.SetDefault(true);
  CancelButton.SetCancel(true);
  FindButton.Click = [this] { zt::Guard("frmFindObject:FindButton_Click", [&] { FindButton_Click(); }); };
  CancelButton.Click = [this] {
    zt::Guard("frmFindObject:CancelButton_Click", [&] { CancelButton_Click(); });
  };
  cmdHelp.Click = [this] {
    zt::Guard("frmFindObject:cmdHelp_Click", [&] {
      services_.ShowHelpTopic("dboxes/edit_menu/db_find_object");
    });
  };
}

frmFindObject::~frmFindObject() { listening_ = false; }

ObjectKind frmFindObject::Kind() const { return static_cast<ObjectKind>(lastKind_); }

void frmFindObject::OnLoad() {
  zt::Guard("frmFindObject:Form_Load", [&] {
    int16_t kind = lastKind_;
    // A remembered kind outside 0 to 3 would index past the options, so it falls back to
    // bookmarks. The direct Option1_Click call then stores the corrected kind and its message,
    // which Kind and the search rely on.
    if (kind < 0 || kind > 3) kind = 0;
    Option1[static_cast<std::size_t>(kind)]->SetValue(true);
    Option1_Click(kind);
    listening_ = true;
  });
  zt::Guard("frmFindObject:Form_Load", [&] {
    SetTopmost(true);
    SetDialogPlaces();
  });
}

void frmFindObject::SetDialogPlaces() {
  // The places are worked out on every call, but the window is moved only on the first one after a
  // load. For a window of 4080 by 2325 on a screen of 15360 by 11520, the left edge is 15360 -
  // 4580 = 10780 and the lower top 11520 - 3325 = 8195.
  places_ = FindDialogPlaces(Runtime::ScreenWidthTwips(), Runtime::ScreenHeightTwips(), Width(),
                             Height());
  if (placed_) return;
  SetStartUpPosition(StartUpPosition::Manual);
  Move(places_.upperLeft, places_.upperTop);
  placed_ = true;
}

void frmFindObject::DontCoverSelection() {
  zt::Guard("frmFindObject: DontCoverSelection", [&] {
    const bool minimized = GetWindowState(*this) == WindowState::Minimized;
    int32_t x = 0, y = 0;
    // When the selection is not in view nothing changes, and a minimized window stays minimized.
    if (!target_.SelectionOnScreen(x, y)) return;
    const std::optional<int32_t> newTop = TopOffSelection(Left(), Top(), Width(), Height(), x, y,
                                                          Runtime::ScreenHeightTwips(), places_);
    if (minimized) SetWindowState(*this, WindowState::Normal);
    // Only the top changes; the left edge stays where the user may have dragged it.
    if (newTop) Move(Left(), *newTop);
  });
}

void frmFindObject::Option1_Click(int index) {
  lastKind_ = static_cast<int16_t>(index);
  notFoundMessage_ = NotFoundMessage(static_cast<ObjectKind>(index));
}

bool frmFindObject::StopRequested() {
  // Pending events run first, so that a press of Cancel is delivered before the state is looked
  // at.
  target_.LetEventsRun();
  if (searchStopState_ == 1) {
    const bool yes = services_.Tell("Do you want to stop the Find Object operation?", true, *this);
    // Answering No returns to 0, which lets the search go on and a later Cancel ask again.
    searchStopState_ = yes ? 2 : 0;
  }
  return searchStopState_ == 2;
}

void frmFindObject::FindButton_Click() {
  // Events run during the search, so a second Find could otherwise start inside the first.
  if (searchRunning_) return;
  searchStopState_ = 0;
  searchRunning_ = true;
  FindButton.SetEnabled(false);
  // kNoPage stands if the search ends without giving an outcome, and the click then finishes with
  // no message.
  FindObjectSearch::Outcome outcome = FindObjectSearch::Outcome::kNoPage;
  zt::Guard("frmFindObject:FindButton_Click",
            [&] { outcome = search_.Find(Kind(), [this] { return StopRequested(); }); });
  FindButton.SetEnabled(true);
  searchRunning_ = false;
  searchStopState_ = 0;
  if (outcome == FindObjectSearch::Outcome::kNoPage) return;
  DontCoverSelection();
  if (outcome != FindObjectSearch::Outcome::kNotFound) return;
  // The message box comes above the window while it says so.
  SetTopmost(false);
  services_.Tell(notFoundMessage_, false, *this);
  SetTopmost(true);
  zt::Guard("frmFindObject:FindButton_Click", [&] { CancelButton.SetFocus(); });
}

void frmFindObject::CancelButton_Click() {
  // A request already pending or confirmed is enough; further presses are ignored until the state
  // is back at 0.
  if (searchStopState_ != 0) return;
  if (searchRunning_) {
    searchStopState_ = 1;
    return;
  }
  Unload();
}

// Closing during a search is refused, because the search still uses this object further up the
// call stack. It becomes a stop request instead, and the window stays open after the search ends.
void frmFindObject::OnQueryUnload(bool& cancel, int) {
  if (!searchRunning_) return;
  searchStopState_ = 1;
  cancel = true;
}

void frmFindObject::OnUnload() {
  listening_ = false;
  // Lets the next load put the window at its upper place again.
  placed_ = false;
}

}  // namespace Highlight
