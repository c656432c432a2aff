// Zandrel Tessaly - GPL-3.0-or-later
#include "app/common/tagproplist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fileModule::GetPropValueFromTag;
using fileModule::SetPropValueInTag;

// Checks tag reading and writing with two tables. The first only reads, while the second writes
// and then reads the result back, so both functions must agree on where an entry starts.
TEST(TagPropList, ReadsNamesOnlyAtEntryStarts) {
  struct Case {
    const char* tag;
    const char* name;
    const char* value;
  } cases[] = {
      {"XZoom=7;Zoom=3", "Zoom", "3"},
      {"XZoom=7", "Zoom", ""},
      {"A=x=y;B=1", "A", "x=y"},
      {"A=;B=1", "A", ""},
      {"A=1;", "B", ""},
      {"A=1;A=2", "A", "1"},
      {"lockout=1", "LOCKOUT", "1"},
      {"Ellipse=True;", "ellipse", "True"},
      {"A=1", "", ""},
      {"Name=Ökonomie;Ä=ü", "ä", "ü"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPropValueFromTag(c.tag, c.name), c.value) << c.tag << " / " << c.name;
}

// Appending adds its own ";" even after a trailing one, hence "A=1;;B=2". With a repeated name
// only the first entry changes, which is also the one a later read finds.
TEST(TagPropList, WritesInPlaceOrAppends) {
  struct Case {
    const char* tag;
    const char* name;
    const char* value;
    const char* result;
  } cases[] = {
      {"", "Zoom", "5", "Zoom=5"},
      {"Zoom=5", "OS", "Windows", "Zoom=5;OS=Windows"},
      {"Zoom=5;OS=Windows;Lockout=0", "os", "Other", "Zoom=5;os=Other;Lockout=0"},
      {"A=1;", "B", "2", "A=1;;B=2"},
      {"A=1;A=2", "A", "3", "A=3;A=2"},
      {"XA=1", "A", "2", "XA=1;A=2"},
      {"A=1;B=2", "B", "", "A=1;B="},
      {"A=1", "", "9", "A=1"},
  };
  for (const Case& c : cases) {
    const std::string out = SetPropValueInTag(c.tag, c.name, c.value);
    EXPECT_EQ(out, c.result) << c.tag << " / " << c.name;
    // An empty name stores nothing and reads as empty, so the "9" of the last row could not be
    // read back.
    if (*c.name) {
      EXPECT_EQ(GetPropValueFromTag(out, c.name), c.value);
    }
  }
}

}  // namespace
