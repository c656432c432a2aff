// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/buttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {
template <typename W>
W* WidgetOf(const Control& c) {
  return static_cast<W*>(c.Internals().widget.data());
}
constexpr const char* kCancelProperty = "ztCancel";

// The button's mouse events, seen before the button takes them (which it
// still does: its Click follows the release).
class ButtonMouse final : public QObject {
 public:
  ButtonMouse(CommandButton& button, QPushButton* widget) : QObject(widget), button_(button) {}
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    const auto* handler = type == QEvent::MouseButtonPress     ? &button_.MouseDown
                          : type == QEvent::MouseMove          ? &button_.MouseMove
                          : type == QEvent::MouseButtonRelease ? &button_.MouseUp
                                                               : nullptr;
    if (!handler || !*handler) return false;
    const auto* m = static_cast<QMouseEvent*>(event);
    const Qt::MouseButtons b = type == QEvent::MouseMove ? m->buttons() : Qt::MouseButtons(m->button());
    const int buttons = (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                        (b & Qt::MiddleButton ? 4 : 0);
    const int shift = ShiftFlagsOf(static_cast<int>(m->modifiers()));
    const QPoint at = m->position().toPoint();
    const int32_t x = PixelsToTwipsX(at.x()), y = PixelsToTwipsY(at.y());
    static constexpr const char* kNames[] = {"MouseDown", "MouseMove", "MouseUp"};
    const char* name = kNames[type == QEvent::MouseButtonPress ? 0 : type == QEvent::MouseMove ? 1 : 2];
    zt::Guard(EventName(button_, name), [&] { (*handler)(buttons, shift, x, y); });
    return false;
  }

 private:
  CommandButton& button_;
};
}  // namespace

CommandButton::CommandButton(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QPushButton, container)) {
  auto* b = WidgetOf<QPushButton>(*this);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, b, [this] { Fire(Click, "Click"); });
  b->installEventFilter(new ButtonMouse(*this, b));
}
std::string CommandButton::Caption() const { return WidgetOf<QPushButton>(*this)->text().toStdString(); }
void CommandButton::SetCaption(const std::string& caption) {
  WidgetOf<QPushButton>(*this)->setText(QString::fromStdString(caption));
}
void CommandButton::SetDefault(bool isDefault) {
  if (isDefault) {
    for (Control* c : Parent().Controls()) {
      if (auto* other = dynamic_cast<CommandButton*>(c); other && other != this) {
        WidgetOf<QPushButton>(*other)->setDefault(false);
      }
    }
  }
  WidgetOf<QPushButton>(*this)->setDefault(isDefault);
}
bool CommandButton::Default() const { return WidgetOf<QPushButton>(*this)->isDefault(); }
void CommandButton::SetCancel(bool isCancel) {
  if (isCancel) {
    for (Control* c : Parent().Controls()) {
      if (c != this && dynamic_cast<CommandButton*>(c)) {
        c->Internals().widget->setProperty(kCancelProperty, false);
      }
    }
  }
  WidgetOf<QPushButton>(*this)->setProperty(kCancelProperty, isCancel);
}
bool CommandButton::Cancel() const {
  return WidgetOf<QPushButton>(*this)->property(kCancelProperty).toBool();
}
void CommandButton::SetValue(bool pressed) {
  if (pressed) Fire(Click, "Click");
}

CheckBox::CheckBox(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QCheckBox, container)) {
  auto* b = WidgetOf<QCheckBox>(*this);
  // toggled comes from the user's change and from SetValue alike.
  QObject::connect(b, &QCheckBox::toggled, b, [this] { Fire(Click, "Click"); });
}
std::string CheckBox::Caption() const { return WidgetOf<QCheckBox>(*this)->text().toStdString(); }
void CheckBox::SetCaption(const std::string& caption) {
  WidgetOf<QCheckBox>(*this)->setText(QString::fromStdString(caption));
}
int CheckBox::Value() const { return WidgetOf<QCheckBox>(*this)->isChecked() ? 1 : 0; }
// Any nonzero value ticks the box, so 2 reads back as 1. Setting the state it already has emits no
// toggled, hence no Click.
void CheckBox::SetValue(int value) { WidgetOf<QCheckBox>(*this)->setChecked(value != 0); }

namespace {
// Option buttons are exclusive among the buttons of one container only,
// not with those of a frame inside it (Qt's own exclusivity reaches into
// child widgets).  One group per container widget, owned by it.
QButtonGroup* GroupOf(QWidget* container) {
  if (!container) return nullptr;
  // A recursive search could return the group of a nested frame and tie its buttons to this
  // container's.
  auto* group = container->findChild<QButtonGroup*>(QStringLiteral("zt-option-group"), Qt::FindDirectChildrenOnly);
  if (!group) {
    group = new QButtonGroup(container);
    group->setObjectName(QStringLiteral("zt-option-group"));
    group->setExclusive(true);
  }
  return group;
}
}  // namespace

OptionButton::OptionButton(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QRadioButton, container)) {
  auto* b = WidgetOf<QRadioButton>(*this);
  // Leaves the group as the only source of exclusion; a button without a group can then also be
  // cleared by SetValue(false).
  b->setAutoExclusive(false);
  if (QButtonGroup* group = GroupOf(b->parentWidget())) group->addButton(b);
  QObject::connect(b, &QRadioButton::toggled, b, [this](bool on) {
    // Moving the selection from A to B toggles both, A with false and B with true; only B fires.
    if (on) Fire(Click, "Click");
  });
}
std::string OptionButton::Caption() const {
  return WidgetOf<QRadioButton>(*this)->text().toStdString();
}
void OptionButton::SetCaption(const std::string& caption) {
  WidgetOf<QRadioButton>(*this)->setText(QString::fromStdString(caption));
}
bool OptionButton::Value() const { return WidgetOf<QRadioButton>(*this)->isChecked(); }
void OptionButton::SetValue(bool value) {
  auto* b = WidgetOf<QRadioButton>(*this);
  if (value || !b->isChecked()) {
    b->setChecked(value);
    return;
  }
  // An exclusive group keeps its checked button: clearing one leaves the
  // group with none, as the program asks.
  QButtonGroup* group = b->group();
  // Exclusivity is lifted just for the clearing, since Qt ignores setChecked(false) on the checked
  // button of an exclusive group. The toggled(false) that follows fires no Click.
  if (group) group->setExclusive(false);
  b->setChecked(false);
  if (group) group->setExclusive(true);
}

Slider::Slider(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QSlider(Qt::Horizontal), container)) {
  auto* s = WidgetOf<QSlider>(*this);
  s->setTickPosition(QSlider::TicksBelow);
  // A range change can fire this too: with the value at 50, SetRange(0, 10) pulls it to 10 and
  // emits valueChanged.
  QObject::connect(s, &QSlider::valueChanged, s, [this] { Fire(Scroll, "Scroll"); });
  // Sent when a held handle is let go, so keyboard steps and SetValue give Scroll without Click.
  QObject::connect(s, &QSlider::sliderReleased, s, [this] { Fire(Click, "Click"); });
}
void Slider::SetRange(int minimum, int maximum) { WidgetOf<QSlider>(*this)->setRange(minimum, maximum); }
void Slider::SetVertical(bool vertical) {
  auto* s = WidgetOf<QSlider>(*this);
  s->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  s->setTickPosition(vertical ? QSlider::TicksRight : QSlider::TicksBelow);
}
int Slider::Value() const { return WidgetOf<QSlider>(*this)->value(); }
void Slider::SetValue(int value) { WidgetOf<QSlider>(*this)->setValue(value); }

ProgressBar::ProgressBar(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QProgressBar, container)) {
  WidgetOf<QProgressBar>(*this)->setTextVisible(false);
  SetPercent(0);
}
void ProgressBar::SetPercent(int percent) {
  auto* bar = WidgetOf<QProgressBar>(*this);
  if (percent < 0) {
    bar->setRange(0, 0);  // Qt's busy bar
    return;
  }
  // The range comes first, to leave a busy state's 0 to 0. QProgressBar ignores values beyond its
  // range, so without the cap 150 would keep the old reading instead of showing 100.
  bar->setRange(0, 100);
  bar->setValue(std::min(percent, 100));
}

}  // namespace zt::forms
