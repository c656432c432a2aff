// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/commandbar/tavrix.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/commandbarerrors.h"
#include "outside/commandbar/shortcutkeys.h"
#include "platform/core/errors.h"
#include "platform/testing/treepaths.h"

namespace zt::commandbar {
namespace {

const Catalogue& Shipped() {
  static const Catalogue layout = ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"));
  return layout;
}

int32_t ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const zt::Error& e) {
    return e.Number();
  }
  return 0;
}

// Records every event as a line.
class Recorder : public TavrixEvents {
 public:
  void ToolClick(Tool& tool) override { seen.push_back("click " + tool.ID()); }
  void ToolHighlight(Tool& tool) override { seen.push_back("highlight " + tool.ID()); }
  void MenuOpening() override { seen.push_back("opening"); }
  void MenuClosed() override { seen.push_back("closed"); }
  void BarRightClick(int32_t, int32_t) override { seen.push_back("right"); }
  std::vector<std::string> seen;
};

class TavrixTest : public ::testing::Test {
 protected:
  TavrixTest() : bar(Shipped()) { bar.Advise(&events); }
  Tavrix bar;
  Recorder events;
};

TEST_F(TavrixTest, OneObjectPerIdWhateverTheRoad) {
  auto byId = bar.Tools("mnuStickyOptions");
  auto byOtherCase = bar.Tools("MNUSTICKYOPTIONS");
  EXPECT_EQ(byId, byOtherCase);
  // It stands on two bars; both list the same object.
  Bar& notes = bar.Bars("Note Menu");
  Bar& popup = bar.Bars("AnnPopup");
  EXPECT_EQ(notes.Tools().Item(notes.Tools().Count()), byId);
  EXPECT_EQ(popup.Tools().Item(popup.Tools().Count()), byId);
  popup.Tools().Item(popup.Tools().Count())->SetName("Note &Defaults...");
  EXPECT_EQ(byId->Name(), "Note &Defaults...");
  // The event passes that object too.
  Tool* clicked = nullptr;
  struct Catch : TavrixEvents {
    Tool** out;
    void ToolClick(Tool& t) override { *out = &t; }
  } catcher;
  catcher.out = &clicked;
  bar.Advise(&catcher);
  bar.UserChose(*notes.Tools().Item(notes.Tools().Count()));
  EXPECT_EQ(clicked, byId.get());

  // Positions walk a stable order; an unknown id fails on lookup and Remove.
  const int32_t n = bar.Tools().Count();
  std::set<Tool*> walked;
  for (int32_t i = 1; i <= n; ++i) {
    EXPECT_EQ(bar.Tools(i), bar.Tools(i));
    walked.insert(bar.Tools(i).get());
  }
  EXPECT_EQ(static_cast<int32_t>(walked.size()), n);
  EXPECT_EQ(ErrorOf([&] { bar.Tools("mnuNoSuchTool"); }), kErrNoSuchTool);
  EXPECT_EQ(ErrorOf([&] { bar.Tools().Remove("mnuNoSuchTool"); }), kErrNoSuchTool);
  EXPECT_EQ(ErrorOf([&] { bar.Tools(0); }), zt::errnum::kSubscriptOutOfRange);
  EXPECT_EQ(ErrorOf([&] { bar.Tools(n + 1); }), zt::errnum::kSubscriptOutOfRange);
  EXPECT_EQ(ErrorOf([&] { bar.Bars("main menu"); }), kErrNoSuchBar);  // names as given

  // A tool removed is found by no case of its id; one added, by every case.
  bar.Tools().Remove("mnuStickyOptions");
  for (const char* id : {"mnuStickyOptions", "MNUSTICKYOPTIONS"})
    EXPECT_EQ(ErrorOf([&] { bar.Tools(id); }), kErrNoSuchTool) << id;
  auto added = bar.Tools().Add("MnuStickyOptions");
  for (const char* id : {"MnuStickyOptions", "mnuStickyOptions", "MNUSTICKYOPTIONS"})
    EXPECT_EQ(bar.Tools(id), added) << id;
}

TEST_F(TavrixTest, PropertiesReadBackAndRunTimeDefaults) {
  auto added = bar.Tools().Add("VLHighlight_My &&Words, 2");
  EXPECT_TRUE(added->Enabled());
  EXPECT_TRUE(added->Visible());
  EXPECT_EQ(added->State(), 0);
  EXPECT_EQ(added->Tag(), 0);
  EXPECT_EQ(added->Type(), kTypeCommand);
  EXPECT_EQ(added->Shortcut(), 0);
  EXPECT_EQ(added->Menu(), nullptr);
  for (auto tool : {added, bar.Tools("mnuOpen")}) {
    tool->SetName(" &1 Tom && Jerry ");
    tool->SetTag(-32768);
    tool->SetState(7);  // whatever was written, whatever the kind
    tool->SetEnabled(false);
    tool->SetVisible(false);
    tool->SetType(kTypeCheck);
    EXPECT_EQ(tool->Name(), " &1 Tom && Jerry ");
    EXPECT_EQ(tool->Tag(), -32768);
    EXPECT_EQ(tool->State(), 7);
    EXPECT_FALSE(tool->Enabled());
    EXPECT_FALSE(tool->Visible());
    EXPECT_EQ(tool->Type(), kTypeCheck);
  }
  EXPECT_EQ(ErrorOf([&] { bar.Tools().Add("vlhighlight_my &&words, 2"); }), kErrToolExists);
  EXPECT_EQ(ErrorOf([&] { bar.Tools().Add(""); }), kErrToolExists);
  // The program's own writes fire nothing.
  EXPECT_TRUE(events.seen.empty());
}

TEST_F(TavrixTest, AddAndRemoveEntries) {
  Bar& find = bar.Bars("Find Menu");
  const int32_t stored = find.Tools().Count();
  EXPECT_EQ(find.Tools().Item(stored)->ID(), "mnuVLFindSeparator");
  bar.Tools().Add("VLSearch_Animals");
  bar.Tools().Add("VLSearch_Plants");
  find.Tools().Add("VLSearch_Animals");
  find.Tools().Add("vlsearch_plants");
  ASSERT_EQ(find.Tools().Count(), stored + 2);
  EXPECT_EQ(find.Tools().Item(stored + 1)->ID(), "VLSearch_Animals");
  EXPECT_EQ(find.Tools().Item(stored + 2)->ID(), "VLSearch_Plants");

  // Off one bar only: the tool stays and can go back.
  find.Tools().Remove("VLSearch_Animals");
  EXPECT_EQ(find.Tools().Count(), stored + 1);
  EXPECT_NE(bar.Tools().Find("VLSearch_Animals"), nullptr);
  EXPECT_EQ(ErrorOf([&] { find.Tools().Remove("VLSearch_Animals"); }), kErrNotOnBar);
  find.Tools().Add("VLSearch_Animals");
  EXPECT_EQ(find.Tools().Item(stored + 2)->ID(), "VLSearch_Animals");

  // Out of the collection: gone from every bar; a holder keeps a valid object.
  auto held = bar.Tools("VLSearch_Plants");
  bar.Bars("Highlight Menu").Tools().Add("VLSearch_Plants");
  bar.Tools().Remove("VLSEARCH_PLANTS");
  EXPECT_EQ(find.Tools().Count(), stored + 1);
  EXPECT_EQ(bar.Bars("Highlight Menu").Tools().Item(bar.Bars("Highlight Menu").Tools().Count())->ID(),
            "mnuVLHighlightSeparator");
  EXPECT_TRUE(held->Removed());
  held->SetName("still writable");
  EXPECT_EQ(bar.Tools().Find("VLSearch_Plants"), nullptr);
  bar.Tools().Add("VLSearch_Plants");  // the id is free again

  // A tool listed twice counts twice: "mnuFileSeparator3" on the File menu.
  Bar& file = bar.Bars("File Menu");
  int twice = 0;
  for (int32_t i = 1; i <= file.Tools().Count(); ++i) {
    twice += file.Tools().Item(i)->ID() == "mnuFileSeparator3";
  }
  EXPECT_EQ(twice, 2);
  EXPECT_EQ(ErrorOf([&] { file.Tools().Item(0); }), zt::errnum::kSubscriptOutOfRange);
}

TEST_F(TavrixTest, StoredLayout) {
  EXPECT_EQ(bar.BarCount(), 56);
  // 369 ids on bars, the 9 on no bar and the shared "mnuSeparator".
  EXPECT_EQ(bar.Tools().Count(), 379);
  EXPECT_EQ(bar.Bars(1).Name(), "Main Menu");
  EXPECT_EQ(&bar.MenuBar(), &bar.Bars(1));

  std::set<std::string> onSomeBar;
  for (int32_t b = 1; b <= bar.BarCount(); ++b) {
    for (const auto& t : bar.Bars(b).Entries()) onSomeBar.insert(t->ID());
  }
  for (const char* id : {"mnuRightButtonMenu", "mnuToolbarPopup", "mnuAnnPopupMenu", "mnuMainMenu",
                         "mnuAnnPopupProps", "mnuSelectPictDict", "mnuPictDictSeparator",
                         "mnuPicDictSetupSeparator", "mnuPictDictSetup"}) {
    EXPECT_EQ(onSomeBar.count(id), 0u) << id;
    EXPECT_NE(bar.Tools().Find(id), nullptr) << id;
  }
  for (const char* name : {"Extract Menu", "ReadingLanguageMenu", "Select Dictionary Menu",
                           "LanguageMenu", "Select Picture Dictionary Menu", "Null Menu"}) {
    EXPECT_EQ(bar.Bars(name).Tools().Count(), 0) << name;
  }

  const struct {
    const char* id;
    int16_t type;
    const char* menu;
  } kinds[] = {{"mnuFile", kTypeSubMenu, "File Menu"},
               {"mnuRightButtonMenu", kTypeSubMenu, "Popup Menu"},
               {"mnuSelectPictDict", kTypeSubMenu, "Select Picture Dictionary Menu"},
               {"mnuFileSeparator3", kTypeSeparator, nullptr},
               {"mnuSeparator", kTypeSeparator, nullptr},
               {"mnuMainMenu", kTypeCheck, nullptr},
               {"mnuBatchMode", kTypeCommand, nullptr}};
  for (const auto& k : kinds) {
    auto t = bar.Tools(k.id);
    EXPECT_EQ(t->Type(), k.type) << k.id;
    if (k.menu) EXPECT_EQ(t->Menu(), &bar.Bars(k.menu)) << k.id;
    else EXPECT_EQ(t->Menu(), nullptr) << k.id;
  }

  const struct {
    const char* id;
    int16_t code;
  } keys[] = {{"mnuSelectAll", 1},          {"mnuOpen", 15},     {"mnuUndo", 26},
              {"mnuHelpTopics", 27},        {"mnuReadStartReading", 29},
              {"mnuReadDecreaseReadingSpeed", 38},               {"mnuOptions", 39},
              {"mnuClose", 42},             {"mnuBookmarks", 50}, {"mnuNote", 55},
              {"mnuScanCancelScanning", 59}, {"mnuDeleteZone", 77},
              {"mnuDeleteZoneAll", 78},     {"mnuSaveAs", 0}};
  for (const auto& k : keys) EXPECT_EQ(bar.Tools(k.id)->Shortcut(), k.code) << k.id;

  // The nine stored states other than shown and enabled.
  std::set<std::string> hidden, disabled;
  for (int32_t i = 1; i <= bar.Tools().Count(); ++i) {
    auto t = bar.Tools(i);
    if (!t->Visible()) hidden.insert(t->ID());
    if (!t->Enabled()) disabled.insert(t->ID());
  }
  EXPECT_EQ(hidden, (std::set<std::string>{"mnuHyperlink", "mnuCreateHyperlink", "mnuEditFullPage",
                                           "mnuReadBackMode", "mnuReadBackAfter", "mnuUseADF",
                                           "mnuQuickPicksEmpty"}));
  EXPECT_EQ(disabled, (std::set<std::string>{"mnuUseADF", "mnuQuickPicksEmpty", "mnuButtonSetEmpty",
                                             "mnuToolbarPopupApplySetEmpty"}));
  // Stored tools start unchecked with tag 0.
  for (int32_t i = 1; i <= bar.Tools().Count(); ++i) {
    EXPECT_EQ(bar.Tools(i)->State(), 0);
    EXPECT_EQ(bar.Tools(i)->Tag(), 0);
  }
}

TEST_F(TavrixTest, ClicksFireOnlyForChoosableTools) {
  auto open = bar.Tools("mnuOpen");
  auto check = bar.Tools("mnuImageSelector");
  check->SetState(1);
  bar.UserChose(*open);
  bar.UserChose(*check);
  EXPECT_EQ(check->State(), 1);  // a click never toggles
  open->SetVisible(false);
  bar.UserChose(*open);
  open->SetVisible(true);
  open->SetEnabled(false);
  bar.UserChose(*open);
  bar.UserChose(*bar.Tools("mnuFile"));       // a sub-menu entry
  bar.UserChose(*bar.Tools("mnuSeparator"));  // a separator
  bar.UserHighlighted(*open);                 // disabled ones are highlighted
  bar.UserHighlighted(*bar.Tools("mnuSeparator"));
  bar.UserRightClick(10, 20);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"click mnuOpen", "click mnuImageSelector",
                                                   "highlight mnuOpen", "right"}));
}

// The binder reads every tool's id once: the stored ones when it is set,
// a run-time one as it is added; a click carries what it found.
TEST_F(TavrixTest, EveryToolIsBoundOnceAsItIsMade) {
  struct Binder : ToolBinder {
    void Bind(Tool& tool) override {
      ++asked;
      tool.SetCommand(tool.ID() == "mnuOpen" ? 7 : Tool::kNoCommand, static_cast<int32_t>(tool.ID().size()));
    }
    int asked = 0;
  } binder;
  auto open = bar.Tools("mnuOpen");
  EXPECT_EQ(open->Command(), Tool::kNoCommand);  // unbound
  bar.SetBinder(&binder);
  EXPECT_EQ(binder.asked, bar.Tools().Count());
  EXPECT_EQ(open->Command(), 7);
  EXPECT_EQ(bar.Tools("mnuSave")->Command(), Tool::kNoCommand);
  auto added = bar.Tools().Add("mnuQuickPick12");
  EXPECT_EQ(binder.asked, bar.Tools().Count());
  EXPECT_EQ(added->Argument(), 14);
  // Writing the tool's caption or tag asks nothing again.
  open->SetName("&Open a file");
  open->SetTag(3);
  EXPECT_EQ(binder.asked, bar.Tools().Count());
  bar.SetBinder(nullptr);
  EXPECT_EQ(bar.Tools().Add("mnuQuickPick13")->Command(), Tool::kNoCommand);
}

TEST_F(TavrixTest, OpeningsAndClosingsComeInPairs) {
  bar.UserMenuClosed();  // nothing open: nothing to close
  bar.UserMenuOpening();
  bar.UserMenuOpening();
  bar.UserMenuClosed();
  bar.UserMenuClosed();
  bar.UserMenuClosed();
  EXPECT_EQ(events.seen, (std::vector<std::string>{"opening", "opening", "closed", "closed"}));
  EXPECT_EQ(bar.OpenMenus(), 0);
}

TEST_F(TavrixTest, ShortcutsBelongToTheShownEnabledTool) {
  const int16_t f3 = ShortcutFromText("F3"), ctrlO = ShortcutFromText("Ctrl+O");
  const int16_t del = ShortcutFromText("Del"), ctrlF3 = ShortcutFromText("Ctrl+F3");
  // Both of a pair shown: the first in collection order.
  EXPECT_EQ(bar.ShortcutOwner(f3)->ID(), "mnuReadStartReading");
  bar.Tools("mnuReadStartReading")->SetVisible(false);
  EXPECT_EQ(bar.ShortcutOwner(f3)->ID(), "mnuPauseReading");
  bar.Tools("mnuPauseReading")->SetEnabled(false);
  EXPECT_EQ(bar.ShortcutOwner(f3), nullptr);
  EXPECT_FALSE(bar.UserPressedShortcut(f3));

  // Ctrl+O stays with "mnuOpen"; with the Lesson menu shown it is still the first.
  EXPECT_EQ(bar.ShortcutOwner(ctrlO)->ID(), "mnuOpen");
  bar.Tools("mnuLesson")->SetVisible(false);
  EXPECT_EQ(bar.ShortcutOwner(ctrlO)->ID(), "mnuOpen");
  // A hidden menu above takes the key from its tools.
  bar.Tools("mnuFile")->SetVisible(false);
  EXPECT_EQ(bar.ShortcutOwner(ctrlO), nullptr);
  bar.Tools("mnuLesson")->SetVisible(true);
  EXPECT_EQ(bar.ShortcutOwner(ctrlO)->ID(), "mnuLessonOpen");

  // Pop-up menus are reached from their roots; a hidden root hides them.
  EXPECT_EQ(bar.ShortcutOwner(del)->ID(), "mnuDeleteZone");
  bar.Tools("mnuRightButtonMenu")->SetVisible(false);
  EXPECT_EQ(bar.ShortcutOwner(del), nullptr);
  // A tool on two bars stays reachable through the other.
  bar.Tools("mnuNoteMenu")->SetVisible(false);
  EXPECT_EQ(bar.ShortcutOwner(ctrlF3)->ID(), "mnuStickyOptions");

  // The menu bar shown does not matter.
  bar.SetMenuBar("Null Menu");
  events.seen.clear();
  EXPECT_TRUE(bar.UserPressedShortcut(ctrlF3));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"click mnuStickyOptions"}));
  const std::vector<int16_t> codes = bar.ShortcutCodes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), ctrlO), codes.end());
  EXPECT_EQ(std::find(codes.begin(), codes.end(), ShortcutFromText("Ctrl+B")), codes.end());
}

// The view hears every change as it is made, and pop-ups go through it.
TEST_F(TavrixTest, ViewHearsChangesAndPopUps) {
  struct View : TavrixView {
    std::vector<std::string> heard;
    void ToolAdded(Tool& t) override { heard.push_back("added " + t.ID()); }
    void ToolChanged(Tool& t, unsigned what) override {
      heard.push_back("changed " + t.ID() + " " + std::to_string(what));
    }
    void ToolRemoved(Tool& t) override { heard.push_back("removed " + t.ID()); }
    void BarChanged(Bar& b) override { heard.push_back("bar " + b.Name()); }
    void MenuBarChanged(Bar& b) override { heard.push_back("menubar " + b.Name()); }
    void PopUp(Tool& t) override { heard.push_back("popup " + t.ID()); }
  } view;
  bar.SetView(&view);
  bar.Tools("mnuOpen")->SetEnabled(false);
  bar.Tools("mnuOpen")->SetEnabled(false);  // no change, nothing heard
  bar.Tools().Add("mnuQuickPick1");
  bar.Bars("Quick Pick Menu").Tools().Add("mnuQuickPick1");
  bar.Tools().Remove("mnuQuickPick1");
  bar.SetMenuBar("Null Menu");
  bar.PopUp(*bar.Tools("mnuToolbarPopup"));
  EXPECT_EQ(ErrorOf([&] { bar.PopUp(*bar.Tools("mnuOpen")); }), kErrNotAPopup);
  EXPECT_EQ(view.heard,
            (std::vector<std::string>{"changed mnuOpen 8", "added mnuQuickPick1", "bar Quick Pick Menu",
                                      "bar Quick Pick Menu", "removed mnuQuickPick1",
                                      "menubar Null Menu", "popup mnuToolbarPopup"}));
  bar.SetView(nullptr);
}

// A failing handler is reported and the next sink still hears the event.
TEST_F(TavrixTest, FailingHandlerDoesNotStopTheOthers) {
  struct Throws : TavrixEvents {
    void ToolClick(Tool&) override { throw zt::Error(5, "boom"); }
  } throws;
  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  Tavrix other(Shipped());
  Recorder after;
  other.Advise(&throws);
  other.Advise(&after);
  other.UserChose(*other.Tools("mnuSave"));
  zt::SetReporter(nullptr);
  EXPECT_EQ(reports, (std::vector<std::string>{"Tavrix::ToolClick"}));
  EXPECT_EQ(after.seen, (std::vector<std::string>{"click mnuSave"}));
}

}  // namespace
}  // namespace zt::commandbar
