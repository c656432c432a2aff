// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/twaincontainer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace capturon::twain {
namespace {

// Builds TWAIN containers from raw bytes and checks how they describe themselves, find their
// current item and answer Contains. Block copies the bytes into a TwAlloc handle as they stand, so
// the tests spell out the packed layout: a two-byte item type, then counts, indexes and items with
// the low byte first.
TW_HANDLE Block(std::initializer_list<uint8_t> bytes) {
  TW_HANDLE h = TwAlloc(bytes.size());
  std::memcpy(TwLock(h), bytes.begin(), bytes.size());
  return h;
}

TEST(TwainContainer, OneValuesDescribeTheirItem) {
  CContainerOneValue u;
  // Only the low 16 bits survive, so 0x10002 reads back as 2.
  u.SetUInt16(0x10002);
  EXPECT_EQ(u.Describe(), "UInt16(2)");
  EXPECT_TRUE(u.Contains(2));
  CContainerOneValue b;
  b.SetBool(1);
  EXPECT_EQ(b.Describe(), "Bool(true)");
  CContainerOneValue f;
  f.SetFix32(TW_FIX32{8, 32768});
  EXPECT_EQ(f.Describe(), "Fix32(8.500000)");
  // GetValue gives just the whole part of a Fix32, so Contains(8) holds for 8.5.
  EXPECT_EQ(f.GetCurrent()->GetValue(), 8);
  EXPECT_TRUE(f.Contains(8));
  CContainerOneValue i16(Block({TWTY_INT16, 0, 0xFE, 0xFF, 0, 0}));
  EXPECT_EQ(i16.Describe(), "Int16(-2)");
  CContainerOneValue i32(Block({TWTY_INT32, 0, 1, 0, 0, 0}));
  EXPECT_EQ(i32.GetCurrent(), nullptr);  // no item class for Int32
  EXPECT_EQ(DescribeContainer(nullptr), "BOGUS VALUE!");
}

TEST(TwainContainer, RangesEnumerationsAndArrays) {
  // A Fix32 range -1000..1000, current 0.
  CContainerRange range(Block({TWTY_FIX32, 0, 0x18, 0xFC, 0, 0, 0xE8, 0x03, 0, 0, 1, 0, 0, 0,
                               0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(range.Describe(),
            "Range Fix32(-1000.000000)..Fix32(1000.000000); current value = Fix32(0.000000)");
  // A range answers false even for its own current value.
  EXPECT_FALSE(range.Contains(0));
  // An enumeration of UInt16 {0, 2}, current index 1.
  CContainerEnum e(Block({TWTY_UINT16, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}));
  EXPECT_EQ(e.Describe(), "Enumeration; current value = UInt16(2)");
  EXPECT_TRUE(e.Contains(2));
  EXPECT_FALSE(e.Contains(1));
  EXPECT_EQ(e.GetItem(2), nullptr);
  CContainerArray a(Block({TWTY_UINT16, 0, 1, 0, 0, 0, 7, 0}));
  EXPECT_EQ(a.Describe(), "Array");
  EXPECT_EQ(a.GetCurrent(), nullptr);
  EXPECT_TRUE(a.Contains(7));
  // Frame items have no item class: no items, nothing contained.
  CContainerArray frames(Block({TWTY_FRAME, 0, 1, 0, 0, 0, 1, 2, 3, 4}));
  EXPECT_EQ(frames.GetItem(0), nullptr);
  EXPECT_FALSE(frames.Contains(1));
}

TEST(TwainContainer, CountsThatClaimMoreThanTheBlockHoldsStayInside) {
  // The count claims 0x7FFFFFFF items but the bytes hold one, so item 1 must be refused.
  CContainerArray a(Block({TWTY_UINT16, 0, 0xFF, 0xFF, 0xFF, 0x7F, 5, 0}));
  EXPECT_NE(a.GetItem(0), nullptr);
  EXPECT_EQ(a.GetItem(1), nullptr);
  EXPECT_FALSE(a.Contains(6));
  // Nine items are claimed with index 8 as current, yet the block ends before the first.
  CContainerEnum e(Block({TWTY_FIX32, 0, 9, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(e.GetCurrent(), nullptr);
  EXPECT_EQ(e.Describe(), "Enumeration; current value = BOGUS VALUE!");
  CContainerRange shortRange(Block({TWTY_UINT16, 0, 1}));
  EXPECT_EQ(shortRange.GetCurrent(), nullptr);
  EXPECT_EQ(CreateContainer(9, nullptr), nullptr);
}

TEST(TwainContainer, CapabilityNames) {
  EXPECT_EQ(CapabilityName(4101), "CAP_SUPPORTEDCAPS");
  EXPECT_EQ(CapabilityName(4112), "Unknown capability 4112");
  EXPECT_EQ(CapabilityName(ICAP_UNDEFINEDIMAGESIZE), "ICAP_UNDEFINEDIMAGESIZE");
  EXPECT_EQ(CapabilityName(0x1102), "Unknown capability 4354");
  EXPECT_EQ(CapabilityName(CAP_DUPLEXENABLED), "CAP_DUPLEXENABLED");
  int known = 0;
  // The counter is wider than the id on purpose: a 16-bit one would wrap to 0 and never reach
  // 0x10000. Naming another capability changes the expected 64.
  for (uint32_t id = 0; id < 0x10000; ++id)
    known += CapabilityName(static_cast<uint16_t>(id)).rfind("Unknown", 0) != 0;
  EXPECT_EQ(known, 64);
}

}  // namespace
}  // namespace capturon::twain
