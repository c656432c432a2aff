// Zandrel Tessaly - GPL-3.0-or-later
// Files that cannot be opened, as the user meets them in the whole
// program: one message that names the file and says why, and no window
// left behind, whichever road the file takes (the own documents, text,
// pictures, PDF pages through the recognition queue, the conversion).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/frame/frmmdi.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// The messages shown since the first `from` of them.
std::vector<std::string> MessagesSince(ProgramRun& run, std::size_t from) {
  std::vector<std::string> texts;
  const auto& shown = run.Script().Messages();
  for (std::size_t i = from; i < shown.size(); ++i) texts.push_back(shown[i].text);
  return texts;
}

// Bytes of no kind.
std::string Noise(std::size_t n) {
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
  return bytes;
}

// A word processor in LibreOffice's place that notes each run in `marker`
// and reads nothing.
void FakeOffice(ProgramRun& run, const std::string& marker) {
  const std::string program =
      run.Write("soffice", "#!/bin/sh\necho run >> '" + marker + "'\nexit 1\n");
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  ::setenv("ZT_OFFICE_PROGRAM", program.c_str(), 1);
}

TEST(OpenFailures, EachSaysOnceWhichFileAndWhyAndLeavesNoWindow) {
  InWholeProgram([](ProgramRun& run) {
    const std::string marker = run.Home() + "/office-runs";
    FakeOffice(run, marker);
    const std::string pdf =
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
        "xref\n0 4\n0000000000 65535 f \n0000000009 00000 n \n0000000052 00000 n \n"
        "0000000101 00000 n \ntrailer<</Size 4/Root 1 0 R>>\nstartxref\n170\n%%EOF\n";
    struct Case {
      const char* name;
      std::string bytes;
      const char* why;
    } cases[] = {
        // The page tree loops: the queue finds no page it can show.
        {"Loop.pdf",
         "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
         "2 0 obj<</Type/Pages/Kids[2 0 R]/Count 1>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n",
         "None of its pages could be read"},
        // Cut off: neither pages nor text.
        {"Cut.pdf", pdf.substr(0, 60), "This PDF file is damaged or incomplete."},
        // Refused before LibreOffice starts.
        {"Noise.docx", Noise(3000),
         "This .docx file is damaged, or it is not really a .docx document."},
        {"Nothing.docx", "", "The file is empty."},
        // The store's reason names the user's file, not its working copy.
        {"Noise.znd", Noise(3000), "is not a document of this program."},
        {"Noise.rtf", Noise(3000), "the file is not RTF"},
        {"Noise.tif", Noise(3000), "File format is not supported."},
    };
    for (const Case& c : cases) {
      const int16_t windows = run.Documents().CountOpenDocs();
      const std::size_t from = run.Script().Messages().size();
      const std::string path = run.Write(c.name, c.bytes);
      run.Open(path);
      // A PDF's pages come through the recognition queue: its window goes
      // once the queue has tried them.
      EXPECT_TRUE(run.WaitUntil([&] { return run.Documents().CountOpenDocs() == windows; }))
          << c.name;
      const std::vector<std::string> shown = MessagesSince(run, from);
      ASSERT_EQ(shown.size(), 1u) << c.name << ": " << ::testing::PrintToString(shown);
      EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
      EXPECT_NE(shown[0].find(c.why), std::string::npos) << shown[0];
    }
    EXPECT_FALSE(zt::files::IsRegularFile(marker)) << "LibreOffice was started";
    // A file that can be a Word document is handed to LibreOffice, and its
    // failure is told the same way.
    const std::string doc =
        run.Write("Old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + Noise(600));
    const std::size_t from = run.Script().Messages().size();
    EXPECT_EQ(run.Open(doc), 0);
    EXPECT_TRUE(zt::files::IsRegularFile(marker));
    const std::vector<std::string> shown = MessagesSince(run, from);
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[0], "Unable to convert the file.\r\n" + doc +
                            ": LibreOffice could not read the file: it may be damaged.");
    // Once: the conversion's other roads to LibreOffice do not try again.
    EXPECT_EQ(zt::files::ReadFile(marker).value_or(""), "run\n");
  });
}

// A package that would unpack to far more than any document is refused
// before LibreOffice sees it.
TEST(OpenFailures, ADocxThatUnpacksToFarMoreThanAnyDocumentIsRefusedBeforeConversion) {
  InWholeProgram([](ProgramRun& run) {
    const std::string marker = run.Home() + "/office-runs";
    FakeOffice(run, marker);
    const std::string text = run.Write("document.xml", std::string(20 << 20, 'a'));
    const std::string docx = run.Home() + "/Big.docx";
    {
      zt::zipkit::ZipArchive zip(docx, zt::zipkit::ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
      zip.AddFile(text, "word/document.xml");
      zip.Commit();
    }
    const std::size_t from = run.Script().Messages().size();
    EXPECT_EQ(run.Open(docx), 0);
    const std::vector<std::string> shown = MessagesSince(run, from);
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_NE(shown[0].find(docx + ": This .docx file is damaged or made to harm: its part "
                                   "word/document.xml would unpack to 20 MB from "),
              std::string::npos)
        << shown[0];
    EXPECT_FALSE(zt::files::IsRegularFile(marker)) << "LibreOffice was started";
  });
}

// A foreign document the office suite converts opens as a text document,
// and the status bar tells it was converted.
TEST(OpenFailures, AConvertedDocumentOpensAndTheStatusBarSaysSo) {
  InWholeProgram([](ProgramRun& run) {
    // Writes the RTF where it is asked to, as the office suite does.
    const std::string program = run.Write(
        "soffice",
        "#!/bin/sh\nout=\"\"; prev=\"\"\n"
        "for a in \"$@\"; do [ \"$prev\" = \"--outdir\" ] && out=\"$a\"; prev=\"$a\"; src=\"$a\"; "
        "done\nname=$(basename \"$src\")\n"
        "printf '{\\\\rtf1\\\\ansi Converted words.\\\\par}' > \"$out/${name%.*}.rtf\"\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    ::setenv("ZT_OFFICE_PROGRAM", program.c_str(), 1);
    const std::string doc =
        run.Write("Letter.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + Noise(600));
    const std::size_t from = run.Script().Messages().size();
    EXPECT_GT(run.Open(doc), 0);
    EXPECT_EQ(MessagesSince(run, from), std::vector<std::string>{});
    EXPECT_EQ(run.Frame().StatusText(), doc + " converted.");
  });
}

// A conversion that takes its time shows a window over the program, which
// goes on answering; Cancel ends LibreOffice and opens nothing, with
// nothing to tell.
TEST(OpenFailures, ALongConversionCanBeCancelledAndItsProgramsEnd) {
  InWholeProgram([](ProgramRun& run) {
    const std::string marker = run.Home() + "/office-pid";
    const std::string program =
        run.Write("soffice", "#!/bin/sh\necho $$ > '" + marker + "'\nexec sleep 600\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    ::setenv("ZT_OFFICE_PROGRAM", program.c_str(), 1);
    const std::string doc =
        run.Write("Slow.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + Noise(600));
    const int16_t windows = run.Documents().CountOpenDocs();
    bool shown = false;
    std::string officePid;
    run.Script().OnModal([&](zt::forms::Form& form) {
      shown = form.Name() == "frmConverting";
      officePid = zt::files::ReadFile(marker).value_or("");
      // Cancel, as the student presses it.
      form.Close();
    });
    const std::size_t from = run.Script().Messages().size();
    EXPECT_EQ(run.Open(doc), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(MessagesSince(run, from), std::vector<std::string>{});
    EXPECT_EQ(run.Documents().CountOpenDocs(), windows);
    ASSERT_FALSE(officePid.empty());
    // Gone, or a zombie no one reaps: it runs no more.
    const std::string stat =
        zt::files::ReadFile("/proc/" + zt::text::Trim(officePid) + "/stat").value_or("");
    EXPECT_TRUE(stat.empty() || stat.find(") Z ") != std::string::npos) << stat;
  });
}

}  // namespace

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A one-strip uncompressed TIFF, its directory before its data, so that
// cutting it short cuts the data: width x height at bits a sample (1 is
// bilevel; 64 floating point), the strip at stripAt (0: where it lies).
std::string Tiff(uint32_t width, uint32_t height, uint16_t bits, std::size_t dataBytes,
                 uint32_t stripAt = 0) {
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  std::vector<Entry> entries = {{256, 4, width}, {257, 4, height}, {258, 3, bits},
                                {259, 3, 1},     {262, 3, bits == 1 ? 0u : 1u},
                                {273, 4, 0},     {277, 3, 1},      {278, 4, height},
                                {279, 4, static_cast<uint32_t>(dataBytes)}};
  if (bits == 64) entries.push_back({339, 3, 3});
  const uint32_t dataAt = 8 + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
  entries[5].value = stripAt ? stripAt : dataAt;
  std::string out = "II*";
  out += '\0';
  auto put = [&out](uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(8, 4);
  put(entries.size(), 2);
  for (const Entry& e : entries) {
    put(e.tag, 2);
    put(e.type, 2);
    put(1, 4);
    put(e.value, 4);
  }
  put(0, 4);
  out += std::string(dataBytes, '\0');
  return out;
}

TEST(OpenFailures, ADamagedTiffIsToldOnceAsDamagedAndLeavesNoWindow) {
  InWholeProgram([](ProgramRun& run) {
    const std::string whole = Tiff(800, 1000, 1, 100 * 1000);
    struct Case {
      const char* name;
      std::string bytes;
      const char* why;
    } cases[] = {
        {"Cut.tif", whole.substr(0, whole.size() / 2), "is damaged"},
        {"Huge.tif", Tiff(2000000, 2000000, 1, 1000), "is damaged"},
        {"Past.tif", Tiff(800, 1000, 1, 100 * 1000, 10000000), "is damaged"},
        {"Deep.tif", Tiff(100, 100, 64, 100 * 100 * 8), "64 bits"},
    };
    for (const Case& c : cases) {
      const int16_t windows = run.Documents().CountOpenDocs();
      const std::size_t from = run.Script().Messages().size();
      const std::string path = run.Write(c.name, c.bytes);
      run.Open(path);
      EXPECT_TRUE(run.WaitUntil([&] {
        return run.Documents().CountOpenDocs() == windows && !run.Recognition().ImageQueueBusy();
      })) << c.name;
      const std::vector<std::string> shown = MessagesSince(run, from);
      EXPECT_EQ(shown.size(), 1u) << c.name << ": " << ::testing::PrintToString(shown);
      if (shown.size() != 1) continue;
      EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
      EXPECT_NE(shown[0].find(c.why), std::string::npos) << shown[0];
    }
  });
}

}  // namespace
