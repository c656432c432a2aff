// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_TESTS_TOOLBARSFIXTURE_H
#define APP_TOOLBARS_TESTS_TOOLBARSFIXTURE_H

// The toolbars on the test's roots: a user's preference file made from a
// master, fake bars that record their buttons, a fake command bar and
// document windows, and every message box answered and recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/tests/nullmodalneighbours.h"
#include "app/modes/tests/nullmodes.h"
#include "app/spelling/tests/nullwindowspelling.h"
#include "app/toolbars/layoutplan.h"
#include "app/toolbars/tests/nulltoolbarports.h"
#include "app/toolbars/toolbars.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace Toolbars::testing {

// These fakes take the place of the main window's bars, the command tools and the documents, and
// ToolbarsFixture joins them to a ToolbarModule. What the toolbars do ends up in plain public
// members, such as buttons, combo positions, captions and tags, which a test reads directly or
// sets beforehand. SetUp points the application at the test's own folders and resets global state,
// and TearDown undoes part of that. InitToolbars is not called here, so a test that needs
// initialised bars has to call it.
struct FakeBar final : BarControl {
  struct B {
    std::string key, caption, image, tip;
    int style = 0;
    bool visible = true;
  };
  std::vector<B> buttons;
  int ButtonCount() override { return static_cast<int>(buttons.size()); }
  bool AddButton(const std::string& key, const std::string& caption, int style, const std::string& image) override {
    // A key already on the bar is refused, whatever its letter case. Separators, style 3, are
    // exempt, so several can share a key.
    if (style != 3 && Find(key)) return false;
    buttons.push_back({key, caption, image, "", style, true});
    return true;
  }
  // The index counts from 1, so 1 removes buttons[0]. It must lie between 1 and ButtonCount.
  void RemoveButton(int index) override { buttons.erase(buttons.begin() + (index - 1)); }
  bool HasButton(const std::string& key) override { return Find(key) != nullptr; }
  void SetToolTip(const std::string& key, const std::string& text) override {
    // An unknown key is ignored, here and in the two setters below.
    if (B* b = Find(key)) b->tip = text;
  }
  void SetImage(const std::string& key, const std::string& image) override {
    if (B* b = Find(key)) b->image = image;
  }
  void SetButtonVisible(const std::string& key, bool visible) override {
    if (B* b = Find(key)) b->visible = visible;
  }
  int32_t Height() override { return 780; }
  // The pointer leads into the vector, so adding or removing a button makes it invalid.
  B* Find(const std::string& key) {
    for (B& b : buttons) {
      if (zt::text::EqualsNoCase(b.key, key)) return &b;
    }
    return nullptr;
  }
  // The keys of the shown buttons, separators as "|".
  std::vector<std::string> Shown() const {
    std::vector<std::string> keys;
    for (const B& b : buttons) {
      if (b.visible) keys.push_back(b.style == 3 ? "|" : b.key);
    }
    return keys;
  }
};

struct FakeFrame final : NullToolbarFrame {
  FakeBar bars[4];  // bar 0 large, small, bar 1 large, small
  // Index 0 is bar 2 and index 1 is bar 3, so the combo calls below must be given bar 2 or 3.
  std::map<int, std::pair<int32_t, bool>> combo[2];  // item -> left, shown
  ToolbarLayoutPlan plan;
  int layouts = 0;
  bool mainMenu = true;
  BarControl* ButtonBarControl(int bar, bool small) override {
    // Bar 1 small gives 1 * 2 + 1, so bars[3]. Other bars have no button control and get null.
    return bar == 0 || bar == 1 ? &bars[bar * 2 + (small ? 1 : 0)] : nullptr;
  }
  // Widths differ by item, 1007 for item 7 and 1008 for item 8, so a position worked out from the
  // wrong item comes out different.
  int32_t ComboItemWidth(int, int item) override { return 1000 + item; }
  // Clears the shown flag and leaves the last position in place.
  void HideComboItem(int bar, int item) override { combo[bar - 2][item].second = false; }
  void PlaceComboItem(int bar, int item, int32_t left, int32_t) override { combo[bar - 2][item] = {left, true}; }
  void SetComboStripHeight(int, int32_t) override {}
  void ApplyLayout(const ToolbarLayoutPlan& p) override {
    // The latest plan replaces the one before, and the counter tells how many were applied.
    plan = p;
    ++layouts;
  }
  void SetMainMenu(bool visible, PrefFileModule::PendingWrites*) override { mainMenu = visible; }
  // The combo items shown on bar 2 or 3, left to right.
  std::vector<int> ComboShown(int bar) const {
    std::vector<std::pair<int32_t, int>> at;
    for (const auto& [item, where] : combo[bar - 2]) {
      if (where.second) at.emplace_back(where.first, item);
    }
    // Pairs compare by their first part, so this sorts by left edge, and by item number where two
    // edges are equal.
    std::sort(at.begin(), at.end());
    std::vector<int> items;
    for (const auto& [left, item] : at) items.push_back(item);
    return items;
  }
};

struct FakeTools final : CommandTools {
  std::map<std::string, std::string> names;  // folded id -> caption
  std::map<std::string, std::vector<std::string>> bands;
  bool Exists(const std::string& id) override { return names.count(zt::text::Fold(id)) > 0; }
  std::string Name(const std::string& id) override {
    auto it = names.find(zt::text::Fold(id));
    return it == names.end() ? "" : it->second;
  }
  // Naming an unknown id makes it exist but puts it in no band, so Captions does not list it.
  void SetName(const std::string& id, const std::string& name) override { names[zt::text::Fold(id)] = name; }
  bool Enabled(const std::string& id) override { return Exists(id); }
  void AddTool(const std::string& id, const std::string& caption, const std::string& band) override {
    names[zt::text::Fold(id)] = caption;
    bands[band].push_back(id);
  }
  void RemoveTool(const std::string& id) override {
    names.erase(zt::text::Fold(id));
    // The bands keep ids as they were written and are matched exactly, while names is keyed by
    // folded ids. Removal needs the spelling that AddTool was given.
    for (auto& [band, ids] : bands) std::erase(ids, id);
  }
  std::vector<std::string> Captions(const std::string& band) {
    std::vector<std::string> c;
    // A band that was never filled is created empty by this lookup, so its menu reads as having no
    // entries.
    for (const std::string& id : bands[band]) c.push_back(Name(id));
    return c;
  }
};

// The windows and what the bars ask around them, in one.
struct FakeDocs final : NullToolbarWindows, NullToolbarDocuments {
  int16_t active = 0;
  // Being a key in this map is what gives a document its document object, even when the tag is
  // empty.
  std::map<int16_t, std::string> tags;  // documents with a document object
  // Also serves as the list of open documents: a document is open if it has an entry, whether true
  // or false.
  std::map<int16_t, bool> pictures;
  std::map<int16_t, int16_t> textBack;
  // Stays at -1 until a colour is set.
  int16_t imageBack = -1;
  std::vector<int16_t> dirty;
  std::vector<std::string> opened;
  int16_t openResult = 1;
  int16_t ActiveDocTag() override { return active; }
  bool HasDocumentObject(int16_t doc) override { return tags.count(doc) > 0; }
  // Reading the tag of an unknown document adds an empty one, after which HasDocumentObject
  // answers true for it.
  std::string DocumentTag(int16_t doc) override { return tags[doc]; }
  void SetDocumentTag(int16_t doc, const std::string& tag) override { tags[doc] = tag; }
  void MarkDirty(int16_t doc) override { dirty.push_back(doc); }
  bool IsDisplayingPicture(int16_t doc) override { return pictures[doc]; }
  std::vector<int16_t> OpenDocs() override {
    std::vector<int16_t> all;
    // The map is ordered by key, so documents come in ascending order of their tags.
    for (const auto& [doc, picture] : pictures) all.push_back(doc);
    return all;
  }
  void SetTextBackColor(int16_t doc, int16_t colour) override { textBack[doc] = colour; }
  void SetImageBackgroundColor(int16_t colour) override { imageBack = colour; }
  int16_t OpenRecentFile(const std::string& path) override {
    opened.push_back(path);
    return openResult;
  }
};

// The frame settled before a command, spell-as-you-type's queue and
// reading aloud, as the bars meet them: what ran, in order.
struct FakeAround final : NullToolbarCommandPorts,
                          Spelling::testing::NullWindowSpelling,
                          app::testing::NullReadingStop {
  std::vector<std::string> ran;
  void PrepareForCommand() override { ran.push_back("settle"); }
  void autoSpellQueueCheck(int16_t doc) override { ran.push_back("check " + std::to_string(doc)); }
};

class ToolbarsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    // The registry is emptied before and after each test, so that values do not carry over between
    // tests.
    zt::registry::RegistryControl::Reset();
    app::InitDefaultPaths();
    // The folders are set after InitDefaultPaths, so the test's own paths are the ones that stand.
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.MasterSettingsFolder);
    // Two empty sections: settings that a test does not write itself read as their defaults.
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "[User]\n[View]\n");
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = false;
    mainframe::ResetFrameState();
    // The reporter keeps a pointer to this fixture, so TearDown has to remove it before the
    // fixture is destroyed.
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  void TearDown() override {
    zt::registry::RegistryControl::Reset();
    zt::SetReporter(nullptr);
    app::CurrentUserName.clear();
  }
  std::string Pref(const std::string& section, const std::string& name) {
    // A missing value and an empty one both read as an empty string.
    return prefs.GetFromPrefFile(section, name, "");
  }
  void SetPref(const std::string& section, const std::string& name, const std::string& value) {
    prefs.SaveToPrefFile(section, name, value);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    // Carriage returns become spaces and the ends are trimmed, so a test can compare a message as
    // one line.
    for (const auto& m : script.Messages()) texts.push_back(zt::text::Trim(zt::text::ReplaceAll(m.text, "\r", " ")));
    return texts;
  }
  // The keys on bar 0 or 1 (large variant).
  std::vector<std::string> BarKeys(int bar) { return frame.bars[bar * 2].Shown(); }

  zt::testing::ScopedRoots roots;
  zt::forms::DialogScript script;
  std::vector<std::string> reports;
  FakeFrame frame;
  FakeTools tools;
  FakeDocs docs;
  FakeAround around;
  NullToolbarSetServer server;
  modes_test::NullModes modeState;
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;  // standing alone
  PrefFileModule::PrefFiles prefs;
  const std::string noFolder;  // no user's folder: every recent file by its path
  NullBackColorFollower noBackColor;
  ToolbarModule toolbars{
      ToolbarPorts{frame,  tools,           docs,   docs,    server, around,
                   around, around,          modeState.modes, speech, dialogs, prefs, noFolder},
      noBackColor};
};

inline std::vector<std::string> Keys(std::initializer_list<int> ids) {
  std::vector<std::string> keys;
  // An id of 0 gives the same "|" that FakeBar::Shown uses for a separator. Other ids must be in
  // the catalogue, since the result of Button is used without a check.
  for (int id : ids) keys.push_back(id == 0 ? "|" : Button(id)->key);
  return keys;
}

}  // namespace Toolbars::testing

#endif  // APP_TOOLBARS_TESTS_TOOLBARSFIXTURE_H
