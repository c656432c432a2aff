// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/buttons.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "platform/forms/form_p.h"

namespace zt::forms {
namespace {
template <typename W>
W* WidgetOf(const Control& c) {
  return static_cast<W*>(c.Internals().widget.data());
}
constexpr const char* kCancelProperty = "ztCancel";
}  // namespace

CommandButton::CommandButton(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QPushButton, container)) {
  auto* b = WidgetOf<QPushButton>(*this);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, b, [this] { Fire(Click, "Click"); });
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
void CheckBox::SetValue(int value) { WidgetOf<QCheckBox>(*this)->setChecked(value != 0); }

OptionButton::OptionButton(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QRadioButton, container)) {
  auto* b = WidgetOf<QRadioButton>(*this);
  QObject::connect(b, &QRadioButton::toggled, b, [this](bool on) {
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
void OptionButton::SetValue(bool value) { WidgetOf<QRadioButton>(*this)->setChecked(value); }

Slider::Slider(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QSlider(Qt::Horizontal), container)) {
  auto* s = WidgetOf<QSlider>(*this);
  s->setTickPosition(QSlider::TicksBelow);
  QObject::connect(s, &QSlider::valueChanged, s, [this] { Fire(Scroll, "Scroll"); });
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

}  // namespace zt::forms
