// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/registryclasses.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "controls/speech/emphasis.h"
#include "controls/speech/vocaloninfo.h"
#include "controls/speech/voicefilesettings.h"
#include "platform/core/text.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using namespace vocalon;
using zt::registry::RegistryControl;
using zt::registry::TypedValue;
using zt::registry::ValueType;

// Checks the registry key classes on both the machine and the user root, and the voice settings
// built on them: the ignore mark and the paths of the voice files. Many tests write through one
// route and look through another, such as copying with CRegistryKey and reading with the registry
// instance. That instance is shared, so the fixture resets it around each test. The voice file
// tests derive from the same fixture and run once for each of the two ways of reading settings.
class RegistryClassesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegistryControl::Reset(); }
  void TearDown() override { RegistryControl::Reset(); }

  // Create also opens a key that exists and keeps its values, so a test may call this repeatedly
  // for one path. The EXPECT does not stop the test, and the pointer returned may be null.
  std::unique_ptr<CRegistryKey> MachineKey(const std::string& path) {
    auto key = CMachineRegistry(path).Create();
    EXPECT_TRUE(key) << path;
    return key;
  }
  // Names by index up to the first empty one.
  static std::vector<std::string> KeyNames(const CRegistryKey& key) {
    std::vector<std::string> names;
    for (int32_t i = 0; !key.EnumKeyName(i).empty(); ++i) names.push_back(key.EnumKeyName(i));
    return names;
  }

  zt::testing::ScopedRoots roots;
};

TEST_F(RegistryClassesTest, ReadsTakeOnlyTheirTypes) {
  auto key = MachineKey("Software\\ZNDL\\Typed");
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->SetValue("Sz", "text"));
  ASSERT_TRUE(key->SetValue("Expand", TypedValue{ValueType::kExpandString, "%HOME%\\x"}));
  // Above 2147483647, the largest signed 32-bit number, so a trip through a signed type would
  // show.
  ASSERT_TRUE(key->SetValue("Number", 4000000000u));
  ASSERT_TRUE(key->SetValue("Bytes", TypedValue{ValueType::kBinary, "ab"}));

  struct Case {
    const char* name;
    bool isString;
    bool isNumber;
  };
  for (const Case& c :
       {Case{"Sz", true, false}, Case{"Expand", true, false}, Case{"Number", false, true},
        Case{"Bytes", false, false}, Case{"Missing", false, false}}) {
    SCOPED_TRACE(c.name);
    // Starting from true shows that a read which finds nothing clears the flag and does not merely
    // leave it alone.
    bool found = true;
    const std::string s = key->ReadString(c.name, "dflt", &found);
    EXPECT_EQ(found, c.isString);
    // When the value exists, this only checks that the default plays no part; the contents are
    // compared after the loop.
    EXPECT_EQ(s, c.isString ? key->ReadString(c.name) : "dflt");
    found = true;
    const uint32_t n = key->ReadDWORD(c.name, 7, &found);
    EXPECT_EQ(found, c.isNumber);
    EXPECT_EQ(n, c.isNumber ? key->ReadDWORD(c.name) : 7u);
  }
  // Value names are found whatever their case.
  EXPECT_EQ(key->ReadString("sz"), "text");
  // Expand strings are never expanded.
  EXPECT_EQ(key->ReadString("EXPAND"), "%HOME%\\x");
  EXPECT_EQ(key->ReadDWORD("number"), 4000000000u);
}

TEST_F(RegistryClassesTest, OpenCreateAndAccess) {
  EXPECT_FALSE(CMachineRegistry("Software\\ZNDL\\New").Open(RegAccess::kRead));
  // Asking for full access does not create a missing key; only Create does.
  EXPECT_FALSE(CMachineRegistry("Software\\ZNDL\\New").Open(RegAccess::kAllAccess));
  auto created = CMachineRegistry("Software\\ZNDL\\New").Create();
  ASSERT_TRUE(created);
  EXPECT_TRUE(created->Writable());
  EXPECT_TRUE(created->SetValue("v", 1u));

  // Key paths, too, are matched without regard to case.
  auto reader = CMachineRegistry("software\\zndl\\new").Open(RegAccess::kRead);
  ASSERT_TRUE(reader);
  EXPECT_FALSE(reader->Writable());
  // A write through a key opened for reading returns false and leaves the stored value as it was.
  EXPECT_FALSE(reader->SetValue("v", 2u));
  EXPECT_EQ(reader->ReadDWORD("v"), 1u);
  auto writer = CMachineRegistry("Software\\ZNDL\\New").Open(RegAccess::kAllAccess);
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->SetValue("v", 2u));
  // The reader was opened before this write, so an open key shows current values and not a
  // snapshot.
  EXPECT_EQ(reader->ReadDWORD("v"), 2u);

  // The user's root is another tree.
  EXPECT_FALSE(CUserRegistry("Software\\ZNDL\\New").Open(RegAccess::kRead));
  EXPECT_TRUE(CUserRegistry("Software\\ZNDL\\New").Create());
}

TEST_F(RegistryClassesTest, EnumeratesNamesByIndex) {
  auto key = MachineKey("Enum");
  ASSERT_TRUE(key);
  key->SetValue("b", "2");
  key->SetValue("A", 1u);
  // One call creates both levels. Only direct subkeys are listed, so Deep does not appear under
  // this key and the count is 2.
  ASSERT_TRUE(key->CreateSubKey("Zeta\\Deep"));
  ASSERT_TRUE(key->CreateSubKey("alpha"));
  // Names come sorted, not in the order they were written: b was stored first.
  EXPECT_EQ(key->EnumValueName(0), "A");
  EXPECT_EQ(key->EnumValueName(1), "b");
  EXPECT_EQ(key->EnumValueName(2), "");
  EXPECT_EQ(key->EnumValueName(-1), "");
  // The order ignores case; by byte value, Zeta would come before alpha.
  EXPECT_EQ(KeyNames(*key), (std::vector<std::string>{"alpha", "Zeta"}));
  EXPECT_EQ(key->SubKeyCount(), 2);
  EXPECT_EQ(key->EnumKeyName(-1), "");
  EXPECT_EQ(key->OpenSubKey("ZETA", RegAccess::kRead)->SubKeyCount(), 1);
}

TEST_F(RegistryClassesTest, CopyTreeCopiesValuesWithTypesAndEverySubkey) {
  auto source = MachineKey("Src");
  ASSERT_TRUE(source);
  // An empty name is a value in its own right, and the copy must carry it along.
  source->SetValue("", "unnamed");
  source->SetValue("Port", "COM1");
  source->SetValue("Installed", 1u);
  source->CreateSubKey("Child")->SetValue("Expand", TypedValue{ValueType::kExpandString, "%TEMP%"});
  source->CreateSubKey("Child\\Grand")->SetValue("Bytes", TypedValue{ValueType::kBinary, "\x01"});
  // A subkey with no values and no children must be copied too.
  source->CreateSubKey("Empty");

  auto target = CUserRegistry("Dst").Create();
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->CopyTree(*source));

  // The copy is checked through the registry instance, so a fault shared by CRegistryKey's own
  // writes and reads cannot hide.
  auto& reg = RegistryControl::Instance();
  auto dst = reg.OpenKey(reg.CurrentUserRoot(), "Dst");
  EXPECT_EQ(dst.Typed("")->data, "unnamed");
  EXPECT_EQ(dst.Typed("Port")->type, ValueType::kString);
  EXPECT_EQ(dst.DwordValue("Installed"), 1u);
  auto child = reg.OpenKey(reg.CurrentUserRoot(), "Dst\\Child");
  EXPECT_EQ(child.Typed("Expand")->type, ValueType::kExpandString);
  auto grand = reg.OpenKey(reg.CurrentUserRoot(), "Dst\\Child\\Grand");
  EXPECT_EQ(grand.Typed("Bytes")->type, ValueType::kBinary);
  EXPECT_EQ(grand.Typed("Bytes")->data, "\x01");
  EXPECT_TRUE(reg.KeyExists(reg.CurrentUserRoot(), "Dst\\Empty"));
  EXPECT_EQ(KeyNames(*target), (std::vector<std::string>{"Child", "Empty"}));
}

TEST_F(RegistryClassesTest, CopyTreeRefusesToCopyIntoItself) {
  auto source = MachineKey("Loop");
  ASSERT_TRUE(source);
  source->SetValue("v", "1");
  source->CreateSubKey("Inner");
  // Opened with different case, as is the next key, so the refusal cannot rest on comparing the
  // spelling of the paths.
  auto inner = source->OpenSubKey("inner", RegAccess::kAllAccess);
  auto same = CMachineRegistry("LOOP").Open(RegAccess::kAllAccess);
  EXPECT_FALSE(inner->CopyTree(*source));
  // The same key through a second object: what counts is the key it refers to, not the object.
  EXPECT_FALSE(same->CopyTree(*source));
  // The refusal comes before anything is copied, so neither a subkey nor a value has appeared in
  // the target.
  EXPECT_EQ(inner->SubKeyCount(), 0);
  EXPECT_EQ(inner->EnumValueName(0), "");
  // A sibling whose name only begins like the source is not inside it.
  auto beside = MachineKey("Loop2");
  EXPECT_TRUE(beside->CopyTree(*source));
  EXPECT_EQ(beside->ReadString("v"), "1");
}

TEST_F(RegistryClassesTest, DeleteTreeTakesTheSubtreeOnly) {
  auto top = MachineKey("Top");
  ASSERT_TRUE(top);
  top->CreateSubKey("A\\B\\C")->SetValue("v", "1");
  top->CreateSubKey("A\\D");
  // AB begins with the name of the deleted key but is its sibling; deleting by bare text prefix
  // would take it as well.
  top->CreateSubKey("AB")->SetValue("kept", "yes");
  top->OpenSubKey("A", RegAccess::kAllAccess)->SetValue("w", 2u);

  EXPECT_TRUE(top->DeleteTree("a"));
  EXPECT_EQ(KeyNames(*top), (std::vector<std::string>{"AB"}));
  EXPECT_EQ(top->OpenSubKey("AB", RegAccess::kRead)->ReadString("kept"), "yes");
  auto& reg = RegistryControl::Instance();
  EXPECT_FALSE(reg.KeyExists(reg.MachineRoot(), "Top\\A\\B\\C"));
  // A value of a deleted key reads as absent, and asking for it is not an error.
  EXPECT_EQ(reg.ReadValue(reg.MachineRoot(), "Top\\A", "w"), std::nullopt);

  EXPECT_FALSE(top->DeleteTree("A"));  // gone already
  EXPECT_FALSE(top->DeleteTree(""));   // never the key itself
  // A lone separator names no subkey, so it is refused just like the empty name.
  EXPECT_FALSE(top->DeleteTree("\\"));
  EXPECT_TRUE(reg.KeyExists(reg.MachineRoot(), "Top"));
}


TEST_F(RegistryClassesTest, ARootThatCannotBeWrittenStillReads) {
  {
    auto key = MachineKey("Software\\ZNDL\\Kept");
    key->SetValue("Port", "COM2");
    key->CreateSubKey("Sub");
  }
  // Dropping the instance makes the reads below depend on what was stored, not on what was still
  // held in memory.
  RegistryControl::Reset();
  zt::testing::WithoutWriteAccess(roots.Base() + "/machine", [] {
    // Reset again with write access gone, so that the new instance meets the directory in that
    // state.
    RegistryControl::Reset();
    auto key = CMachineRegistry("Software\\ZNDL\\Kept").Open(RegAccess::kRead);
    // Inside the lambda a failed ASSERT leaves only the lambda; the code around it still runs.
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("Port"), "COM2");
    EXPECT_EQ(key->EnumKeyName(0), "Sub");
    // Writes, deletion, opening for full access and creation each report failure by false or an
    // empty pointer and do not throw.
    EXPECT_FALSE(key->SetValue("Port", "COM3"));
    EXPECT_FALSE(key->DeleteTree("Sub"));
    // The same key opened for reading above; only the request for full access fails.
    EXPECT_FALSE(CMachineRegistry("Software\\ZNDL\\Kept").Open(RegAccess::kAllAccess));
    EXPECT_FALSE(CMachineRegistry("Software\\ZNDL\\Kept").Create());
    EXPECT_FALSE(CMachineRegistry("Software\\ZNDL\\Other").Create());
  });
}

// The voice lists' ignore mark is a number; written as one, and a value of
// another type (bar the number text earlier builds wrote) reads as absent.
TEST_F(RegistryClassesTest, IgnoreMarkIsANumber) {
  CVocalonInfo voice;
  voice.ModeInfo.szProductName = "Prod";
  voice.ModeInfo.szSpeaker = "Anna";
  auto& reg = RegistryControl::Instance();
  const char* kKey = "Software\\ZNDL\\IgnoredVoices";
  SetVoiceIgnored(voice, true);
  // The value name is the product name followed directly by the speaker: "Prod" and "Anna" give
  // "ProdAnna".
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), kKey).Typed("ProdAnna")->type, ValueType::kDword);
  EXPECT_TRUE(IsVoiceIgnored(voice));
  for (const TypedValue& other :
       {TypedValue{ValueType::kExpandString, "1"}, TypedValue{ValueType::kBinary, "\x01"}}) {
    // Each pass replaces the numeric mark under the same name, so the earlier 1 cannot be what is
    // read.
    reg.CreateKey(reg.MachineRoot(), kKey).SetTyped("ProdAnna", other);
    EXPECT_FALSE(IsVoiceIgnored(voice));
  }
  // A user's mark of another type hides nothing.
  reg.CreateKey(reg.MachineRoot(), kKey).SetDword("ProdAnna", 1);
  reg.CreateKey(reg.CurrentUserRoot(), kKey).SetTyped("ProdAnna", {ValueType::kBinary, ""});
  // The user's value is not a number and is passed over, so the machine's 1 still applies.
  EXPECT_TRUE(IsVoiceIgnored(voice));
  reg.CreateKey(reg.CurrentUserRoot(), kKey).SetDword("ProdAnna", 0);
  // A numeric 0 from the user does count and overrides the machine's 1.
  EXPECT_FALSE(IsVoiceIgnored(voice));
}

// Each case runs with the settings read for one voice, and with the
// defaults read once for a whole list.
class VoiceFileSettingsTest : public RegistryClassesTest,
                              public ::testing::WithParamInterface<bool> {
 protected:
  // Stores the three defaults of one language. The language is two lower-case hex digits, so "09"
  // gives names such as Lang09_Pronunciation. This has to run before Read, which picks the values
  // up.
  void Defaults(const std::string& lang, const char* pron, const char* pho, const char* proof) {
    auto key = MachineKey("Software\\ZNDL");
    key->SetValue("Lang" + lang + "_Pronunciation", pron);
    key->SetValue("Lang" + lang + "_Phonetics", pho);
    key->SetValue("Lang" + lang + "_Proofread", proof);
  }
  // With the parameter true, the defaults are read as a set and then filled into the voice;
  // otherwise one call does both. The results must agree, since both runs share their
  // expectations. A null own key leaves only the defaults.
  void Read(CVocalonInfo& info, const CRegistryKey* own) {
    if (GetParam()) VoiceFileDefaults::Read().Fill(info, own);
    else ReadVoiceFileSettings(info, own);
  }
};
// Bool() supplies false and true, so each TEST_P below runs twice.
INSTANTIATE_TEST_SUITE_P(OneOrList, VoiceFileSettingsTest, ::testing::Bool());

TEST_P(VoiceFileSettingsTest, OwnKeyFirstThenTheLanguageDefaults) {
  Defaults("09", "/en/pron.txt", "/en/pho.txt", "/en/proof.txt");
  Defaults("0c", "/fr/pron.txt", "/fr/pho.txt", "/fr/proof.txt");
  MachineKey("Software\\ZNDL")->SetValue("LANG07_PRONUNCIATION", 7u);  // not a string: missing
  auto own = MachineKey("Software\\ZNDL\\SAPIDrivers\\Anna");
  own->SetValue("PronunciationFile", "/anna/pron.txt");
  own->SetValue("PhoneticsFile", "");  // empty: the default applies
  own->SetValue("ProofreadFile", 5u);  // not a string: missing

  CVocalonInfo info;
  info.ModeInfo.languageId = 0x0409;
  // Each file is settled on its own: the voice's non-empty string wins for pronunciation, while
  // the empty string and the number fall back to the language default.
  Read(info, own.get());
  EXPECT_EQ(info.szPronunciationFile, "/anna/pron.txt");
  EXPECT_EQ(info.szPhoneticsFile, "/en/pho.txt");
  EXPECT_EQ(info.szProofreadFile, "/en/proof.txt");

  // Only the low 8 bits name the language, in lower-case hex.
  CVocalonInfo french;
  french.ModeInfo.languageId = 0x080C;
  // The low byte of 0x080C is 0c, so the French defaults apply although the upper byte differs
  // from that of 0x0409.
  Read(french, nullptr);
  EXPECT_EQ(french.szPronunciationFile, "/fr/pron.txt");
  EXPECT_EQ(french.szProofreadFile, "/fr/proof.txt");

  CVocalonInfo none;
  none.ModeInfo.languageId = 0x0407;
  Read(none, nullptr);
  // The language's only stored default is a number, so nothing applies and the path stays empty.
  EXPECT_EQ(none.szPronunciationFile, "");
  EXPECT_EQ(none.szPhoneticsFile, "");
}

TEST_P(VoiceFileSettingsTest, PathsAreCutAt259CharactersOnACharacterBoundary) {
  // 300 two-byte characters.
  std::string longPath;
  // The result is 600 bytes. A cut at 259 bytes would fall inside the 130th character and leave
  // invalid UTF-8.
  for (int i = 0; i < 300; ++i) longPath += "\xc3\xa9";
  Defaults("09", longPath.c_str(), "/short", "");
  CVocalonInfo info;
  info.ModeInfo.languageId = 0x0409;
  Read(info, nullptr);
  // The limit counts characters, so the 259 kept here take up 518 bytes.
  EXPECT_EQ(zt::text::Length(info.szPronunciationFile), 259u);
  EXPECT_TRUE(zt::text::IsValidUtf8(info.szPronunciationFile));
  EXPECT_EQ(info.szPhoneticsFile, "/short");
  EXPECT_EQ(info.szProofreadFile, "");
}

}  // namespace
