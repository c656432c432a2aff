// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_TESTS_NULLBARTOOLS_H
#define APP_FRAMEFACE_TESTS_NULLBARTOOLS_H

// A command bar that takes every change and shows none; a test's fake
// overrides what it records.

#include "app/frameface/bartools.h"

namespace app::testing {

class NullBarTools : public BarTools {
 public:
  void EnableTool(CommandId, bool) override {}
  void ShowTool(CommandId, bool) override {}
  void CheckTool(CommandId, bool) override {}
  void CheckToolbarButton(int16_t, bool) override {}
  void EnableAddedTool(std::string_view, bool) override {}
  void ShowAddedTool(std::string_view, bool) override {}
  void CheckAddedTool(std::string_view, bool) override {}
  void AddMenuTool(const std::string&, const std::string&, const std::string&) override {}
  void RemoveMenuTool(const std::string&, const std::string&) override {}
  void AddListEntry(const std::string&, const std::string&, const std::string&) override {}
  void RemoveListEntry(const std::string&) override {}
  void ShowBarTool(CommandId, bool) override {}
  void EnableBarTool(std::string_view, bool) override {}
};

}  // namespace app::testing

#endif  // APP_FRAMEFACE_TESTS_NULLBARTOOLS_H
