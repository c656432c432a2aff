// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/overrides.h"

#include <gtest/gtest.h>

#include "controls/scanner/profilefile.h"
#include "platform/core/roots.h"
#include "platform/testing/testroots.h"

namespace capturon {
namespace {

// GoogleTest builds a new fixture object for each test, so roots_ is set up before a test body and
// torn down after it. The first test relies on this, because it expects an unseeded start, and
// tests that need the quirk tables seed them themselves.
class Overrides : public ::testing::Test {
 protected:
  zt::testing::ScopedRoots roots_;
};

TEST_F(Overrides, SeedingWritesTheTablesOnceAndNeverOverAValueSet) {
  EXPECT_TRUE(OverridesNeedSeeding());
  // The hash of the two tables as they are printed.
  EXPECT_EQ(QuirkTableVersion(), -1197765220);
  SeedScannerQuirks();
  EXPECT_FALSE(OverridesNeedSeeding());
  EXPECT_EQ(GetOverrideValue("ConfigDataExists", "Exists", 0), 1);
  // The stored version is compared with the tables. Line by line below, overwriting it with 3 is
  // enough to make OverridesNeedSeeding() true again, although Exists is still 1.
  EXPECT_EQ(GetOverrideValue("ConfigDataExists", "Version", 0), QuirkTableVersion());
  EXPECT_EQ(GetOverrideValue("VistaScan32*", "HoldScanner", -1), 0);
  EXPECT_EQ(GetOverrideValue("UMAX ScanIt/32  V3.30", "NativeScan", 0), 1);
  EXPECT_EQ(GetButtonLaunchType("{21538DC0-B49F-11D3-B981-00104B130C19}"), 2);

  // A value someone set survives; a "-1" left by hand is filled again.
  ASSERT_TRUE(SetOverrideValue("Canon*", "NativeScan", 7));
  // Written through the file itself, because SetOverrideValue() with -1 deletes the key and would
  // not leave a "-1" behind.
  ASSERT_TRUE(OverrideFile()->Write("CanoScan*", "HoldScanner", "-1"));
  ASSERT_TRUE(OverrideFile()->Write("ConfigDataExists", "Version", "3"));
  EXPECT_TRUE(OverridesNeedSeeding());
  SeedScannerQuirks();
  EXPECT_EQ(GetOverrideValue("Canon*", "NativeScan", 0), 7);
  EXPECT_EQ(GetOverrideValue("CanoScan*", "HoldScanner", -1), 0);
  EXPECT_EQ(OverrideFilePath(), zt::roots::CommonDataDir() + "/Capturon.ini");
}

// The first two rows ask one scanner for two keys and get them from different sections, so a
// section with the full name does not end the search for a key it lacks.
TEST_F(Overrides, LookupFallsBackToPrefixSectionsKeyByKey) {
  SeedScannerQuirks();
  struct Case {
    const char* scanner;
    const char* key;
    int32_t def, expect;
  } cases[] = {
      {"Canon DR-2080C TWAIN", "NativeScan", 0, 1},      // from "Canon*"
      {"Canon DR-2080C TWAIN", "SimulateCancel", 0, 1},  // the full name
      {"Epson Perfection 3170", "HoldScanner", -1, 0},
      {"Epson Perfection 3170", "BrightnessUsesThreshold", 0, 1},
      {"Kodak Scanner: i260", "NativeScan", 0, 1},       // cut at the last blank
      {"hp scanjet 8200 series", "DuplexSupported", -1, 0},
      {"HP SCANJET 8200 series", "HoldScanner", -1, 0},  // case does not count
      {"Canon", "NativeScan", 0, 0},                     // no blank: one lookup
      {"", "NativeScan", 5, 5},
  };
  // Where a row finds a value, def differs from expect, so a failed lookup cannot pass. The last
  // two rows have them equal because nothing is found.
  for (const Case& c : cases)
    EXPECT_EQ(GetOverrideValue(c.scanner, c.key, c.def), c.expect) << c.scanner << " " << c.key;
}

TEST_F(Overrides, SettingMinusOneDeletesAndEmptyOrTextValuesRead) {
  SeedScannerQuirks();
  // The 0 under the full name hides the 1 from "Canon*". Once -1 has deleted it, the same lookup
  // reaches the prefix section again and gives 1.
  ASSERT_TRUE(SetOverrideValue("Canon DR-2080C TWAIN", "NativeScan", 0));
  EXPECT_EQ(GetOverrideValue("Canon DR-2080C TWAIN", "NativeScan", 5), 0);
  ASSERT_TRUE(SetOverrideValue("Canon DR-2080C TWAIN", "NativeScan", -1));
  EXPECT_EQ(GetOverrideValue("Canon DR-2080C TWAIN", "NativeScan", 5), 1);
  ASSERT_TRUE(OverrideFile()->Write("X Y", "A", ""));
  ASSERT_TRUE(OverrideFile()->Write("X*", "A", "4"));
  ASSERT_TRUE(OverrideFile()->Write("X Y", "B", "text"));
  EXPECT_EQ(GetOverrideValue("X Y", "A", 9), 4);  // empty is not set
  // Text without a number still counts as set, so the answer is 0 and not the default 9.
  EXPECT_EQ(GetOverrideValue("X Y", "B", 9), 0);
}

// 100 is the answer for a button with no entry.
TEST_F(Overrides, ButtonLaunchTypes) {
  EXPECT_EQ(GetButtonLaunchType("{A6C5A715-8C6E-11d2-977A-0000F87A926F}"), 100);
  SeedButtonDefaults();
  EXPECT_EQ(GetButtonLaunchType("{A6C5A715-8C6E-11d2-977A-0000F87A926F}"), 1);
  EXPECT_EQ(GetButtonLaunchType("{00000000-0000-0000-0000-000000000000}"), 100);
  // With false an existing value stays, here the seeded 1. With true it is replaced by 3.
  SetButtonLaunchType("{A6C5A715-8C6E-11d2-977A-0000F87A926F}", 3, false);
  EXPECT_EQ(GetButtonLaunchType("{A6C5A715-8C6E-11d2-977A-0000F87A926F}"), 1);
  SetButtonLaunchType("{A6C5A715-8C6E-11d2-977A-0000F87A926F}", 3, true);
  EXPECT_EQ(GetButtonLaunchType("{A6C5A715-8C6E-11d2-977A-0000F87A926F}"), 3);
}

TEST_F(Overrides, TheSelectedScannersValuesAreLookedUp) {
  ASSERT_TRUE(SetOverrideValue("Fake Scanner", "ShowUI", 1));
  SelectedScanner selected;
  EXPECT_EQ(selected.Override("ShowUI", -1), -1);  // none selected yet
  selected.SetName("Fake Scanner");
  EXPECT_EQ(selected.Override("ShowUI", -1), 1);
  // An empty name counts as no selection, so the default comes back.
  selected.SetName("");
  EXPECT_EQ(selected.Override("ShowUI", -1), -1);
}

}  // namespace
}  // namespace capturon
