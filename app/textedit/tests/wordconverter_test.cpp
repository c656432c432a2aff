// Zandrel Tessaly - GPL-3.0-or-later
// Word-processor documents through LibreOffice: one real save, read back
// from its package, in a private profile.
#include "app/textedit/wordconverter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/textedit/textboxmodule.h"
#include "outside/richtext/textdocument.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"

namespace TextBoxModule {
namespace {

using zt::testing::MakeTempDir;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// Saves word-processor files with the converter hidden and with it present. The first test points
// PATH at a folder without the program and expects a negative result and an untouched target file.
// The second saves a box under a .docx name, opens the result as a zip archive and looks for the
// text in its document part.
TEST(WordConverter, WithoutLibreOfficeTheSaveFailsAndTheOldFileStays) {
  const std::string dir = MakeTempDir("noffice");
  WriteFile(dir + "/old.docx", "old");
  WriteFile(dir + "/in.rtf", "{\\rtf1 x}");
  const char* path = std::getenv("PATH");
  // The text is copied at once, because setenv may invalidate the pointer getenv gave.
  const std::string saved = path ? path : "";
  ::setenv("PATH", dir.c_str(), 1);
  const int32_t result = ConvertWithLibreOffice(dir + "/in.rtf", dir + "/old.docx");
  ::setenv("PATH", saved.c_str(), 1);
  // Checked only after PATH is back, so a failure here does not affect later tests.
  EXPECT_LT(result, 0);
  EXPECT_EQ(ReadFile(dir + "/old.docx"), "old");
}

TEST(WordConverter, ADocxSavedByTheBoxOpensWithItsText) {
  if (zt::shell::FindProgram("soffice").empty()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string dir = MakeTempDir("office");
  ATX45Lib::TextDocument box;
  // \'e9 is the RTF code for an accented e, so the last check also shows that the character
  // arrived as Unicode.
  box.SetFText("{\\rtf1 Reading support {\\b for every student}\\par caf\\'e9 second paragraph}");
  // The format asked for is RTF; the .docx name alone makes the save go through the converter.
  ASSERT_TRUE(SaveTextBoxToFile(box, dir + "/saved.docx", kFormatRtf));
  // Zip files begin with "PK", whereas RTF written under this name would begin with a brace.
  EXPECT_EQ(ReadFile(dir + "/saved.docx").substr(0, 2), "PK");

  // The package's document part holds the text (the runs split at the
  // bold words).
  zt::zipkit::ZipArchive docx(dir + "/saved.docx", zt::zipkit::ZipArchive::Mode::kRead, uint64_t{1} << 30);
  const int64_t part = docx.Find("word/document.xml");
  // The index is used to extract the part, so a missing part ends the test here.
  ASSERT_GE(part, 0);
  docx.ExtractTo(part, dir + "/document.xml");
  const std::string xml = ReadFile(dir + "/document.xml");
  EXPECT_NE(xml.find("Reading support"), std::string::npos) << xml;
  EXPECT_NE(xml.find("for every student"), std::string::npos) << xml;
  EXPECT_NE(xml.find("caf\u00e9 second paragraph"), std::string::npos) << xml;
}

}  // namespace
}  // namespace TextBoxModule
