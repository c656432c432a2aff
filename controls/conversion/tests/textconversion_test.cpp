// Zandrel Tessaly - GPL-3.0-or-later
// Text conversion through the office suite and poppler.  Office runs are
// slow, so only a few cases start it; each test program has its own
// profile folder under its private temp folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "controls/conversion/conversionstatus.h"
#include "controls/conversion/tests/conversiontestsupport.h"
#include "controls/conversion/textconverters.h"
#include "controls/conversion/transmutoctrl.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/testing/testroots.h"

namespace transmuto {
namespace {

constexpr int32_t kTextOutput = 0x00340000;  // converter 52, text

// Points the office suite somewhere else while it lives ("" for none).
class ScopedOffice {
 public:
  explicit ScopedOffice(const char* program) {
    const char* old = std::getenv("ZT_OFFICE_PROGRAM");
    had_ = old != nullptr;
    if (old) old_ = old;
    if (program) ::setenv("ZT_OFFICE_PROGRAM", program, 1);
  }
  ~ScopedOffice() {
    if (had_) ::setenv("ZT_OFFICE_PROGRAM", old_.c_str(), 1);
    else ::unsetenv("ZT_OFFICE_PROGRAM");
  }

 private:
  std::string old_;
  bool had_ = false;
};

bool HaveOffice() { return TextConverters::OfficeAvailable(); }

TEST(TextFormats, ListsAreSortedViewsWithOneBasedItems) {
  ScopedOffice office(nullptr);
  if (!HaveOffice()) GTEST_SKIP() << "no office suite";
  CTransmutoCtrl control;
  CFormatCollection inputs = control.TextInputFormats(false);
  ASSERT_GE(inputs.Count(), 8);
  EXPECT_EQ(inputs.Item(0), nullptr);
  EXPECT_EQ(inputs.Item(inputs.Count() + 1), nullptr);
  EXPECT_EQ(inputs.Item(1)->Description(), "HTML Document");
  for (int32_t i = 1; i < inputs.Count(); ++i)
    EXPECT_LE(inputs.Item(i)->Description(), inputs.Item(i + 1)->Description());
  bool rtf = false, pdf = false;
  for (int32_t i = 1; i <= inputs.Count(); ++i) {
    const ConversionPtr c = inputs.Item(i);
    if (c->Identifier() == control.RTFInputIdentifier()) rtf = c->Extension() == "rtf";
    if (c->Extension() == "pdf") pdf = c->Identifier() == static_cast<int32_t>(0xC0350000u);
  }
  EXPECT_TRUE(rtf);
  EXPECT_TRUE(pdf);  // both ways

  CFormatCollection outputs = control.TextOutputFormats(false);
  bool word = false, word2007 = false;
  for (int32_t i = 1; i <= outputs.Count(); ++i) {
    word |= outputs.Item(i)->Identifier() == control.MSWordOutputIdentifier();
    word2007 |= outputs.Item(i)->Identifier() == control.MSWord2007OutputIdentifier();
  }
  EXPECT_TRUE(word && word2007);

  // The enumerator walks the same view.
  auto e = inputs.NewEnum();
  std::vector<ConversionPtr> got;
  EXPECT_TRUE(e->Next(2, got));
  EXPECT_EQ(got[0], inputs.Item(1));
  auto copy = e->Clone();
  EXPECT_TRUE(copy->Next(1, got));
  EXPECT_EQ(got[0], inputs.Item(3));
  EXPECT_FALSE(e->Skip(100));
  EXPECT_FALSE(e->Next(1, got));
  e->Reset();
  EXPECT_TRUE(e->Next(1, got));
  EXPECT_EQ(got[0], inputs.Item(1));

  // Without ForceInit the list is kept; with it, built anew.
  const ConversionPtr first = inputs.Item(1);
  EXPECT_EQ(control.TextInputFormats(false).Item(1), first);
  EXPECT_NE(control.TextInputFormats(true).Item(1), first);

  EXPECT_EQ(control.GetConversionFromID(control.RTFOutputIdentifier())->Description(),
            "Rich Text Format");
  EXPECT_EQ(control.GetConversionFromID(control.MSWord2007OutputIdentifier())->Extension(), "docx");
  EXPECT_EQ(control.GetConversionFromID(0x00630007), nullptr);
}

TEST(TextFormats, WithoutTheOfficeSuiteOnlyPdfTextRemains) {
  ScopedOffice office("/nonexistent/soffice");
  CTransmutoCtrl control;
  CFormatCollection inputs = control.TextInputFormats(false);
  ASSERT_EQ(inputs.Count(), 1);
  EXPECT_EQ(inputs.Item(1)->Extension(), "pdf");
  EXPECT_EQ(control.TextOutputFormats(false).Count(), 0);

  const std::string dir = zt::testing::MakeTempDir("nooffice");
  testing::WriteDocx(dir + "/a.docx", {"Hello"});
  EXPECT_EQ(control.ConvertFileEx(dir + "/a.docx", dir + "/a.txt", 0, kTextOutput, 1),
            kInputConverterMissing);
  EXPECT_FALSE(std::filesystem::exists(dir + "/a.txt"));
  // A PDF still gives its text.
  testing::WriteTextPdf(dir + "/a.pdf", {{"Plain words"}, {"Second page"}});
  EXPECT_EQ(control.ConvertFile(dir + "/a.pdf", dir + "/a.txt", 0, kTextOutput), 0);
  const std::string text = zt::testing::ReadFile(dir + "/a.txt");
  EXPECT_NE(text.find("Plain words"), std::string::npos) << text;
  EXPECT_NE(text.find("Second page"), std::string::npos) << text;
}

TEST(TextConversion, PdfBecomesTextAndRtfAndBadInputFails) {
  ScopedOffice office("/nonexistent/soffice");
  CTransmutoCtrl control;
  const std::string dir = zt::testing::MakeTempDir("pdf");
  testing::WriteTextPdf(dir + "/in.pdf", {{"Braces {and} back\\slash", "caf\xe9"}});  // Windows-1252
  // Straight into an RTF target, through the RTF identifier (the reading
  // route), and named as the target asked.
  EXPECT_EQ(control.ConvertFile(dir + "/in.pdf", dir + "/out.rtf", 0, control.RTFOutputIdentifier()), 0);
  const std::string rtf = zt::testing::ReadFile(dir + "/out.rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("Braces \\{and\\} back\\\\slash"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("caf\\u233?"), std::string::npos) << rtf;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.txt"));

  // A damaged PDF fails and leaves no target; so does an unknown format.
  zt::testing::WriteFile(dir + "/bad.pdf", "%PDF-1.4 then nothing");
  EXPECT_EQ(control.ConvertFile(dir + "/bad.pdf", dir + "/bad.txt", 0, kTextOutput), kConversionFailed);
  EXPECT_FALSE(std::filesystem::exists(dir + "/bad.txt"));
  EXPECT_FALSE(control.LastError().empty());
  zt::testing::WriteFile(dir + "/blob.xyz", std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(control.ConvertFile(dir + "/blob.xyz", dir + "/blob.txt", 0, kTextOutput),
            kFormatNotRecognised);
  // The same converter on both sides copies the file.
  zt::testing::WriteFile(dir + "/same.txt", "just text\n");
  EXPECT_EQ(control.ConvertFile(dir + "/same.txt", dir + "/copy.txt", 0, kTextOutput), kTextOutput);
  EXPECT_EQ(zt::testing::ReadFile(dir + "/copy.txt"), "just text\n");
}

TEST(TextConversion, AWordDocumentBecomesTextAndRtfThroughTheOfficeSuite) {
  ScopedOffice office(nullptr);
  if (!HaveOffice()) GTEST_SKIP() << "no office suite";
  CTransmutoCtrl control;
  const std::string dir = zt::testing::MakeTempDir("docx");
  testing::WriteDocx(dir + "/essay.docx", {"First paragraph of the essay.", "\f", "Second page."});
  // Recognised by its content, converted in one office run; the result is
  // the input converter's identifier.
  EXPECT_EQ(control.ConvertFileEx(dir + "/essay.docx", dir + "/essay.txt", 0, kTextOutput, 0),
            0x00320000)
      << control.LastError();
  const std::string text = zt::testing::ReadFile(dir + "/essay.txt");
  EXPECT_NE(text.find("First paragraph of the essay."), std::string::npos) << text;
  EXPECT_NE(text.find("Second page."), std::string::npos) << text;
  // To RTF by the reading route.
  EXPECT_EQ(control.ConvertFileEx(dir + "/essay.docx", dir + "/essay.rtf", 0,
                                  control.RTFOutputIdentifier(), 0),
            0)
      << control.LastError();
  EXPECT_EQ(zt::testing::ReadFile(dir + "/essay.rtf").rfind("{\\rtf", 0), 0u);
}

// A web page, also one saved under a word processor's name, opens in the
// office suite's web editor: its RTF export is asked for by name.
TEST(TextConversion, AWebPageBecomesRtfThroughTheOfficeSuite) {
  ScopedOffice office(nullptr);
  if (!HaveOffice()) GTEST_SKIP() << "no office suite";
  CTransmutoCtrl control;
  const std::string dir = zt::testing::MakeTempDir("html");
  for (const char* name : {"page.html", "saved-page.doc"}) {
    SCOPED_TRACE(name);
    const std::string from = dir + "/" + name;
    const std::string to = from + ".rtf";
    zt::testing::WriteFile(from, "<html><body><p>The weather is <b>nice</b> today.</p></body></html>\n");
    EXPECT_GE(control.ConvertFileEx(from, to, 0, control.RTFOutputIdentifier(), 0), 0)
        << control.LastError();
    const std::string rtf = zt::testing::ReadFile(to);
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtf.find("nice"), std::string::npos) << rtf;
  }
}

TEST(TextConversion, WhatCannotBeADocumentIsRefusedBeforeTheOfficeSuiteStarts) {
  const std::string dir = zt::testing::MakeTempDir("refused");
  // An office suite that notes each run and reads nothing.
  const std::string runs = dir + "/runs";
  const std::string office = dir + "/soffice";
  zt::testing::WriteFile(office, "#!/bin/sh\necho run >> '" + runs + "'\nexit 1\n");
  ASSERT_EQ(::chmod(office.c_str(), 0755), 0);
  ScopedOffice scoped(office.c_str());
  std::string noise;
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
  // A zip that holds no word-processor document.
  zt::testing::WriteFile(dir + "/item.txt", "not a document");
  {
    zt::zipkit::ZipArchive zip(dir + "/archive.docx", zt::zipkit::ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    zip.AddFile(dir + "/item.txt", "notes/item.txt");
    zip.Commit();
  }
  struct Case {
    const char* name;
    std::string bytes;  // none: the file is there already
    const char* why;
  } cases[] = {
      {"noise.docx", noise, "This .docx file is damaged, or it is not really a .docx document."},
      {"archive.docx", {}, "This .docx file is damaged, or it is not really a .docx document."},
      {"noise.odt", noise, "This .odt file is damaged, or it is not really a .odt document."},
      {"noise.doc", noise, "This .doc file is damaged, or it is not really a .doc document."},
      {"empty.docx", "-", "The file is empty."},
      {"gone.docx", "", "The file cannot be read."},
  };
  CTransmutoCtrl control;
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    if (c.bytes == "-")
      zt::testing::WriteFile(path, "");
    else if (!c.bytes.empty())
      zt::testing::WriteFile(path, c.bytes);
    for (int32_t flags : {0, 1}) {  // by the reading route and the word processor's
      EXPECT_EQ(
          control.ConvertFileEx(path, dir + "/out.rtf", 0, control.RTFOutputIdentifier(), flags),
          kFormatNotRecognised)
          << c.name;
      EXPECT_EQ(control.FailureReason(), c.why) << c.name;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(runs));
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.rtf"));
  // What can be a Word file goes to the suite, whose failure is told too.
  zt::testing::WriteFile(dir + "/old.doc",
                         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + noise);
  EXPECT_EQ(control.ConvertFileEx(dir + "/old.doc", dir + "/out.rtf", 0,
                                  control.RTFOutputIdentifier(), 0),
            kConversionFailed);
  EXPECT_TRUE(std::filesystem::exists(runs));
  EXPECT_EQ(control.FailureReason(), "LibreOffice could not read the file: it may be damaged.");
  // A PDF cut short.
  zt::testing::WriteFile(dir + "/cut.pdf",
                         "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 o");
  EXPECT_EQ(control.ConvertFileEx(dir + "/cut.pdf", dir + "/out.rtf", 0,
                                  control.RTFOutputIdentifier(), 0),
            kConversionFailed);
  EXPECT_EQ(control.FailureReason(), "This PDF file is damaged or incomplete.");
}

}  // namespace
}  // namespace transmuto
