// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/objectcollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ctlcommon {
namespace {

// Fills a collection with fourteen elements and reads them back by index and through enumerators.
// The ids run from 1 to 14 like the 1-based index, so a wrong position shows up as a wrong id.
struct Site {
  int id;
};

using Sites = CObjectCollection<Site>;

Sites Fourteen(std::vector<std::size_t>* capacities = nullptr) {
  Sites sites;
  for (int i = 1; i <= 14; ++i) {
    sites.Add(std::make_shared<Site>(Site{i}));
    if (capacities) capacities->push_back(sites.Capacity());
  }
  return sites;
}

TEST(ObjectCollection, ItemIsOneBasedAndOutOfRangeFails) {
  std::vector<std::size_t> caps;
  Sites sites = Fourteen(&caps);
  EXPECT_EQ(sites.Count(), 14);
  // Room for one is reserved at the start and doubled when full: the third Add finds 2 of 2 used
  // and goes to 4, the ninth goes from 8 to 16.
  EXPECT_EQ(caps, (std::vector<std::size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16}));
  std::shared_ptr<Site> s;
  // As an unsigned number -1 becomes 4294967295, so the upper bound check catches it.
  for (int bad : {0, 15, -1}) EXPECT_EQ(sites.Item(bad, s), kFail) << bad;
  ASSERT_EQ(sites.Item(1, s), kOk);
  EXPECT_EQ(s->id, 1);
  std::shared_ptr<Site> again;
  sites.Item(1, again);
  EXPECT_EQ(s, again);
}

TEST(ObjectCollection, EnumeratorNextSkipResetClone) {
  Sites sites = Fourteen();
  auto e = sites.NewEnum();
  std::vector<std::shared_ptr<Site>> out;
  for (int i = 1; i <= 14; ++i) {
    ASSERT_EQ(e->Next(1, out), kOk);
    EXPECT_EQ(out[0]->id, i);
  }
  // Starts at 99 to show that Next writes the count even when it fetches nothing.
  std::size_t fetched = 99;
  EXPECT_EQ(e->Next(1, out, &fetched), kFalse);
  EXPECT_EQ(fetched, 0u);

  e->Reset();
  EXPECT_EQ(e->Next(20, out, &fetched), kFalse);
  EXPECT_EQ(fetched, 14u);

  e->Reset();
  // Skipping too far moves to the end instead of staying put, so the Next below finds nothing.
  EXPECT_EQ(e->Skip(20), kFalse);
  EXPECT_EQ(e->Next(1, out), kFalse);
  EXPECT_EQ(e->Reset(), kOk);
  e->Next(1, out);
  EXPECT_EQ(out[0]->id, 1);

  e->Next(1, out);
  // The clone starts at the current position, 2, and then moves on its own: both hand out 3.
  auto clone = e->Clone();
  clone->Next(1, out);
  EXPECT_EQ(out[0]->id, 3);
  e->Next(1, out);
  EXPECT_EQ(out[0]->id, 3);
  clone->Next(1, out);
  EXPECT_EQ(out[0]->id, 4);
}

TEST(ObjectCollection, EnumeratorOutlivesItsCollection) {
  std::shared_ptr<Sites::CObjectEnumerator> e;
  {
    Sites sites = Fourteen();
    e = sites.NewEnum();
    // The enumerator shares the vector, so Add copies it first and leaves the enumerator with
    // fourteen.
    sites.Add(std::make_shared<Site>(Site{15}));  // later elements are not seen
  }
  std::vector<std::shared_ptr<Site>> out;
  std::size_t fetched = 0;
  EXPECT_EQ(e->Next(20, out, &fetched), kFalse);
  EXPECT_EQ(fetched, 14u);
  EXPECT_EQ(out.back()->id, 14);
}

}  // namespace
}  // namespace ctlcommon
