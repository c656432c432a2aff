// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_TESTS_NULLCOMMANDBAR_H
#define APP_CORE_TESTS_NULLCOMMANDBAR_H

// A command bar for tests that has no menus and takes every change
// without keeping it; a test's fake derives from it and records what the
// test is about.

#include <string>

#include "app/core/programstate.h"

namespace core_test {

class NullCommandBar : public app::CommandBarPorts {
 public:
  bool MenuHasTools(const std::string&) override { return false; }
  void AddMenuTool(const std::string&, const std::string&, const std::string&, int) override {}
  void SetCaption(const std::string&, const std::string&) override {}
  void ShowTool(const std::string&, bool) override {}
  void EnableTool(const std::string&, bool) override {}
  void CheckTool(const std::string&, bool) override {}
};

}  // namespace core_test

#endif  // APP_CORE_TESTS_NULLCOMMANDBAR_H
