// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_TESTS_DISPATCHFAKES_H
#define APP_MAINFRAME_TESTS_DISPATCHFAKES_H

// A scripted seam and recording command targets for the dispatch tests.

#include <set>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/dispatchtable.h"
#include "app/modes/commandstate.h"

namespace mainframe::testing {

// The rest of the program as the dispatcher sees it; "log" gets a line
// for everything asked of it that does something.
class FakeSeam : public DispatchSeam {
 public:
  bool IsReading() override { return reading; }
  // Turns the flag off as well as logging, so code that asks IsReading again afterwards sees that
  // reading has ended.
  void StopReading() override {
    log.push_back("stop reading");
    reading = false;
  }
  // The queries from here to the active document's note answer straight from the public fields and
  // leave the log alone, so a test can compare the log without counting questions.
  bool EditUnderlyingTextOn() override { return editingText; }
  int16_t ZoneEditorDocTag() override { return zoneDoc; }
  int16_t HFEditorDocTag() override { return hfDoc; }
  int16_t CurrentDocTag() override { return activeDoc; }
  bool ActiveDocHasSelectedNote() override { return noteSelected; }
  void FocusActiveDocument() override { log.push_back("focus active"); }
  // Logs the tag as well, so document 3 gives "focus 3" and cannot be mistaken for "focus active".
  void FocusDocument(int16_t docTag) override { log.push_back("focus " + std::to_string(docTag)); }
  std::vector<DocWindowEntry> DocumentWindows() override { return windows; }
  void UpdateEditCommands(int16_t docTag) override { log.push_back("edit commands " + std::to_string(docTag)); }
  void ShowHourglass() override { log.push_back("hourglass"); }
  void StartShutdownTimer(int32_t ms) override { log.push_back("shutdown in " + std::to_string(ms)); }
  void ShowToolbarPopup(int16_t button) override { log.push_back("toolbar popup " + std::to_string(button)); }
  // The brackets show that text went through the speller: "cat" comes back as "<cat>".
  std::string GetSpelledText(const std::string& text) override { return "<" + text + ">"; }

  // A test sets these before it dispatches; StopReading is the one method here that changes a
  // field other than the log.
  bool reading = false;
  bool editingText = false;
  int16_t zoneDoc = 0, hfDoc = 0, activeDoc = 0;
  bool noteSelected = false;
  std::vector<DocWindowEntry> windows;
  std::vector<std::string> log;
};

// Every target of the table filled with a recorder: "<target> <id> <number> <text>".
class RecordingTargets {
 public:
  RecordingTargets() {
    // A set, because several rows may share a target and one recorder for each name is enough.
    std::set<std::string> names;
    for (const auto* rows : {&MenuRows(), &ToolbarRows(), &FamilyRowTable()}) {
      for (const CommandRow& row : *rows) {
        // Rows without a target have nothing to fill, and rows that exit get no recorder.
        if (!row.target.empty() && !row.exits) names.insert(row.target);
      }
    }
    for (const std::string& name : names) {
      // The recorder captures this, which is why the class cannot be copied and why the destructor
      // resets the targets before the vectors go.
      SetCommandTarget(name, [this, name](const CommandCall& call) {
        ran.push_back(name + " " + call.id + " " + std::to_string(call.number) +
                      (call.text.empty() ? "" : " " + call.text));
        // Goes in step with ran: entry i is the modal depth during call i.
        depthSeen.push_back(app::ModalDialogDepth);
      });
    }
  }
  ~RecordingTargets() { ResetCommandTargets(); }
  RecordingTargets(const RecordingTargets&) = delete;
  RecordingTargets& operator=(const RecordingTargets&) = delete;

  std::vector<std::string> ran;
  std::vector<int> depthSeen;
};

}  // namespace mainframe::testing

#endif  // APP_MAINFRAME_TESTS_DISPATCHFAKES_H
