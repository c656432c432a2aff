// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_MDIFORM_H
#define PLATFORM_FORMS_MDIFORM_H

// The MDI parent: a main window whose client area holds child forms.

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace zt::forms {

enum class Arrange { Cascade = 0, TileHorizontal = 1, TileVertical = 2, ArrangeIcons = 3 };

class MdiForm : public Form {
 public:
  explicit MdiForm(std::string name);
  ~MdiForm() override;
  // The children in the order they were shown; the active one (or null).
  std::vector<Form*> Children() const;
  Form* ActiveChild() const;
  // The caption as the frame's title reads with its children: while the
  // active child is maximised its caption follows in brackets
  // ("Program - [Essay.znd]"), else the frame's own caption.
  std::string CaptionWithChild() const;
  void ArrangeChildren(Arrange how);

  // The program came to the front (one of its windows took the focus from
  // another program's) or left it.
  virtual void OnApplicationActivate() {}
  virtual void OnApplicationDeactivate() {}
  // The hint (tool tip) of one of the program's controls is about to show.
  virtual void OnHintShown(const std::string& text) { (void)text; }

  struct MdiImpl;
  MdiImpl& MdiInternals() const { return *m_; }

 private:
  std::unique_ptr<MdiImpl> m_;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_MDIFORM_H
