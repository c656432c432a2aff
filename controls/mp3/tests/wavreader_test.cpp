// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/wavreader.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "controls/mp3/tests/testaudio.h"
#include "platform/testing/testroots.h"

namespace sonavra {
namespace {

// Checks which files WavReader accepts, the reason it gives for a refusal, and that Read keeps to
// the promised data size. The tests start from a valid WAV by MakeWav and patch, cut or extend its
// bytes, with Set32 rewriting a little-endian size field in place. The last test damages the
// header at random instead.
void Set32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xff);
}

// 244 bytes: a 44-byte header and 200 bytes of samples. The cases patch fixed places in it: the
// RIFF size at 4, the format chunk's size at 16, the channels at 22, the block size at 32 and the
// data size at 40.
std::string Good() { return testing::MakeWav({1, 1, 8000, 16, 100}); }

TEST(WavReaderTest, RefusesDamagedAndForeignFilesWithAReason) {
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    WavError error;
  } cases[] = {
      {"empty file", [] { return std::string(); }, WavError::kNotRiff},
      {"not RIFF",
       [] {
         auto s = Good();
         s[0] = 'X';
         return s;
       },
       WavError::kNotRiff},
      {"not WAVE",
       [] {
         auto s = Good();
         s[8] = 'X';
         return s;
       },
       WavError::kNotRiff},
      {"float samples",
       [] {
         return testing::MakeWav({3, 1, 8000, 32, 100});
       },
       WavError::kNotPcm},
      {"MP3 inside",
       [] {
         return testing::MakeWav({0x55, 1, 8000, 16, 100});
       },
       WavError::kNotPcm},
      {"12-bit samples",
       [] {
         return testing::MakeWav({1, 1, 8000, 12, 100});
       },
       WavError::kBadFormat},
      {"no channels",
       [] {
         auto s = Good();
         // Clears the low byte of the channel count. The high byte is 0 already.
         s[22] = 0;
         return s;
       },
       WavError::kBadFormat},
      {"block size lies",
       [] {
         auto s = Good();
         s[32] = 7;
         return s;
       },
       WavError::kBadFormat},
      {"list chunk before format",
       [] {
         auto s = Good();
         // The RIFF size is left as it was. That does no harm here, since the reader gives up at
         // the first chunk's name.
         return s.substr(0, 12) + std::string("LIST\4\0\0\0abcd", 12) + s.substr(12);
       },
       WavError::kFormatNotFirst},
      {"cut short",
       [] {
         auto s = Good();
         // The header still claims 244 bytes while 234 are left.
         return s.substr(0, s.size() - 10);
       },
       WavError::kTruncated},
      {"data size lies",
       [] {
         auto s = Good();
         // The RIFF size stays correct, so it is the check of the single chunk that has to notice
         // this.
         Set32(s, 40, 1000000);
         return s;
       },
       WavError::kTruncated},
      {"RIFF size lies",
       [] {
         auto s = Good();
         Set32(s, 4, 9999999);
         return s;
       },
       WavError::kTruncated},
      {"format size lies",
       [] {
         auto s = Good();
         Set32(s, 16, 4000);
         return s;
       },
       WavError::kTruncated},
      {"no data chunk",
       [] {
         auto s = Good().substr(0, 36);
         // 28 + 8 = 36 matches the shortened file, so it does not count as truncated and the
         // search for data simply finds nothing.
         Set32(s, 4, 28);
         return s;
       },
       WavError::kNoData},
  };
  const std::string dir = zt::testing::MakeTempDir("wav");
  for (const Case& c : cases) {
    const std::string path = dir + "/case.wav";
    zt::testing::WriteFile(path, c.bytes());
    WavReader reader;
    EXPECT_EQ(reader.Open(path), c.error) << c.what;
    EXPECT_FALSE(reader.ErrorText().empty()) << c.what;
    char buffer[16];
    // A refused file must not be readable afterwards, not even in part.
    EXPECT_EQ(reader.Read(buffer, sizeof buffer), -1) << c.what;
  }
  WavReader reader;
  EXPECT_EQ(reader.Open(dir + "/missing.wav"), WavError::kCannotOpen);
  // A folder can be opened on Linux but is not a regular file, so it must be refused as well.
  EXPECT_EQ(reader.Open(dir), WavError::kCannotOpen);
}

TEST(WavReaderTest, FindsTheDataBehindPaddedChunks) {
  std::string s = Good();
  // An odd-sized chunk after the format takes one pad byte.
  const std::string extra = std::string("note\3\0\0\0abc\0", 12);
  s = s.substr(0, 36) + extra + s.substr(36);
  // The RIFF size has to grow with the file, or the data chunk would reach past the claimed end.
  Set32(s, 4, uint32_t(s.size() - 8));
  const std::string path = zt::testing::MakeTempDir("wav") + "/padded.wav";
  zt::testing::WriteFile(path, s);
  WavReader reader;
  ASSERT_EQ(reader.Open(path), WavError::kNone) << reader.ErrorText();
  EXPECT_EQ(reader.Format().samplesPerSec, 8000u);
  EXPECT_EQ(reader.Format().blockAlign, 2);
  EXPECT_EQ(reader.DataSize(), 200u);
  std::string data(300, '\0');
  EXPECT_EQ(reader.Read(data.data(), 150), 150);
  EXPECT_EQ(reader.Read(data.data(), 150), 50);  // stops at the chunk's end
  EXPECT_EQ(reader.Read(data.data(), 150), 0);
}

// Damage anywhere in the headers: Open may refuse, but what it accepts is
// read back within the file and the sizes it promised.
TEST(WavReaderTest, RandomHeaderDamageIsRefusedOrReadSafely) {
  const std::string good = testing::MakeWav({1, 2, 11025, 16, 300});
  const std::string path = zt::testing::MakeTempDir("wav") + "/damaged.wav";
  // The fixed seed makes each run use the same damage, so a failing round can be repeated.
  std::mt19937 random(20261215);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    for (int hits = 1 + int(random() % 4); hits > 0; --hits) {
      // The first 48 bytes are the 44 of the header and the first four of the samples.
      bytes[random() % 48] = char(random() % 256);
    }
    // Every third round also cuts the file at a random length, which may be 0.
    if (round % 3 == 0) bytes.resize(random() % bytes.size());
    zt::testing::WriteFile(path, bytes);
    WavReader reader;
    if (reader.Open(path) != WavError::kNone) {
      EXPECT_FALSE(reader.ErrorText().empty());
      continue;
    }
    EXPECT_LE(reader.DataSize(), bytes.size());
    std::string data(4096, '\0');
    uint64_t total = 0;
    for (int64_t n; (n = reader.Read(data.data(), data.size())) > 0;) total += uint64_t(n);
    // The loop above stops at 0 or at an error, so equal totals show that reading did not fail
    // before the promised end.
    EXPECT_EQ(total, reader.DataSize()) << "round " << round;
  }
}

}  // namespace
}  // namespace sonavra
