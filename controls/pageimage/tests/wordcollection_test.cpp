// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/wordcollection.h"

#include "controls/pageimage/richtextparser.h"

#include <gtest/gtest.h>

namespace Docuvant {
namespace {

// Checks that a word collection copies what it needs from a parsed layer, numbers its words from
// 1, and gives out enumerators that each keep their own position. The first test destroys the
// layer and then the collection, and still reads words through the enumerator; the second uses a
// layer without words.
TEST(WordCollection, ItemsRectsAndEnumeration) {
  std::unique_ptr<CObjectEnumerator> e;
  {
    auto layer = std::make_unique<CRichTextParser>();
    layer->Parse("{\\rtf1 {\\*\\zndr 1,2,3,4}a\\\\b c d}");
    CWordCollection words(*layer);
    layer.reset();  // the collection is a snapshot
    ASSERT_EQ(words.Count(), 3);
    std::shared_ptr<CWord> w;
    EXPECT_EQ(words.Item(0, w), E_FAIL);
    EXPECT_EQ(words.Item(4, w), E_FAIL);
    ASSERT_EQ(words.Item(1, w), S_OK);
    EXPECT_EQ(w->Text(), "a\\b");
    int32_t l = 0, t = 0, r = 0, b = 0;
    EXPECT_EQ(w->GetRect(1, l, t, r, b), S_OK);
    EXPECT_EQ(r, 3);
    for (int32_t bad : {0, 2}) {
      ClearErrorInfo();
      EXPECT_EQ(w->GetRect(bad, l, t, r, b), DISP_E_EXCEPTION);
      EXPECT_EQ(GetErrorInfo().description,
                "Index out of range; use a 1-based index");
    }
    e = words.NewEnum();
  }
  // The enumerator outlives its collection.
  std::vector<std::shared_ptr<CWord>> got;
  uint32_t fetched = 0;
  EXPECT_EQ(e->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  // The clone starts at position 2, where the original stands, and moving it leaves the original
  // there.
  auto clone = e->Clone();
  EXPECT_EQ(clone->Next(5, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(got[0]->Text(), "d");
  EXPECT_EQ(got[1], nullptr);
  // One item is left, so skipping 5 fails but still moves to the end, and the next call delivers
  // nothing.
  EXPECT_EQ(e->Skip(5), S_FALSE);
  EXPECT_EQ(e->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  e->Reset();
  // Skipping exactly as many items as remain is still a success.
  EXPECT_EQ(e->Skip(3), S_OK);
}

TEST(WordCollection, EmptyLayer) {
  CRichTextParser layer;
  layer.Parse("");
  CWordCollection words(layer);
  EXPECT_EQ(words.Count(), 0);
  std::vector<std::shared_ptr<CWord>> got;
  EXPECT_EQ(words.NewEnum()->Next(1, got, nullptr), S_FALSE);
}

}  // namespace
}  // namespace Docuvant
