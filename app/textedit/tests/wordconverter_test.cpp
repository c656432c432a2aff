// Zandrel Tessaly - GPL-3.0-or-later
// Word-processor documents through LibreOffice: one real save and one
// real reading of the result, each LibreOffice run in a private profile.
#include "app/textedit/wordconverter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/textedit/textboxmodule.h"
#include "outside/richtext/textdocument.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"

namespace TextBoxModule {
namespace {

using zt::testing::MakeTempDir;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

TEST(WordConverter, WithoutLibreOfficeTheSaveFailsAndTheOldFileStays) {
  const std::string dir = MakeTempDir("noffice");
  WriteFile(dir + "/old.docx", "old");
  WriteFile(dir + "/in.rtf", "{\\rtf1 x}");
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  ::setenv("PATH", dir.c_str(), 1);
  const int32_t result = ConvertWithLibreOffice(dir + "/in.rtf", dir + "/old.docx");
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_LT(result, 0);
  EXPECT_EQ(ReadFile(dir + "/old.docx"), "old");
}

TEST(WordConverter, ADocxSavedByTheBoxOpensWithItsText) {
  if (zt::shell::FindProgram("soffice").empty()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string dir = MakeTempDir("office");
  ATX45Lib::TextDocument box;
  box.SetFText("{\\rtf1 Reading support {\\b for every student}\\par caf\\'e9 second paragraph}");
  ASSERT_TRUE(SaveTextBoxToFile(box, dir + "/saved.docx", kFormatRtf));
  EXPECT_EQ(ReadFile(dir + "/saved.docx").substr(0, 2), "PK");

  // LibreOffice reads it back as text.
  zt::shell::PrivateFolder scratch;
  zt::shell::ProcessOptions o;
  o.args = {"soffice", "-env:UserInstallation=file://" + scratch.Path() + "/profile",
            "--headless", "--norestore", "--convert-to", "txt:Text (encoded):UTF8",
            "--outdir", scratch.Path(), dir + "/saved.docx"};
  o.privateHome = scratch.Path();
  o.timeoutMs = 180000;
  const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
  ASSERT_TRUE(r.Succeeded()) << r.error << r.output;
  const std::string text = ReadFile(scratch.Path() + "/saved.txt");
  EXPECT_NE(text.find("Reading support for every student"), std::string::npos) << text;
  EXPECT_NE(text.find("caf\u00e9 second paragraph"), std::string::npos) << text;
}

}  // namespace
}  // namespace TextBoxModule
