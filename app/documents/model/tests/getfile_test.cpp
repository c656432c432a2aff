// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/getfile.h"

#include "app/core/application.h"

#include <gtest/gtest.h>

#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/docfixture.h"
#include "platform/forms/dialogscript.h"

namespace {

using doctest::DocTest;

// The steps share one document table, so each folder check depends on the picks before it.
TEST_F(DocTest, TheDialogRemembersTheFolderButNotTheSamples) {
  zt::forms::DialogScript script;
  const std::string samples = dir_ + "/Sample Documents";
  ::mkdir(samples.c_str(), 0700);
  script.AnswerInput(samples + "/welcome.znd");
  EXPECT_EQ(GetFile::FileDialog(Docs(), GetFile::kOpen, "", 1, "", ""), samples + "/welcome.znd");
  // The pick is returned in full, yet the remembered folder stays user_ because the file lies in
  // "Sample Documents".
  EXPECT_EQ(Docs().DocumentFolder, user_);
  script.AnswerInput(dir_ + "/mine.znd");
  GetFile::FileDialog(Docs(), GetFile::kOpen, "", 1, "", "");
  EXPECT_EQ(Docs().DocumentFolder, dir_);
  script.AnswerInput(std::nullopt);  // cancelled
  // Cancelling yields an empty name and must leave the folder from the previous pick in place.
  EXPECT_EQ(GetFile::FileDialog(Docs(), GetFile::kSave, "", 1, "", ""), "");
  EXPECT_EQ(Docs().DocumentFolder, dir_);
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

// Every picture kind the opener takes is offered by the Open dialog, in
// the supported files and in the image files.
TEST(GetFileNames, TheOpenFilterListsEveryPictureKind) {
  const std::string filter = fileModule::GetOpenFilter();
  // A caption is followed by a bar, its patterns and another bar; for the last entry the closing
  // bar may be absent, and substr then stops at the end of the filter.
  auto patternsOf = [&](const std::string& caption) {
    const std::size_t at = filter.find(caption);
    EXPECT_NE(at, std::string::npos) << caption;
    const std::size_t from = filter.find('|', at) + 1;
    // The added semicolons let the first and last patterns match whole: ";*.tif;" is not found in
    // ";*.tiff;".
    return ";" + filter.substr(from, filter.find('|', from) - from) + ";";
  };
  const std::string supported = patternsOf("Supported Files");
  const std::string images = patternsOf("Image Files");
  for (const char* ext : {"tif", "tiff", "bmp", "jpg", "jpeg", "png", "gif"}) {
    const std::string pattern = std::string(";*.") + ext + ";";
    EXPECT_NE(supported.find(pattern), std::string::npos) << ext;
    EXPECT_NE(images.find(pattern), std::string::npos) << ext;
  }
}

TEST(GetFileNames, StripExtension) {
  // Only the part from the last dot goes.
  EXPECT_EQ(GetFile::StripExtension("a.b.znd"), "a.b");
  EXPECT_EQ(GetFile::StripExtension("readme"), "readme");
}

}  // namespace
