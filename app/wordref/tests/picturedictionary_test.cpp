// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/picturedictionary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/core/application.h"
#include "app/wordref/frmpicturedictionaries.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/tests/wordreffakes.h"
#include "platform/core/files.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace wordreftest {
namespace {

namespace fs = std::filesystem;
using pictureDictionary::PictureDictionaries;

// Runs picture look-ups over real files in a folder tree of the test's own and reads the outcome
// from the fakes in Bench: the html of the pages, the messages, the usage lines and the tiled
// windows. SetUp builds the tree afresh, Dictionaries writes the stored keys and reloads the list,
// and a look-up comes after both. The fixture is new for each test but not for each case inside
// one, so the loops empty the windows or messages themselves. Other tests cover the menu made from
// the list, the word forms and the setup dialog, whose clicks are handed to the script before the
// dialog opens.
class PictureLookup : public ::testing::Test {
 protected:
  // Runs once, before the first fixture is constructed, so the runtime is already up when the
  // members b and script are made.
  static void SetUpTestSuite() { zt::forms::Runtime::Start(); }
  void SetUp() override {
    root_ = zt::testing::TestRootDir() + "/pictures";
    // Clears what an earlier test left, such as the fruit folder. Without it create_symlink below
    // would throw, because its links would already exist.
    fs::remove_all(root_);
    // Near misses sit beside the hits: "apple 2" is a numbered variant of "apple", "apple red" is
    // not, and "Cat.WMF" differs from its word in case.
    for (const char* f :
         {"animals/apple.wmf", "animals/apple 2.wmf", "animals/apple red.wmf", "animals/Cat.WMF",
          "animals/cat 1.jpg", "animals/pony.bmp", "animals/a\"b.wmf", "letters/b/banana.gif",
          "letters/banana.wmf", "tree/deep/er/zebra.ico", "tree/ASL Animations/hello.gif",
          "tree/hello.wmf", "other/apple.jpg", "targets/kiwi.wmf"})
      Touch(f);
    // A walk that followed links without remembering where it had been would go round
    // tree/deep/loop/deep/loop without end.
    fs::create_symlink(root_ + "/tree", root_ + "/tree/deep/loop");  // a link back up the tree
    fs::create_symlink(root_ + "/targets/kiwi.wmf", root_ + "/animals/kiwi.wmf.lnk");
  }
  // The content is no real picture; the tests go by file names alone. The parent folders are made
  // first, so a list of files is enough to describe a tree.
  void Touch(const std::string& relative) {
    const std::string path = root_ + "/" + relative;
    fs::create_directories(fs::path(path).parent_path());
    zt::files::ReplaceFile(path, "picture");
  }
  // Stores the dictionaries (name, folder under the root, options) and reloads.
  void Dictionaries(std::vector<std::tuple<std::string, std::string, int>> list, int flags = 3) {
    // Drops the keys of an earlier, longer list, so no entry from the previous case is left
    // behind.
    b.store.local.clear();
    b.store.local["PictureDictionaryCount"] = std::to_string(list.size());
    b.store.local["PictureDictionaryFlags"] = std::to_string(flags);
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Stored keys count from 1, while the list and the menu ids count from 0: the first
      // dictionary is PictDictName1 and mnuPictDictChoice_0.
      const std::string k = std::to_string(i + 1);
      b.store.local["PictDictName" + k] = std::get<0>(list[i]);
      // An empty folder stays empty; joined to the root it would name the whole test tree.
      b.store.local["PictDictPath" + k] = std::get<1>(list[i]).empty() ? "" : root_ + "/" + std::get<1>(list[i]);
      b.store.local["PictDictOptions" + k] = std::to_string(std::get<2>(list[i]));
    }
    // The keys went straight into the fake store, so the list loaded earlier knows nothing of them
    // until this call.
    Pictures().LoadPictureDictionaries(true);
  }
  PictureDictionaries& Pictures() { return b.lookup->Pictures(); }
  // The labels on the result pages, in order.
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (DocTag d : b.windows.DictionaryWindows()) {
      const std::string& html = b.windows.Doc(d).page.html;
      // "<b>" is three characters long, hence the two 3s: in "<b>cat</b>" at position 0 the end is
      // at 6, and 6 - 0 - 3 takes the three letters of "cat". The text is raw html, so a quote
      // comes out as &quot;.
      for (std::size_t at = html.find("<b>"); at != std::string::npos; at = html.find("<b>", at + 1))
        out.push_back(html.substr(at + 3, html.find("</b>", at) - at - 3));
    }
    return out;
  }
  std::string root_;
  Bench b{false};
  zt::forms::DialogScript script;
};

// The option bits are 1 for enabled, 2 for subfolders, 4 for letter folders and 8 for numbered
// variants; this value is 9.
constexpr int kEnabledNumbered = 1 | 8;

TEST_F(PictureLookup, PicturesOfAWord) {
  struct Case {
    const char* word;
    std::vector<std::tuple<std::string, std::string, int>> dictionaries;
    std::vector<std::string> labels;
  };
  // With 9 "apple" also brings "apple 2"; the plain 1 of the next row leaves it out. The label
  // keeps the word as typed when the word itself matched, so "Apple" stays "Apple", but shows the
  // form found when a singular did: "cats" gives "cat".
  const Case cases[] = {
      {"apple", {{"Animals", "animals", kEnabledNumbered}}, {"apple", "apple 2"}},
      {"Apple", {{"Animals", "animals", 1}}, {"Apple"}},                 // case-blind names
      {"cats", {{"Animals", "animals", kEnabledNumbered}}, {"cat", "cat 1"}},  // a singular form
      {"ponies", {{"Animals", "animals", 1}}, {"pony"}},
      {"kiwi", {{"Animals", "animals", 1}}, {"kiwi"}},                   // through a shortcut
      {"banana", {{"Letters", "letters", 1 | 4}}, {"banana"}},           // only in its letter folder
      {"zebra", {{"Tree", "tree", 1 | 2}}, {"zebra"}},                   // deep, past a link loop
      {"apple", {{"Animals", "animals", 1}, {"Other", "other", 1}}, {"apple", "apple"}},
      {"a\"b", {{"Animals", "animals", 1}}, {"a&quot;b"}},               // escaped on the page
  };
  for (const Case& c : cases) {
    // Labels reads every open dictionary window, so pages left from the previous case would be
    // counted again.
    b.windows.docs.clear();
    Dictionaries(c.dictionaries);
    Pictures().LookUpWordPicture(c.word, false);
    EXPECT_EQ(Labels(), c.labels) << c.word;
    EXPECT_TRUE(b.frame.messages.empty()) << c.word;
    // The usage line carries the word as typed, not the form found: "ponies" is recorded although
    // the page shows "pony". A word that was found is recorded under 339, one that was not under
    // 340.
    EXPECT_EQ(b.store.usage.back(), std::string("339|") + c.word + "|");
  }
  // The window is named after the form that was found.
  b.windows.docs.clear();
  Dictionaries({{"Animals", "animals", 1}});
  Pictures().LookUpWordPicture("ponies", false);
  ASSERT_EQ(b.windows.DictionaryWindows().size(), 1u);
  EXPECT_EQ(b.windows.Doc(b.windows.DictionaryWindows()[0]).caption, "pony");
  // Stop after the first dictionary that had one.
  b.windows.docs.clear();
  // Flags 2 lacks the bit 1 for showing all matches. Both dictionaries hold an apple with the same
  // label, so it is the number of labels that shows the search stopped.
  Dictionaries({{"Animals", "animals", 1}, {"Other", "other", 1}}, 2);
  Pictures().LookUpWordPicture("apple", false);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"apple"}));
}

// The endings are tried in their order, metafiles first; the first that
// names a file gives the picture.
TEST_F(PictureLookup, MetafilesComeFirstAmongTheEndings) {
  EXPECT_EQ(
      pictureDictionary::PictureExtensions(),
      (std::vector<std::string>{".wmf", ".bmp", ".jpg", ".jpeg", ".ico", ".gif", ".wmf.lnk",
                                ".bmp.lnk", ".jpg.lnk", ".jpeg.lnk", ".ico.lnk", ".gif.lnk"}));
  // The .png files are decoys, since that ending is not in the list. For "fig" .wmf comes before
  // .gif; for "plum" .jpeg is the only listed ending.
  for (const char* f :
       {"fruit/fig.png", "fruit/fig.gif", "fruit/fig.wmf", "fruit/plum.png", "fruit/plum.jpeg"})
    Touch(f);
  Dictionaries({{"Fruit", "fruit", 1}});
  for (const auto& [word, shown] :
       {std::pair{"fig", "/fruit/fig.wmf"}, std::pair{"plum", "/fruit/plum.jpeg"}}) {
    b.windows.docs.clear();
    Pictures().LookUpWordPicture(word, false);
    const auto windows = b.windows.DictionaryWindows();
    ASSERT_EQ(windows.size(), 1u) << word;
    const std::string& html = b.windows.Doc(windows[0]).page.html;
    // The root is compared as it stands, which holds while its path has no blank; the next test
    // shows a blank written as %20.
    EXPECT_NE(html.find("file://" + root_ + shown), std::string::npos) << html;
    EXPECT_EQ(html.find(".png"), std::string::npos) << html;
  }
}

TEST_F(PictureLookup, SignLanguageAnimationsGetAPageOfTheirOwnTiledToTheOther) {
  // "hello" is both in the top folder and in its subfolder "ASL Animations". Subfolders are
  // searched here, yet only the picture from the top folder may appear.
  Dictionaries({{"Tree", "tree", 1 | 2 | 8}}, 3);
  b.windows.Open(FakeDoc{});
  Pictures().LookUpWordPicture("hello", true);
  const auto windows = b.windows.DictionaryWindows();
  ASSERT_EQ(windows.size(), 1u);  // the tree stops at the first folder with a picture
  const std::string& html = b.windows.Doc(windows[0]).page.html;
  EXPECT_NE(html.find("<img src=\"file://" + root_ + "/tree/hello.wmf\">"), std::string::npos)
      << html;

  b.windows.docs.clear();
  // Now the animation folder is a dictionary of its own and comes first, and Tree stays out of its
  // subfolders, so each one supplies exactly one "hello".
  Dictionaries({{"ASL", "tree/ASL Animations", 1}, {"Tree", "tree", 1}}, 3);
  const DocTag source = b.windows.Open(FakeDoc{});
  Pictures().LookUpWordPicture("hello", true);
  const auto both = b.windows.DictionaryWindows();
  // An ASSERT, because the lines below index both windows.
  ASSERT_EQ(both.size(), 2u);
  const std::string& asl = b.windows.Doc(both[0]).page.html;
  EXPECT_NE(asl.find("<p><table border=0>\r\n<tr><td align=center><img src=\"file://"), std::string::npos) << asl;
  EXPECT_NE(asl.find("%20Animations/hello.gif"), std::string::npos);
  // Tiled to the picture window even without tiling to the document.
  ASSERT_EQ(b.windows.tiles.size(), 1u);
  // The picture window is the first of the pair and the animation window the second, the reverse
  // of the order in which they were listed.
  EXPECT_EQ(b.windows.tiles[0], std::make_pair(both[1], both[0]));
  EXPECT_NE(b.windows.tiles[0].first, source);
}

TEST_F(PictureLookup, NothingFoundSaysWhy) {
  struct Case {
    std::vector<std::tuple<std::string, std::string, int>> dictionaries;
    int32_t interfaceLanguage;
    std::string message;
  };
  // The last row has to stay last: the check after the loop counts the messages that row leaves.
  // In the row with 19, pony.bmp is there, but without plural rules "ponies" never becomes "pony".
  const Case cases[] = {
      {{}, 9, "You do not have any Picture Dictionaries loaded. Do you want to set up a Picture Dictionary now?"},
      {{{"Animals", "animals", 0}}, 9, "You do not have any Picture Dictionaries enabled.\r\n"
                                       "To enable a dictionary, click on a dictionary name on\r\n"
                                       "'Reference->Select Dictionary->Picture Dictionary.'"},
      {{{"Animals", "animals", 1}}, 19, "No picture for \"ponies.\""},  // no plural rules for Dutch
      {{{"Gone", "gone", 1}, {"Also gone", "gone2", 1}}, 9,
       "Unable to read the \"Gone\" directory. Make sure the path is correct."},
  };
  for (const Case& c : cases) {
    b.frame.messages.clear();
    b.speech.interfaceLanguage = c.interfaceLanguage;
    // Set again for each case, so no row depends on answers the one before it used or left. The No
    // also keeps the setup dialog shut, for which this test has no script.
    b.frame.answers = {7};  // No to the set-up question
    Dictionaries(c.dictionaries);
    Pictures().LookUpWordPicture("ponies", false);
    ASSERT_FALSE(b.frame.messages.empty()) << c.message;
    EXPECT_EQ(b.frame.messages[0].text, c.message);
    EXPECT_TRUE(b.windows.DictionaryWindows().empty());
    EXPECT_EQ(b.store.usage.back(), "340|ponies|");
  }
  // Two missing folders: one report, then the not-found message.
  EXPECT_EQ(b.frame.messages.size(), 2u);
}

TEST_F(PictureLookup, EscapeStopsALongSearch) {
  Dictionaries({{"Tree", "tree", 1 | 2}});
  // Called from inside the search when it lets events run, so the interruption arrives while
  // LookUpWordPicture is still on the stack; true means there was a search to stop.
  b.frame.onEvents = [&] { EXPECT_TRUE(Pictures().InterruptPictureLookup()); };
  Pictures().LookUpWordPicture("nowhere", false);
  ASSERT_EQ(b.frame.messages.size(), 1u);
  EXPECT_EQ(b.frame.messages[0].text, "No picture for \"nowhere\" (search interrupted).");
  // One pass only: the search ends at the first chance it gives and does not finish the tree.
  EXPECT_EQ(b.frame.eventPasses, 1);
  EXPECT_FALSE(Pictures().InterruptPictureLookup());  // no search runs now
}

TEST_F(PictureLookup, TheListIsLoadedSavedAndToggled) {
  // Entry 2 has no name and is skipped, which leaves two of three. Options 3 is enabled plus
  // subfolders; 8 is numbered variants without enabled. One path ends in a slash and the other
  // does not, because loading has to add it where it is missing.
  b.store.local = {{"PictureDictionaryCount", "3"}, {"PictDictName1", "One"},  {"PictDictPath1", "/p/one"},
                   {"PictDictOptions1", "3"},       {"PictDictName2", ""},     {"PictDictPath2", "/p/two"},
                   {"PictDictName3", "Three"},      {"PictDictPath3", "/p/three/"}, {"PictDictOptions3", "8"}};
  Pictures().LoadPictureDictionaries(true);
  const auto& list = Pictures().List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].path, "/p/one/");
  EXPECT_TRUE(list[0].includeSubfolders);
  EXPECT_EQ(list[1].name, "Three");
  EXPECT_EQ(Pictures().EnabledCount(), 1);
  // The id carries the place in the loaded list, not the stored number: "Three" is stored as 3 but
  // becomes entry 1 once the nameless one is gone.
  EXPECT_NE(std::find(b.frame.menu.begin(), b.frame.menu.end(),
                      "add Select Picture Dictionary Menu:mnuPictDictChoice_1:Three"),
            b.frame.menu.end());
  EXPECT_TRUE(b.frame.checks["mnuPictDictChoice_0"]);
  // The sub-menu on the dictionary menu, Setup after the entries.
  using Band = std::pair<std::string, app::CommandId>;
  EXPECT_EQ(b.frame.tools.front(),
            (Band{"Select Dictionary Menu", app::CommandId::mnuPictDictSeparator}));
  EXPECT_EQ(b.frame.tools.back(),
            (Band{"Select Picture Dictionary Menu", app::CommandId::mnuPictDictSetup}));
  EXPECT_TRUE(b.frame.enabledTools[app::CommandId::mnuPictDictSetup]);
  // Toggling twice gives the stored options back.
  for (int i = 0; i < 2; ++i) Pictures().TogglePictureDictionary("mnuPictDictChoice_1");
  // The options go 8, 9, 8. The key is number 2 because the shortened list is saved with new
  // numbers.
  EXPECT_EQ(b.store.local["PictDictOptions2"], "8");
  // A number past the end, a letter, nothing and a negative number: each is ignored and leaves the
  // enabled count at 1.
  for (const char* id : {"mnuPictDictChoice_7", "mnuPictDictChoice_x", "mnuPictDictChoice_", "mnuPictDictChoice_-1"})
    Pictures().TogglePictureDictionary(id);
  EXPECT_EQ(Pictures().EnabledCount(), 1);
  // Two saved over a stored four: the keys of 3 and 4 go.
  b.store.local["PictureDictionaryCount"] = "4";
  b.store.localWrites.clear();
  Pictures().SavePictureDictionaries(list);
  EXPECT_EQ(b.store.local["PictureDictionaryCount"], "2");
  // Two entries of three keys each, name, path and options, make six deletions. Entry 4 was never
  // stored; the old count alone says how far to delete.
  EXPECT_EQ(std::count_if(b.store.localWrites.begin(), b.store.localWrites.end(),
                          [](const std::string& w) { return w.find(" deleted") != std::string::npos; }),
            6);
  // Without a list: "(none)", disabled.
  b.store.local.clear();
  b.frame.menu.clear();
  Pictures().LoadPictureDictionaries(true);
  EXPECT_TRUE(Pictures().List().empty());
  // The placeholder takes the id of the first entry, and the 0 at the end disables it.
  EXPECT_NE(std::find(b.frame.menu.begin(), b.frame.menu.end(), "enable mnuPictDictChoice_0:0"), b.frame.menu.end());
  // The show-all choice is written only when it changes.
  b.store.localWrites.clear();
  // Without a stored key the choice counts as on, so saving true changes nothing. Saving false
  // then writes 2, the flags without the bit 1.
  Pictures().SavePictureDictionaryFlags(true);
  EXPECT_TRUE(b.store.localWrites.empty());
  Pictures().SavePictureDictionaryFlags(false);
  EXPECT_EQ(b.store.localWrites, (std::vector<std::string>{"PictureDictionaryFlags=2"}));
}

// A rebuild takes the old entries off the bar, so the first dictionary
// added after the disabled "(none)" can be chosen.
TEST_F(PictureLookup, ARebuiltMenuOffersTheNewEntriesEnabled) {
  b.store.local.clear();
  Pictures().LoadPictureDictionaries(true);
  ASSERT_FALSE(b.frame.addedEnabled["mnuPictDictChoice_0"]);  // "(none)"
  b.store.local = {{"PictureDictionaryCount", "1"}, {"PictDictName1", "Animals"}, {"PictDictPath1", "/p/animals"},
                   {"PictDictOptions1", "1"}};
  Pictures().LoadPictureDictionaries(true);
  // The "(none)" entry had this same id, so one left on the bar would stand in the new entry's
  // place. Enabled means that it can be chosen; the check mark below means that the dictionary is
  // switched on.
  EXPECT_TRUE(b.frame.addedEnabled["mnuPictDictChoice_0"]);
  EXPECT_TRUE(b.frame.checks["mnuPictDictChoice_0"]);
}

// The two functions complete each other: "horses" gives "hors" from the first and "horse" only
// from the second. An empty result means no further form to try, and a capital at the start is
// kept.
TEST(PictureWords, OtherFormsOfAWord) {
  struct Case {
    const char* word;
    const char* singular;
    const char* es;
  };
  for (Case c : {Case{"horses", "hors", "horse"}, Case{"ponies", "pony", "ponie"}, Case{"cats", "cat", ""},
                 Case{"bus", "", ""}, Case{"glass", "glas", ""}, Case{"Ponies", "Pony", "Ponie"}}) {
    EXPECT_EQ(pictureDictionary::SingularForm(c.word, 9), c.singular) << c.word;
    EXPECT_EQ(pictureDictionary::SingularFormEs(c.word, 9), c.es) << c.word;
  }
  EXPECT_EQ(pictureDictionary::SingularForm("ponies", 19), "");
  // The folder has to be named "ASL Animations", while the case of the ending does not matter.
  EXPECT_TRUE(pictureDictionary::IsASLAnimation("/x/ASL Animations/hi.GIF"));
  EXPECT_FALSE(pictureDictionary::IsASLAnimation("/x/asl/hi.gif"));
  // A path under /media is cut after the name of the volume, blanks included; a path elsewhere
  // gives an empty string.
  EXPECT_EQ(pictureDictionary::MediaFolder("/media/ann/USB STICK/pics"), "/media/ann/USB STICK");
  EXPECT_EQ(pictureDictionary::MediaFolder("/home/ann/pics"), "");
}

TEST_F(PictureLookup, TheSetupDialogEditsACopyUntilOK) {
  using zt::forms::DialogScript;
  using zt::forms::Form;
  Dictionaries({{"Animals", "animals", 1}});
  // The handler runs while ShowSetupDialog is showing the form, so it is set before that call. The
  // cast is unchecked and relies on the setup dialog being the form that opens.
  script.OnModal([&](Form& f) {
    auto& d = static_cast<frmPictureDictionaries&>(f);
    EXPECT_TRUE(d.cmdRemove.Enabled());
    EXPECT_FALSE(d.cmdMoveUp.Enabled());
    d.cmdNew.SetValue(true);
    EXPECT_EQ(d.Caption(), "New Picture Dictionary");
    // Blanks around the name and the path are trimmed when the details are accepted.
    d.nameTextBox.SetText("  Trees ");
    d.pathTextBox.SetText(" " + root_ + "/tree ");
    d.cmdDetailsOK.SetValue(true);
    ASSERT_EQ(d.Dictionaries().size(), 2u);
    EXPECT_EQ(d.Dictionaries()[1].name, "Trees");
    // The dialog's copy holds the path without a closing slash; the saved list has it, as the
    // check after the dialog shows.
    EXPECT_EQ(d.Dictionaries()[1].path, root_ + "/tree");
    EXPECT_TRUE(d.Dictionaries()[1].numberedVariants);
    // The new entry is the selected one and stands second, so it can move up; the lone entry at
    // the start could not.
    EXPECT_TRUE(d.cmdMoveUp.Enabled());
    d.cmdMoveUp.SetValue(true);
    EXPECT_EQ(d.Dictionaries()[0].name, "Trees");
    // New with only a name adds nothing.
    d.cmdNew.SetValue(true);
    d.nameTextBox.SetText("Nameless");
    d.cmdDetailsOK.SetValue(true);
    EXPECT_EQ(d.Dictionaries().size(), 2u);
    d.optShowAll1.SetValue(true);
    d.OKButton.SetValue(true);
  });
  Pictures().ShowSetupDialog();
  ASSERT_EQ(Pictures().List().size(), 2u);
  EXPECT_EQ(Pictures().List()[0].path, root_ + "/tree/");
  EXPECT_FALSE(Pictures().ShowAllMatches());
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  // Cancel leaves everything as it was.
  script.OnModal([](Form& f) {
    auto& d = static_cast<frmPictureDictionaries&>(f);
    // Removal touches only the dialog's copy, so after Cancel the program's list still has both
    // entries.
    d.listBoxDict.SetListIndex(0);
    d.cmdRemove.SetValue(true);
    d.CancelButton.SetValue(true);
  });
  Pictures().ShowSetupDialog();
  EXPECT_EQ(Pictures().List().size(), 2u);
  // Properties and OK with nothing changed: nothing to save.
  b.store.localWrites.clear();
  script.OnModal([](Form& f) {
    auto& d = static_cast<frmPictureDictionaries&>(f);
    d.cmdDetails.SetValue(true);
    d.cmdDetailsOK.SetValue(true);
    // Accepting unchanged details must not count as a change, or OK would write the whole list
    // again.
    EXPECT_FALSE(d.ListChanged());
    d.OKButton.SetValue(true);
  });
  Pictures().ShowSetupDialog();
  EXPECT_TRUE(b.store.localWrites.empty());
}

TEST_F(PictureLookup, ThePictureSamplesInstallOnceAndOpenTheirDocument) {
  using zt::forms::DialogScript;
  using zt::forms::Form;
  const std::string samples = b.store.shared + "/Picture Samples/";
  fs::create_directories(samples);
  // The document has to be in the shared folder before the button is pressed, since installing the
  // samples also opens it.
  zt::files::ReplaceFile(samples + "Picture Samples.rtf", "{\\rtf1 Samples\\par}");
  Dictionaries({});
  script.OnModal([](Form& f) { static_cast<frmPictureDictionaries&>(f).cmdSample.SetValue(true); });
  Pictures().ShowSetupDialog();
  ASSERT_EQ(Pictures().List().size(), 1u);
  EXPECT_EQ(Pictures().List()[0].name, "Picture Sample");
  EXPECT_EQ(b.windows.openedDocuments, (std::vector<std::string>{"Picture Samples|" + samples + "Picture Samples.rtf"}));
  // The samples are there already, so the button only reports that, and the handler unloads the
  // form itself.
  script.OnModal([](Form& f) {
    static_cast<frmPictureDictionaries&>(f).cmdSample.SetValue(true);
    f.Unload();
  });
  Pictures().ShowSetupDialog();
  EXPECT_EQ(b.frame.messages.back().text, "The picture samples are already installed.");
  EXPECT_EQ(Pictures().List().size(), 1u);
}

}  // namespace
}  // namespace wordreftest
