// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_TESTS_MODESFIXTURE_H
#define APP_MODES_TESTS_MODESFIXTURE_H

// The command bar of the shipped catalogue, frame toolbars that hold every
// button of the table on each of the ten bars, recorded frame controls and
// app-bar calls, and one document window whose facts a test sets.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"
#include "platform/testing/treepaths.h"

namespace modes_test {

// Stands in for the frame around the modes: the fakes record what they are told, Facts answers
// what is asked, and ModesTest wires them to one app::Modes. A test sets fields of Facts, calls
// the modes, then reads the result from the command bar's tools, the fake buttons, the control
// maps or the notify list. The lock state, echo flag, closing flag and reporter are global, so the
// fixture puts them back when a test ends.
struct FakeButton : app::FrameButton {
  explicit FakeButton(std::string k) : key(std::move(k)) {}
  const std::string& Key() const override { return key; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetVisible(bool v) override { visible = v; }
  void SetValue(int32_t v) override {
    value = v;
    // Samples the global flag at the moment of the write, so a test can still tell afterwards
    // whether the echo was suppressed then. The next SetValue overwrites it.
    echoDuringWrite = app::CommandEchoSuppressed;
  }
  std::string key;
  bool enabled = true;
  bool visible = true;
  int32_t value = 0;
  bool echoDuringWrite = false;
};

// Every bar holds every key; the font-style keys only on the font-style bars.
struct Toolbars : app::FrameToolbars {
  Toolbars() {
    for (std::string_view bar : StateModule::kFrameToolbars) {
      auto add = [&](std::string_view key) {
        // Both views are copied into strings, so the map key and the button own their text.
        buttons[{std::string(bar), std::string(key)}] = std::make_unique<FakeButton>(std::string(key));
      };
      // Two number ranges, 1 to 47 and 1001 to 1006, give 53 numbers for each bar; the numbers
      // between them get no button.
      for (int16_t n = 1; n <= 47; ++n) add(StateModule::ToolbarButtonKey(n));
      for (int16_t n = 1001; n <= 1006; ++n) add(StateModule::ToolbarButtonKey(n));
      if (bar.starts_with("tlbWritingFontStyle")) {
        for (const char* k : {"tlbBold", "tlbItalic", "tlbUnderline"}) add(k);
      }
    }
  }
  // An unknown bar or key gives nullptr. The map keeps ownership, so the pointer is good only
  // while this object lives.
  app::FrameButton* Button(std::string_view bar, std::string_view key) override {
    auto it = buttons.find({std::string(bar), std::string(key)});
    return it == buttons.end() ? nullptr : it->second.get();
  }
  // The first copy of a numbered button.
  modes_test::FakeButton& Of(int16_t number, std::string_view bar = "tlbTB0Large") {
    // Unlike Button, this throws std::out_of_range when the pair is not in the map, so a wrong
    // number ends the test instead of handing back null.
    return *buttons.at({std::string(bar), std::string(StateModule::ToolbarButtonKey(number))});
  }
  std::map<std::pair<std::string, std::string>, std::unique_ptr<modes_test::FakeButton>> buttons;
};

// Keeps only the last value written to each control. A control never written has no entry, and
// reading it with [] yields false, 0 or an empty string, so look the name up with find where that
// difference matters.
struct Controls : app::FrameControls {
  void SetEnabled(std::string_view c, bool e) override { enabled[std::string(c)] = e; }
  void SetToolTip(std::string_view c, std::string_view t) override { tips[std::string(c)] = t; }
  void SetListIndex(std::string_view c, int32_t i) override { index[std::string(c)] = i; }
  std::map<std::string, bool> enabled;
  std::map<std::string, std::string> tips;
  std::map<std::string, int32_t> index;
};

// Keeps each call in order, repeats included, so a test can check how often and in what sequence
// the bar was told.
struct Bar : app::AppBar {
  void Notify(int32_t a, int32_t b) override { calls.emplace_back(a, b); }
  std::vector<std::pair<int32_t, int32_t>> calls;
};

// One document window (tag 1) whose facts the test sets; doc 0 means none.
struct Facts : NullStateFacts {
  int16_t doc = 0;
  bool thumb = false, page = true, editable = true, text = false, web = false, own = true;
  bool noteSel = false, textLayer = true, copyProtected = false, noPrinting = false;
  bool dictionary = false, helpFile = false, readOnlyFile = false, manyPages = true;
  bool scannerReady = false, twoPagePending = false, colour = false, scannerDialog = false, syllables = true;
  int32_t selectedWords = 0;
  int16_t zoneEditorDoc = 0;

  // With doc 1, tag 1 matches and tag 2 does not. With doc 0 nothing matches, not even tag 0, so
  // the field defaults that are true do not leak into the state without a document.
  bool Is(int16_t d) const { return doc > 0 && d == doc; }
  int16_t CurrentDocTag() override { return doc; }
  bool ThumbView(int16_t d) override { return Is(d) && thumb; }
  bool HasCurrentPage(int16_t d) override { return Is(d) && page; }
  bool IsEditable(int16_t d) override { return Is(d) && editable; }
  bool StickyOrTextNoteSelected(int16_t d) override { return Is(d) && noteSel; }
  bool ShowsWebPage(int16_t d) override { return Is(d) && web; }
  bool PageBeingRecognised(int16_t d) override { return Is(d) && recognising; }
  bool recognising = false;
  bool CopyProtected(int16_t d) override { return Is(d) && copyProtected; }
  bool NoPrinting(int16_t d) override { return Is(d) && noPrinting; }
  int32_t SelectedWordCount(int16_t d) override { return Is(d) ? selectedWords : 0; }
  int32_t noteSelText = 0;
  bool NoteAnnotationSelected(int16_t d) override { return Is(d) && noteSel; }
  // Needs both fields: noteSelText 5 with noteSel false still answers 0.
  int32_t SelectedNoteSelLength(int16_t d) override { return Is(d) && noteSel ? noteSelText : 0; }
  bool IsDisplayingText(int16_t d) override { return Is(d) && text; }
  // The one field text drives four answers, so picture and text are never both shown; with no
  // matching document all four are false.
  bool IsDisplayingPicture(int16_t d) override { return Is(d) && !text; }
  bool ImageControlVisible(int16_t d) override { return Is(d) && !text; }
  bool MainTextBoxVisible(int16_t d) override { return Is(d) && text; }
  bool IsOwnFormat(int16_t d) override { return Is(d) && own; }
  bool IsHelpFile(int16_t d) override { return Is(d) && helpFile; }
  bool IsDictionaryWindow(int16_t d) override { return Is(d) && dictionary; }
  bool FileReadOnly(int16_t d) override { return Is(d) && readOnlyFile; }
  bool SectionHasManyPages(int16_t d) override { return Is(d) && manyPages; }
  // True for a tag that does not match, the same answer the base class gives.
  bool PageHasTextLayer(int16_t d) override { return !Is(d) || textLayer; }
  bool ScannerInitialized() override { return scannerReady; }
  bool TwoPageScanPending() override { return twoPagePending; }
  bool ColorScanningOn() override { return colour; }
  bool ScannerOwnDialogInUse() override { return scannerDialog; }
  bool SyllablesAvailable() override { return syllables; }
  int16_t ZoneEditorDocTag() override { return zoneEditorDoc; }
};

class ModesTest : public ::testing::Test {
 protected:
  ModesTest() : bar(zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))) {
    // The lambda holds this, so the destructor must clear the reporter before the members go.
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
    app::ResetLockState();
    // Everything the sets show is checked, as the catalogue ships it.
    for (const char* id : {"mnuShowAnnotationsNotes", "mnuShowAnnotationsSounds",
                           "mnuShowAnnotationsHighlighting"}) {
      bar.Tools(id)->SetState(1);
    }
    // One Facts object fills all four owner places, so a field set by a test is seen whichever
    // owner is asked.
    modes.owners = {&facts, &facts, &facts, &facts};
    modes.ResetState();
  }
  ~ModesTest() override {
    // Runs while modes and its neighbours still exist, since members are destroyed only after this
    // body. 0xFFFF names all sixteen low flag bits in one call.
    modes.SetModeFlag(0xFFFF, false);
    modes.SetDocumentActiveFlag(false);
    zt::SetReporter(nullptr);
    app::CommandEchoSuppressed = false;
    app::MainWindowClosing = false;
    app::ResetLockState();
  }
  bool On(std::string_view id) { return bar.Tools(id)->Enabled(); }
  bool Shown(std::string_view id) { return bar.Tools(id)->Visible(); }
  bool On(app::CommandId id) { return On(app::CommandName(id)); }
  bool Shown(app::CommandId id) { return Shown(app::CommandName(id)); }
  // Looks at the copy on tlbTB0Large only; for another bar, call toolbars.Of with its name.
  bool ButtonOn(int16_t n) { return toolbars.Of(n).enabled; }

  zt::commandbar::Tavrix bar;
  Facts facts;
  Toolbars toolbars;
  Controls controls;
  Bar appBar;
  NullStateActions actions;
  NullModeProgramPorts host;
  GivenCommandBar commandBar{&bar};
  // Declared after everything it refers to, so those objects are built before it and destroyed
  // after it. Keep this order when adding members.
  app::Modes modes{{facts, actions, host, &toolbars, &controls, &appBar, &commandBar}};
  std::vector<std::string> reports;
};

}  // namespace modes_test

#endif  // APP_MODES_TESTS_MODESFIXTURE_H
