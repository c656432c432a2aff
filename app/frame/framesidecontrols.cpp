// Zandrel Tessaly - GPL-3.0-or-later
// The frame's own controls behind mainframe::FrameSide: each call does
// nothing (or answers "none") while no frame is attached.
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/frame/combobars.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frame/hostforms.h"
#include "app/frame/textformatcommands.h"
#include "app/frame/writingcommands.h"
#include "app/frameface/framestate.h"
#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/toolbar.h"

namespace mainframe {
namespace {

// Names the boxes the helpers below can reach, so that the null tests sit in SideComboOf alone. A
// new enumerator needs its own case there; without one the lookup ends in nullptr and the getters
// answer as if no frame were attached.
enum class SideCombo { kReadMode, kReadBy, kWritingFont, kWritingFontSize };

// The reading boxes of combo bar one; the writing boxes of either copy.
zt::forms::ComboBox* SideComboOf(frmMDI* frame, SideCombo which, int copy = 0) {
  // Frame and bars are tested apart, since an attached frame answers nullptr from Combos() until
  // AttachComboBars has been called.
  ComboBars* bars = frame ? frame->Combos() : nullptr;
  if (!bars) return nullptr;
  switch (which) {
    case SideCombo::kReadMode:
      return bars->Bar(0).comboReadMode;
    case SideCombo::kReadBy:
      return bars->Bar(0).comboReadBy;
    case SideCombo::kWritingFont:
      return bars->Bar(copy).comboWritingFont;
    case SideCombo::kWritingFontSize:
      return bars->Bar(copy).comboWritingFontSize;
  }
  return nullptr;
}

// Copies the entries out, so the caller's list does not follow a later rebuild of the box. No box
// and a box without entries give the same empty vector.
std::vector<std::string> SideComboItems(frmMDI* frame, SideCombo which, int copy) {
  std::vector<std::string> items;
  if (const zt::forms::ComboBox* box = SideComboOf(frame, which, copy))
    for (int i = 0; i < box->ListCount(); ++i) items.push_back(box->List(i));
  return items;
}

std::string SideComboText(frmMDI* frame, SideCombo which) {
  zt::forms::ComboBox* box = SideComboOf(frame, which);
  return box ? box->Text() : std::string();
}

// Without a box the answer is 0, which is also the position of the first entry; a caller that must
// tell the two apart has to look at Frame() itself.
int32_t SideComboIndex(frmMDI* frame, SideCombo which) {
  zt::forms::ComboBox* box = SideComboOf(frame, which);
  return box ? box->ListIndex() : 0;
}

void SetSideComboIndex(frmMDI* frame, SideCombo which, int32_t index) {
  if (zt::forms::ComboBox* box = SideComboOf(frame, which)) box->SetListIndex(index);
}

void SetSideWindowState(frmMDI* frame, zt::forms::WindowState state) {
  if (frame) zt::forms::SetWindowState(*frame, state);
}

}  // namespace

void FrameSide::SetStatusText(const std::string& text) {
  if (frmMDI* f = Frame()) f->SetStatusText(text);
}

void FrameSide::ClearStatusText() { SetStatusText(""); }

void FrameSide::PaintStatusText() {
  if (frmMDI* f = Frame()) f->sbrStatusBar.Refresh();
}

void FrameSide::DoNextCommandLineOperation() {
  if (frmMDI* f = Frame()) f->DoNextCommandLineOperation();
}

// Counts nested updates instead of holding a flag: after two begins and one end the depth is still
// 1, so the outer update stays open. Each begin needs its end. No frame is asked for, so the count
// moves even while none is attached.
void FrameSide::ProgramUpdates(bool begin) { app::ComboUpdateDepth += begin ? 1 : -1; }

void FrameSide::SetStatusBarVisible(bool visible) {
  if (frmMDI* f = Frame()) f->sbrStatusBar.SetVisible(visible);
}

void FrameSide::ShowStoredWritingFont() {
  const app::UserSettings& s = app::Settings;
  if (frmMDI* f = Frame()) ShowWritingFont(*f, s.FontName, s.FontSize, s.FontBold, s.FontItalic, s.FontUnderline);
}

void FrameSide::SetToolbarButtonTip(const std::string& key, const std::string& tip) {
  frmMDI* f = Frame();
  if (!f) return;
  // A command can sit on the large and the small copy of a bar, so all four bars are searched by
  // key; a bar without that button answers null and is passed over.
  for (zt::forms::ToolBar* bar : {&f->tlbTB0Large, &f->tlbTB0Small, &f->tlbTB1Large, &f->tlbTB1Small})
    if (zt::forms::ToolButton* b = bar->Button(key)) b->SetToolTipText(tip);
}

std::vector<std::string> FrameSide::WritingFontNames(int copy) {
  return SideComboItems(Frame(), SideCombo::kWritingFont, copy);
}
std::vector<std::string> FrameSide::WritingFontSizes(int copy) {
  return SideComboItems(Frame(), SideCombo::kWritingFontSize, copy);
}

void FrameSide::BuildVoiceCombos(int16_t language) {
  frmMDI* f = Frame();
  if (ComboBars* bars = f ? f->Combos() : nullptr) bars->BuildMDIVoiceCombos(language, true);
}

void FrameSide::ShowTextAlignment(int32_t alignment) {
  if (frmMDI* f = Frame()) SetTextAlignmentUI(*f, alignment);
}

void FrameSide::ShowLineSpacing(int mode) {
  if (frmMDI* f = Frame()) ShowLineSpacingUI(*f, mode);
}

std::string FrameSide::ReadModeText() { return SideComboText(Frame(), SideCombo::kReadMode); }
int32_t FrameSide::ReadModeIndex() { return SideComboIndex(Frame(), SideCombo::kReadMode); }
std::string FrameSide::ReadByText() { return SideComboText(Frame(), SideCombo::kReadBy); }
int32_t FrameSide::ReadByIndex() { return SideComboIndex(Frame(), SideCombo::kReadBy); }
// ReadByIndex answers 0 while no frame is attached, so the unit is then the one that belongs to
// position 0.
int32_t FrameSide::ReadUnit() {
  return StateModule::ComboIndexToReadUnit(static_cast<int16_t>(ReadByIndex()));
}
void FrameSide::SetReadModeIndex(int32_t index) { SetSideComboIndex(Frame(), SideCombo::kReadMode, index); }
void FrameSide::SetReadByIndex(int32_t index) { SetSideComboIndex(Frame(), SideCombo::kReadBy, index); }

bool FrameSide::Minimized() {
  frmMDI* f = Frame();
  return f && zt::forms::GetWindowState(*f) == zt::forms::WindowState::Minimized;
}
void FrameSide::HideFindBar() {
  if (frmMDI* f = Frame()) f->HideFindBar();
}

bool FrameSide::LastPageButtonShowsNumber() {
  ComboBars* bars = Frame() ? Frame()->Combos() : nullptr;
  return bars && bars->LastPageShowsNumber();
}
bool FrameSide::FindBarVisible() {
  frmMDI* f = Frame();
  return f && f->FindBarVisible();
}
void FrameSide::Minimize() { SetSideWindowState(Frame(), zt::forms::WindowState::Minimized); }
void FrameSide::ShowNormal() { SetSideWindowState(Frame(), zt::forms::WindowState::Normal); }
// Tests first, because ShowNormal would also take a maximised window down to its normal size.
void FrameSide::RestoreIfMinimized() {
  if (Minimized()) ShowNormal();
}
void FrameSide::ShowInState(int16_t state) {
  // Lets 1 and 2 through and turns the rest into Normal: -1, which
  // RestoreWindowStateBeforeReadTheWeb leaves behind, and 0 or 3 all show the window normally.
  SetSideWindowState(Frame(), state > 0 && state <= 2 ? static_cast<zt::forms::WindowState>(state)
                                                      : zt::forms::WindowState::Normal);
}
int16_t FrameSide::WindowState() {
  frmMDI* f = Frame();
  return f ? static_cast<int16_t>(zt::forms::GetWindowState(*f)) : 0;
}
// The qualified name is needed: inside the class the bare one finds this method and not the
// namespace's variable.
bool FrameSide::BrowserAddOnMode() { return mainframe::BrowserAddOnMode; }
void FrameSide::SetBrowserAddOnMode(bool on) { mainframe::BrowserAddOnMode = on; }
// The variable is read by frmMDI::OnUnload too: while it holds 2, the frame is saved as maximised
// whatever its state at that moment.
void FrameSide::KeepWindowStateBeforeReadTheWeb(int16_t state) {
  mainframe::WindowStateBeforeReadTheWeb = state;
}
void FrameSide::ScreenTwips(int32_t& width, int32_t& height) {
  width = zt::forms::Runtime::ScreenWidthTwips();
  height = zt::forms::Runtime::ScreenHeightTwips();
}
int FrameSide::CaretBlinkMs() { return zt::forms::Runtime::CaretBlinkMs(); }

namespace {

// The screen less the desktop's panels: its left and top edges, and its
// width and height, which the placing rules take as its right and bottom.
template <class Area>
Area DesktopPanelsLeftOut() {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  zt::forms::Runtime::WorkArea(left, top, right, bottom);
  Area a;
  a.left = left;
  a.top = top;
  // Runtime answers with edges, so the sizes are differences: a top of 450 and a bottom of 16200
  // give a height of 15750.
  a.width = right - left;
  a.height = bottom - top;
  return a;
}

}  // namespace

Spelling::WorkArea FrameSide::ScreenWorkArea() {
  return DesktopPanelsLeftOut<Spelling::WorkArea>();
}
WPModule::WorkArea FrameSide::DesktopWorkArea() {
  return DesktopPanelsLeftOut<WPModule::WorkArea>();
}
WPModule::PredictionFolders FrameSide::Folders() {
  WPModule::PredictionFolders f;
  f.userFolder = app::Paths.UserDataFolder;
  f.commonFilesFolder = app::Paths.CommonFilesFolder;
  // Makes the folder ready for a file name to be appended: "/opt/common" becomes "/opt/common/".
  // An empty folder stays empty, as a lone slash would point at the root of the file system.
  if (!f.commonFilesFolder.empty() && f.commonFilesFolder.back() != '/') f.commonFilesFolder += '/';
  f.tempFolder = app::Paths.TempFolder;
  f.uiLanguage = app::InterfaceLanguageId;
  return f;
}
void FrameSide::LogUserEvent(int16_t code, const std::string& text1, const std::string& text2) {
  UserLog::logUserEventError(code, text1, text2);
}
void FrameSide::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }
void FrameSide::DoEvents() { zt::forms::Runtime::DoEvents(); }
void FrameSide::RestoreWindowStateBeforeReadTheWeb() {
  // The kept state is used before it is reset; afterwards -1 makes a second call show the window
  // normally and stops OnUnload from saving an old maximised state.
  ShowInState(mainframe::WindowStateBeforeReadTheWeb);
  mainframe::WindowStateBeforeReadTheWeb = -1;
}

void FrameSide::RunMenuCommand(app::CommandId id, int16_t tag, bool setFocus) {
  if (frmMDI* f = Frame()) f->Dispatcher().HandleCommand(id, tag, setFocus);
}
void FrameSide::RunBrowserCommand(const std::string& id, int16_t tag) {
  if (frmMDI* f = Frame()) f->Dispatcher().HandleBrowserCommand(id, tag);
}

void FrameSide::ReadTheWeb(const std::string& address) {
  frmMDI* f = Frame();
  // Finds the command's target and calls it directly, since HandleCommand takes no address to pass
  // on. The address travels as the last field of the CommandCall; without a frame or a target
  // nothing runs.
  const app::CommandTarget* run = f ? f->Dispatcher().Find(app::CommandId::mnuReadTheWeb) : nullptr;
  if (run)
    (*run)(app::CommandCall{std::string(app::CommandName(app::CommandId::mnuReadTheWeb)), "", 0, 0,
                            address});
}

void FrameSide::ReadTheWebSessionEnded() {
  frmMDI* f = Frame();
  if (!f || app::ProgramClosing || BrowserAddOnMode()) return;
  // Set before the timer starts: its tick goes to frmMDI::ExitProc, and OnQueryUnload words its
  // question by this flag and clears it. Going through the timer lets this call return before the
  // exit begins.
  app::ReadTheWebSessionEnded = true;
  f->StartShutdownTimer(500);
}

void FrameSide::EnableToolbarToggles(bool enabled) {
  if (frmMDI* f = Frame()) f->EnableToolbarToggles(enabled);
}
void FrameSide::StartScanEndTimer(int32_t intervalMs) {
  if (frmMDI* f = Frame()) f->StartScanEndTimer(intervalMs);
}
void FrameSide::StopScanEndTimer() {
  if (frmMDI* f = Frame()) f->StopScanEndTimer();
}
void FrameSide::StartCaretBlink() {
  frmMDI* f = Frame();
  // The hidden form is made by the frame's first activation, so until then even an attached frame
  // has no caret timer to start.
  if (frmInvisibleControls* hidden = f ? f->InvisibleControls() : nullptr) hidden->StartCaretBlink();
}

}  // namespace mainframe
