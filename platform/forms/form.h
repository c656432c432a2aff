// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_FORM_H
#define PLATFORM_FORMS_FORM_H

// A window of the program.  A form is loaded (its window exists and Load
// has run) by its first Show or by Load; Unload closes it and fires Unload,
// after which it may be loaded again.  Controls are made with Add and live
// as long as the form object.
//
// Show(true) is modal: it returns once the form is hidden or unloaded.  A
// form already shown modally cannot be shown modally again (error 400).
// Closing by the window's close box asks QueryUnload (mode 0), which may
// cancel; Esc presses the cancel button and Enter the default button.
//
// Width and Height are the window's inside (client) size in twips.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/control.h"

namespace zt::forms {

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2 };

// Why a form is asked to unload (QueryUnload).
inline constexpr int kUnloadFromControlMenu = 0;  // close box, window manager
inline constexpr int kUnloadFromCode = 1;

class MdiForm;
class Timer;
struct Outline;

class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const;

  template <typename T, typename... Args>
  T& Add(std::string name, Args&&... args) {
    auto control = std::make_unique<T>(*this, std::move(name), std::forward<Args>(args)...);
    T& ref = *control;
    Keep(std::move(control));
    return ref;
  }

  // Design-time properties (set before the first Show).
  void SetBorderStyle(BorderStyle style);
  void SetControlBox(bool on);
  void SetMinMaxButtons(bool on);
  void SetShowInTaskbar(bool on);
  // A window that never takes the keyboard focus (shown, clicked or
  // dragged): the keys stay with the window that had them.
  void SetTakesFocus(bool on);
  // Keys pressed in this window go on to target as if pressed there (its
  // shortcuts, then its focused control); null: the window keeps them.
  // The target outlives the setting.
  void SetKeysGoTo(Form* target);
  void SetStartUpPosition(StartUpPosition position);
  void SetFont(const Font& font);  // the default font of controls added later
  Font GetFont() const;

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  void Move(int32_t left, int32_t top);
  void Resize(int32_t width, int32_t height);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  void SetMousePointer(MousePointer pointer);
  MousePointer GetMousePointer() const;
  // The window takes the outline's shape (pixels of its inside); an empty
  // outline gives the whole rectangle back.
  void SetWindowShape(const Outline& outline);
  void SetTopmost(bool topmost);
  bool Topmost() const;

  // Loads the form (creating its window and firing Load) unless loaded.
  void Load();
  bool Loaded() const;
  // Shows the form; owner (optional) keeps it above that form.
  void Show(bool modal = false, Form* owner = nullptr);
  // Shows the form modeless without taking the keyboard focus from the
  // window that has it (a window floating beside the one the user types
  // in); Activate gives it the focus when the user asks for it.
  void ShowWithoutFocus();
  void Hide();
  bool Visible() const;
  // A floating window of the program's that goes out of sight while the
  // main window is minimised and comes back with it: a window without an
  // owner is tied to no other by the window system.
  void SetFollowsMainWindow(bool follows);
  // The window the window system gives the keyboard to now.
  bool IsActiveWindow() const;
  bool ShownModally() const;
  // Asks QueryUnload (mode kUnloadFromCode) and unloads; true when unloaded.
  bool Unload();
  // Asks QueryUnload as the close box does; true when the form unloaded.
  bool Close();
  void Refresh();
  // Makes this form the active window and fires Activate when another was.
  void Activate();
  // What a window manager does when it gives the window the keyboard (a
  // dialog over it closed, the user came back from another program); for
  // tests, whose offscreen display has no window manager.
  void SimulateWindowActivation();
  // The owner given to the current Show (null when none).
  Form* Owner() const;
  // Runs call from the event loop once the window's first paint has gone
  // to the screen (soon, when it has already): start-up work the window
  // does not need before it is seen goes here.
  void AfterFirstPaint(std::function<void()> call);

  // Paints now what waits to be painted in the window (and the rest of its
  // top-level window), once the polish and layout Qt has queued are in:
  // what the user waits to see (a page just added) is on the screen before
  // the loop's other work runs.  Nothing waiting, nothing painted.
  void PaintNow();

  // Shows this form as a child window of an MDI parent.
  void ShowAsMdiChild(MdiForm& parent);
  // Makes it that child without showing it, so that its size and place
  // are set before its first show: each change of a shown child's
  // geometry measures its title bar again.  ShowAsMdiChild shows it.
  void MakeMdiChild(MdiForm& parent);
  // Makes the child's sub-window ahead, hidden, without loading the form
  // (a window made while the program is idle, for a later open): the
  // parent shows it only once ShowAsMdiChild loads and shows it.
  void PrepareMdiChild(MdiForm& parent);
  bool IsMdiChild() const;
  // For a child shown in its parent: paints now what the parent has to
  // paint (the child's title bar and edges among it), not the form's own
  // contents, which paint when next asked.  A child whose contents are not
  // ready yet is seen in its place meanwhile.
  void PaintAroundNow();

  // Form events; overridden by the concrete form.
  virtual void OnLoad() {}
  virtual void OnActivate() {}
  virtual void OnQueryUnload(bool& cancel, int unloadMode) { (void)cancel, (void)unloadMode; }
  virtual void OnUnload() {}
  virtual void OnKeyDown(int& keyCode, int shift) { (void)keyCode, (void)shift; }

  // The controls in the order they were added (tab order).
  const std::vector<Control*>& Controls() const;
  Control* FindControl(const std::string& name) const;
  // A timer of the form by its name, matched as FindControl matches.
  Timer* FindTimer(const std::string& name) const;

  struct Impl;
  Impl& Internals() const { return *d_; }

 private:
  void Keep(std::unique_ptr<Component> component);
  std::unique_ptr<Impl> d_;
};

// The modal form the user answers now (the topmost of those shown
// modally); null when none is up.
Form* TopModalForm();

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_FORM_H
