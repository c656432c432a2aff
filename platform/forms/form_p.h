// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_FORM_P_H
#define PLATFORM_FORMS_FORM_P_H

// Private to platform/forms: the window-system side of forms and controls.

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/forms/buttons.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

class QEventLoop;
class QMdiSubWindow;

namespace zt::forms {

struct Control::Impl {
  Form* form = nullptr;
  std::string name;
  QPointer<QWidget> widget;
  std::string tag;
  MousePointer pointer = MousePointer::Default;
  Control* self = nullptr;
};

// Builds a control's Impl around its widget: parents it into the container
// (a frame, else the form), gives it the form's font and watches its focus
// and keys.
std::unique_ptr<Control::Impl> MakeControlImpl(Form& form, std::string name, QWidget* widget,
                                               Control* container);
QWidget* ContainerWidget(Form& form, Control* container);

// "<form>::<control>_<event>()", the name failures are reported under.
std::string EventName(const Control& control, const char* event);

class FormWindow;

struct Form::Impl {
  Form* self = nullptr;
  std::string name;
  FormWindow* window = nullptr;  // owned; deleted with the form
  std::vector<std::unique_ptr<Component>> owned;
  std::vector<Control*> controls;
  // Folded name -> the first control of that name, for controls[0, indexed).
  std::unordered_map<std::string, Control*> byName;
  size_t indexed = 0;
  Font font;
  BorderStyle border = BorderStyle::Sizable;
  bool controlBox = true;
  bool minMax = true;
  bool showInTaskbar = true;
  bool takesFocus = true;
  std::unique_ptr<QObject> keyPasser;  // SetKeysGoTo's filter
  bool showingQuietly = false;  // inside ShowWithoutFocus
  StartUpPosition startUp = StartUpPosition::Manual;
  bool positioned = false;
  bool loaded = false;
  bool modal = false;
  bool topmost = false;
  // Shown modally over a top-most window of the program: on top as well
  // while it is modal, so the other cannot hide it.
  bool modalOverTopmost = false;
  bool unloading = false;
  // Inside Hide: the window takes the keyboard away with it, which moves no
  // focus between its controls.
  bool hiding = false;
  QEventLoop* modalLoop = nullptr;
  // The form that was active when this one was shown modally: active again
  // as this one closes, so the window manager handing it the keyboard back
  // is no new activation.
  Form* activeUnder = nullptr;
  QPointer<QWidget> activeUnderWindow;
  void HandBackActivation();
  Form* owner = nullptr;
  MousePointer pointer = MousePointer::Default;
  MdiForm* mdiParent = nullptr;
  QPointer<QMdiSubWindow> subWindow;
  // The caption of a child made in its MDI parent and not yet shown and
  // laid out there: its sub-window gets it only then (each layout of a
  // sub-window with a title measures and elides that title many times).
  std::optional<QString> heldTitle;
  bool followsMainWindow = false;
  bool hiddenWithMainWindow = false;  // hidden as the main window was minimised
  // What waits for the first paint; painted once the window was exposed.
  std::vector<std::function<void()>> afterPaint;
  bool painted = false;
  QPointer<QObject> paintWatch;  // on the window's QWindow (an MDI child's widget), until painted

  CommandButton* DefaultButton() const;
  CommandButton* CancelButton() const;
  void ApplyWindowFlags();
  void PlaceOnScreen();
  QWidget* TopWidget() const;  // the window, or its MDI frame
  void WatchFirstPaint();
  void RunAfterPaintSoon();
};

// The window behind a form.
class FormWindow : public QDialog {
 public:
  FormWindow(Form& form);
  Form& form;
  QWidget* client = nullptr;  // parent of the controls

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool InactiveMdiChild() const;
  bool ItsChildIsActive() const;
};

// Shift flags (1 Shift, 2 Ctrl, 4 Alt) of a key event.
int ShiftFlagsOf(int qtModifiers);

// Enter presses the form's default button, Esc (27) its cancel button.
void PressDefaultOrCancel(Form& form, int keyCode);

// The form whose Activate ran last.
Form*& LastActivatedForm();
// The forms that follow the main window's minimising (Form::SetFollowsMainWindow).
std::vector<Form*>& MainWindowFollowers();

// Takes in what Qt has queued for widgets just shown or changed, as it
// would before their next paint: their polish, their layout and the
// updates of their show.
void TakeInQueuedLayout();

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_FORM_P_H
