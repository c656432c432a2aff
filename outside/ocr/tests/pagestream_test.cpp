// Zandrel Tessaly - GPL-3.0-or-later
// Saving a page into a stream and reading it back; damaged, foreign and
// old streams.
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrerrors.h"
#include "outside/ocr/pagecodec.h"
#include "outside/ocr/tests/scriptedbackend.h"

namespace zt::ocr {
namespace {

PageContent Sample() {
  PageContent c;
  c.width = 2550;
  c.height = 3300;
  c.dpi = 300;
  c.zones = {ZoneData{zonekind::kText, {100, 100, 1200, 3000}},
             ZoneData{zonekind::kPicture, {1300, 100, 2400, 900}},
             ZoneData{zonekind::kText, {1300, 1000, 2400, 3000}}};
  RegionData a{{100, 100, 1100, 200}, 1, {}};
  a.lines.push_back(LineData{{100, 100, 1100, 150}, {{"First", {100, 100, 300, 150}},
                                                      {"l\xC3\xADne", {320, 100, 500, 150}}}});
  // A region without lines must survive the round trip too; its 3 points at the third zone, whose
  // rectangle it shares.
  RegionData empty{{1300, 1000, 2400, 3000}, 3, {}};
  c.regions = {a, empty};
  return c;
}

class PageStream : public ::testing::Test {
 protected:
  Glyphor control_{{std::make_shared<testing::ScriptedBackend>()}};
};

TEST_F(PageStream, APageComesBackAsItWasSavedLastTime) {
  auto page = control_.Pages().Add(1);
  page->SetContent(Sample());
  page->GetWordN(2)->SetText("line");
  std::string stream = page->SaveToStream();
  page->GetWordN(1)->SetText("Edited");
  stream = page->SaveToStream();  // the same stream again: only the last state

  // The first page still exists, so the restored one goes in at position 2 and the count becomes
  // 2. Both edits must show, although the first was made before the earlier save.
  auto back = control_.Pages().AddFromStream(2, stream);
  PageContent expected = Sample();
  expected.regions[0].lines[0].words[0].text = "Edited";
  expected.regions[0].lines[0].words[1].text = "line";
  EXPECT_EQ(back->Content(), expected);
  EXPECT_EQ(back->Width(), 2550);
  EXPECT_EQ(back->Template().Item(2)->Kind(), zonekind::kPicture);
  EXPECT_EQ(back->Regions().Item(2)->FromArea(), 3);
  ASSERT_EQ(back->WordCount(), 2);
  EXPECT_EQ(back->GetIndexOfWord(back->Regions().Item(1)->Lines().Item(1)->Words().Item(2)), 2);
  EXPECT_EQ(control_.Pages().Count(), 2);
  // No statistics come back: the program keeps them in tags.
  int32_t c, i, s, b, t;
  EXPECT_THROW(back->GetStatistics(c, i, s, b, t), Error);
}

struct DamageCase {
  const char* name;
  std::function<std::string(const std::string&)> damage;
  int32_t error;
};

class DamagedStream : public PageStream, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStream, RaisesAndAddsNothing) {
  const std::string good = detail::EncodePage(Sample());
  const std::string bad = GetParam().damage(good);
  try {
    control_.Pages().AddFromStream(1, bad);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), GetParam().error) << e.what();
  }
  // A stream that is refused must leave no half-built page in the collection.
  EXPECT_EQ(control_.Pages().Count(), 0);
}

// The order of the decoder's checks matters here. Changing byte 8 also spoils the checksum, yet
// the version error is expected, so the version has to be judged before the checksum. The foreign
// text is given its length, 15, because a plain literal would end at its zero byte. Cut, altered
// or lengthened streams that keep their opening bytes count as damaged.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStream,
    ::testing::Values(
        DamageCase{"Empty", [](const std::string&) { return std::string(); }, kErrStreamForeign},
        DamageCase{"Foreign", [](const std::string&) { return std::string("II*\0 a picture", 15); },
                   kErrStreamForeign},
        DamageCase{"NewerVersion", [](const std::string& good) { std::string s = good; s.at(8) = 2; return s; }, kErrStreamVersion},
        DamageCase{"OlderVersion", [](const std::string& good) { std::string s = good; s.at(8) = 0; return s; }, kErrStreamVersion},
        DamageCase{"CutShort", [](const std::string& good) { std::string s = good; return s.substr(0, s.size() - 7); },
                   kErrStreamDamaged},
        DamageCase{"HeaderOnly", [](const std::string& good) { std::string s = good; return s.substr(0, 12); }, kErrStreamDamaged},
        DamageCase{"FlippedBit", [](const std::string& good) { std::string s = good; s.at(40) ^= 4; return s; }, kErrStreamDamaged},
        DamageCase{"TrailingByte", [](const std::string& good) { std::string s = good; return s + "x"; }, kErrStreamDamaged}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(PageCodec, CountsAreCheckedAgainstTheBytesLeftEvenWithAGoodChecksum) {
  // A stream that promises four billion regions in a few bytes, with a
  // correct checksum, never allocates them.
  std::string s = detail::EncodePage(PageContent{});
  // An empty page has no zone bytes between the two counts, so the region count starts at 14 + 12
  // + 4 = 30. Filling bytes 30 to 33 with FF makes it 4294967295.
  const std::size_t regionCount = 14 + 12 + 4;  // header, dims, zone count
  for (int i = 0; i < 4; ++i) s[regionCount + i] = '\xFF';
  // The checksum covers all but the last four bytes, which hold it lowest byte first, so it is
  // computed after the count is changed. With a stale checksum the same error would come back and
  // the count check would go untested.
  const uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(s.data()), s.size() - 4);
  for (int i = 0; i < 4; ++i) s[s.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  try {
    (void)detail::DecodePage(s);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kErrStreamDamaged);
  }
}

TEST(PageCodec, MutatedStreamsNeverCrash) {
  const std::string seed = detail::EncodePage(Sample());
  std::mt19937 rng(20260422);
  // Every proper prefix is tried, from the empty string to one byte short of the whole, and each
  // must throw.
  for (std::size_t cut = 0; cut < seed.size(); ++cut) {
    EXPECT_THROW((void)detail::DecodePage(seed.substr(0, cut)), Error);
  }
  for (int round = 0; round < 5000; ++round) {
    std::string s = seed;
    const int edits = 1 + static_cast<int>(rng() % 6);
    // An edit may write the value already there, so a mutant can equal the seed and decode
    // properly; that is why no throw is demanded. Only Error is caught, so an exception of another
    // type, such as a failed allocation, fails the test. The fixed seed gives the same mutants on
    // each run.
    for (int e = 0; e < edits; ++e) s[rng() % s.size()] = static_cast<char>(rng());
    try {
      (void)detail::DecodePage(s);
    } catch (const Error&) {
      // refused: what a damaged stream must give
    }
  }
}

}  // namespace
}  // namespace zt::ocr
