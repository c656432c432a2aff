// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/manifest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

// Declared here because the fuzz entry is called directly by the last test. The C linkage must
// match its definition, or the link fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace patcher {
namespace {

// Has the form of a SHA-256 digest, 64 lower-case hex digits. That is enough here, as the manifest
// is parsed without looking at the files it lists.
const std::string kSha(64, 'a');

// The fields are digest, length, octal mode, version and target, with "-" for no version. The
// target stands last, which lets it contain spaces.
std::string FileLine(const std::string& target, const std::string& version = "-") {
  return "File " + kSha + " 12 644 " + version + " " + target + "\n";
}

// Puts the two valid header lines in front, so a refusal in the tests below is due to the lines
// passed in.
std::string WithFiles(const std::string& lines) {
  return "ZNDL Patch Manifest 1\nPatch 10.04\n" + lines;
}

TEST(VersionTest, PartsCompareAsUnsignedNumbersMajorFirst) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  const Case cases[] = {
      {"3.0.2.5", "3.0.2.5", 0},
      {"3.0.2.6", "3.0.2.5", 1},
      {"3.0.2.5", "3.0.2.6", -1},
      {"3.1.0.0", "3.0.65535.65535", 1},
      {"4.0.0.0", "3.9.9.9", 1},
      // A build number of 32768 or more is newer, not older.
      {"3.0.32768.0", "3.0.32767.0", 1},
      {"3.0.40000.1", "3.0.2.1", 1},
      {"3.0.2.65535", "3.0.2.32767", 1},
      {"3.32768.0.0", "3.1.0.0", 1},
      {"3", "3.0.0.0", 0},
      {"3.0.1", "3.0.0.9", 1},
  };
  for (const Case& c : cases) {
    const auto a = ParseVersion(c.a), b = ParseVersion(c.b);
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    EXPECT_EQ(CompareVersions(*a, *b), c.result) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareVersions(*b, *a), -c.result) << c.b << " vs " << c.a;
  }
  // Among these, "65536" is one more than a part can hold, "1.2.3.4.5" has a fifth part and "01.2"
  // a leading zero. Refusing the last keeps one spelling for each number.
  for (const char* bad : {"", "1.", ".1", "1..2", "1.2.3.4.5", "65536", "-1", "1.x", "01.2", " 1"}) {
    EXPECT_FALSE(ParseVersion(bad)) << bad;
  }
  // The text has four parts even when fewer were read.
  EXPECT_EQ(VersionText(*ParseVersion("3.0.40000")), "3.0.40000.0");
}

TEST(ManifestTest, ReadsWhatItWrites) {
  Manifest m;
  m.patchId = "10.04";
  ManifestEntry a;
  a.folder = TargetFolder::kCommon;
  a.name = "Swaplex.OCX";
  a.sha256 = kSha;
  a.length = 12;
  a.version = ParseVersion("3.0.40000.2");
  // The copy keeps digest and length, so the two lines differ just in folder, name, mode and
  // version.
  ManifestEntry b = a;
  b.folder = TargetFolder::kProgram;
  b.name = "sub folder/Zandrel Tessaly.exe";
  b.mode = 0755;
  b.version.reset();
  m.files = {a, b};
  const std::string text = SerializeManifest(m);
  // The mode is written in octal without a leading zero, 0755 as "755", and the missing version as
  // "-". The entries keep the order of m.files.
  EXPECT_EQ(text, WithFiles(FileLine("common/Swaplex.OCX", "3.0.40000.2") +
                            "File " + kSha + " 12 755 - program/sub folder/Zandrel Tessaly.exe\n"));
  std::string why;
  const auto back = ParseManifest(text, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->patchId, "10.04");
  ASSERT_EQ(back->files.size(), 2u);
  EXPECT_EQ(back->files[1].name, "sub folder/Zandrel Tessaly.exe");
  EXPECT_EQ(back->files[1].mode, 0755);
  EXPECT_EQ(back->files[0].version, a.version);
  // Find returns a pointer into files and not a copy, so it is valid only as long as the manifest
  // and its list stay unchanged.
  EXPECT_EQ(back->Find(TargetFolder::kCommon, "Swaplex.OCX"), &back->files[0]);
  // The name alone is not enough: the same name in another folder is another target.
  EXPECT_EQ(back->Find(TargetFolder::kProgram, "Swaplex.OCX"), nullptr);
}

TEST(ManifestTest, RefusesWhatCouldLeaveAFolderOrIsNotWhole) {
  const std::string file = FileLine("common/a.dll");
  // Each input is paired with a part of the reason it must give, so a refusal for some other cause
  // fails the test.
  const char* reasons[][2] = {
      {"", "line end"},
      {"ZNDL Patch Manifest 2\nPatch 10.04\n", "not a patch manifest"},
      {"ZNDL Patch Manifest 1\n", "which patch"},
      {"ZNDL Patch Manifest 1\nPatch \n", "which patch"},
      {"ZNDL Patch Manifest 1\nPatch a/b\n", "which patch"},
  };
  for (const auto& r : reasons) {
    std::string why;
    EXPECT_FALSE(ParseManifest(r[0], &why)) << r[0];
    EXPECT_NE(why.find(r[1]), std::string::npos) << why;
  }
  // Most of these are whole lines with one wrong field, such as a digest in capitals, a mode above
  // 777 or a target that climbs out of its folder. In the last, 21 is the length of "ZNDL Patch
  // Manifest 1", so the text is cut before its line end and continued with "\r\n", which is not
  // accepted.
  const std::string bad[] = {
      WithFiles(file.substr(0, file.size() - 1)),  // no final line end
      WithFiles(file + file),                      // listed twice
      WithFiles(FileLine("program/../etc/passwd")),
      WithFiles(FileLine("program/./a")),
      WithFiles(FileLine("program//a")),
      WithFiles(FileLine("program/")),
      WithFiles(FileLine("program/a\\b")),
      WithFiles(FileLine("/etc/passwd")),
      WithFiles(FileLine("etc/passwd")),
      WithFiles(FileLine("documents/a")),
      WithFiles(FileLine("program")),
      WithFiles(FileLine("program/a\tb")),
      WithFiles(FileLine("program/\xff\xfe")),
      WithFiles(FileLine("program/" + std::string(256, 'a'))),
      WithFiles("File " + std::string(64, 'A') + " 12 644 - program/a\n"),
      WithFiles("File " + kSha + " 12 4755 - program/a\n"),
      WithFiles("File " + kSha + " -1 644 - program/a\n"),
      WithFiles("File " + kSha + " 12 644 1.2.3.4.5 program/a\n"),
      WithFiles("Run " + kSha + " 12 644 - program/a\n"),
      WithFiles(file + "\n"),
      WithFiles(file).substr(0, 21) + "\r\nPatch 10.04\n",
  };
  for (const std::string& text : bad) {
    std::string why;
    EXPECT_FALSE(ParseManifest(text, &why)) << text;
    EXPECT_FALSE(why.empty());
  }
  // Spaces and subfolders are allowed below a known folder, and a manifest may list no files at
  // all.
  EXPECT_TRUE(ParseManifest(WithFiles(FileLine("samples/a b/c d.znd"))));
  EXPECT_TRUE(ParseManifest(WithFiles("")));
}

// Mutations of a good manifest through the fuzz entry, which aborts on any
// broken promise.
TEST(ManifestTest, FuzzEntryHoldsOnMutatedManifests) {
  const std::string good = WithFiles(FileLine("common/Swaplex.OCX", "3.0.1.2") +
                                     FileLine("program/Zandrel Tessaly.exe") +
                                     FileLine("help/x/y.chm", "1"));
  // The seed is fixed and the numbers of mt19937 are set by the standard, so a failing round comes
  // up again in the next run. The remainders are used directly because the library's distributions
  // may differ between platforms.
  std::mt19937 random(7);
  // Characters that mean something to the parser: path and field separators, line ends, digits,
  // and a byte that is not valid UTF-8.
  const std::string alphabet = "./\\ -\n\r\t0a9Fz:\xff";
  for (int round = 0; round < 4000; ++round) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may be one past the end, where an insertion appends. Erasing and overwriting
      // need an existing character, hence their checks below.
      const std::size_t at = random() % (text.size() + 1);
      switch (random() % 3) {
        case 0:
          text.insert(at, 1, alphabet[random() % alphabet.size()]);
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1);
          break;
        default:
          if (at < text.size()) text[at] = alphabet[random() % alphabet.size()];
          break;
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
}

}  // namespace
}  // namespace patcher
