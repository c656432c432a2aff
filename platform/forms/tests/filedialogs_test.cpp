// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/filedialogs.h"

#include <gtest/gtest.h>

#include "platform/forms/dialogscript.h"

namespace zt::forms {
namespace {

TEST(FileDialogs, FiltersReadBothLetterCasesAndEveryFile) {
  const auto f = ParseFilter("Image Files (*.TIF; *.BMP)|*.tif;*.bmp|All Files (*.*)|*.*|");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].description, "Image Files (*.TIF; *.BMP)");
  EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.tif", "*.TIF", "*.bmp", "*.BMP"}));
  EXPECT_EQ(f[1].patterns, std::vector<std::string>{"*"});
  EXPECT_TRUE(ParseFilter("").empty());
}

TEST(FileDialogs, AScriptAnswersWithoutAWindow) {
  DialogScript script;
  script.AnswerInput(std::string("/tmp/chosen.znd"));
  script.AnswerInput(std::nullopt);
  FileDialogRequest r;
  r.filter = "ZNDL File (*.ZND)|*.znd|";
  EXPECT_EQ(ShowFileDialog(r), std::optional<std::string>("/tmp/chosen.znd"));
  EXPECT_EQ(ShowFileDialog(r), std::nullopt);
}

}  // namespace
}  // namespace zt::forms
