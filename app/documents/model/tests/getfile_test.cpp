// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/getfile.h"

#include "app/core/application.h"

#include <gtest/gtest.h>

#include "app/documents/model/tests/docfixture.h"
#include "platform/forms/dialogscript.h"

namespace {

using doctest::DocTest;

TEST_F(DocTest, TheDialogRemembersTheFolderButNotTheSamples) {
  zt::forms::DialogScript script;
  const std::string samples = dir_ + "/Sample Documents";
  ::mkdir(samples.c_str(), 0700);
  script.AnswerInput(samples + "/welcome.znd");
  EXPECT_EQ(GetFile::FileDialog(GetFile::kOpen, "", 1, "", ""), samples + "/welcome.znd");
  EXPECT_EQ(Docs().DocumentFolder, user_);
  script.AnswerInput(dir_ + "/mine.znd");
  GetFile::FileDialog(GetFile::kOpen, "", 1, "", "");
  EXPECT_EQ(Docs().DocumentFolder, dir_);
  script.AnswerInput(std::nullopt);  // cancelled
  EXPECT_EQ(GetFile::FileDialog(GetFile::kSave, "", 1, "", ""), "");
  EXPECT_EQ(Docs().DocumentFolder, dir_);
  EXPECT_EQ(app::ModalDialogDepth, 0);
}

TEST(GetFileNames, StripExtension) {
  EXPECT_EQ(GetFile::StripExtension("a.b.znd"), "a.b");
  EXPECT_EQ(GetFile::StripExtension("readme"), "readme");
}

}  // namespace
