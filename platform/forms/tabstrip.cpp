// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/tabstrip.h"

#include <QTabBar>

#include "platform/forms/form_p.h"

namespace zt::forms {
namespace {

// Keeps no tab list or selection of its own: the constructor gives the control a new QTabBar,
// which is what makes the cast here valid, and the methods read and change that bar.
QTabBar* BarOf(const Control& c) { return static_cast<QTabBar*>(c.Internals().widget.data()); }

}  // namespace

TabStrip::TabStrip(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QTabBar, container)) {
  QTabBar* bar = BarOf(*this);
  bar->setExpanding(false);
  // Qt also emits this when the first tab joins an empty bar, so that AddTab fires Click too.
  QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int) { Fire(Click, "Click"); });
}

void TabStrip::AddTab(const std::string& caption) { BarOf(*this)->addTab(QString::fromStdString(caption)); }
int TabStrip::TabCount() const { return BarOf(*this)->count(); }
std::string TabStrip::TabCaption(int index) const { return BarOf(*this)->tabText(index).toStdString(); }
void TabStrip::SetTabCaption(int index, const std::string& caption) {
  BarOf(*this)->setTabText(index, QString::fromStdString(caption));
}
int TabStrip::SelectedIndex() const { return BarOf(*this)->currentIndex(); }
// Choosing the current tab again, or an index out of range, changes nothing and fires no Click.
void TabStrip::SetSelectedIndex(int index) { BarOf(*this)->setCurrentIndex(index); }

}  // namespace zt::forms
