// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/formatcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/core/tests/nullcore.h"
#include "app/core/tests/nullspeech.h"
#include "app/documents/formats/tests/nullformats.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"

namespace fileFormats {
namespace {

using Cmd = app::CommandId;

// Each window opened, the library's folder dialog with the modal depth it
// saw.
class RecordingFormats final : public testing::NullFrameFormats {
 public:
  explicit RecordingFormats(std::vector<std::string>& log) : log_(log) {}
  // Text and image windows get different tags, 3 and 4, so a test can follow each one into the
  // caption sent to the server.
  int16_t NewTextFile() override { return Saw("NewTextFile", 3); }
  int16_t NewImageFile(bool showNow) override {
    return Saw(showNow ? "NewImageFile shown" : "NewImageFile", 4);
  }
  void OpenWithEditor(int16_t which) override { Saw("OpenWithEditor " + std::to_string(which)); }
  void ShowGoToPage() override { Saw("frmGoToPage"); }
  void ShowSetPageNumber() override { Saw("frmSetPageNumber"); }
  void ShowMoveExistingPage() override { Saw("frmInsertPage"); }
  int16_t ShowTipOfTheDay(int16_t direction) override {
    return Saw("ShowTipOfTheDay " + std::to_string(direction));
  }
  void OpenFromLibrary() override { Saw("OpenFromLibrary"); }
  void SaveToLibrary() override { Saw("SaveToLibrary"); }
  void ConfigureLibrary() override {
    // The depth is read during the call, which shows whether the command counts as a modal dialog
    // while its window is open.
    Saw("frmUniversalLibrary " + std::to_string(app::ModalDialogDepth()));
  }
  void ShowImport() override { Saw("frmImport"); }
  void ShowExport() override { Saw("frmExport"); }

 private:
  int16_t Saw(const std::string& line, int16_t tag = 0) {
    log_.push_back(line);
    return tag;
  }
  std::vector<std::string>& log_;
};

// One object plays the documents, the magnifier and the user ports, which is why the fixture
// passes it three times. Its starting values, an active document with copying allowed and room for
// another, let the commands run; a test changes just the value it needs to block one.
class FakeDocuments final : public testing::NullFormatCommandDocuments,
                            public FormatCommandMagnifier,
                            public app::testing::NullUserPorts {
 public:
  int16_t ActiveDocTag() override { return active; }
  bool AllowAnotherDoc() override { return roomForAnother; }
  std::string GetMyCaptionName(int16_t doc) override { return "Untitled " + std::to_string(doc); }
  bool CopyProtected(int16_t) override { return copyProtected; }
  void HideMagnifier() override { ++magnifierHidden; }
  void LogServerEvent(int code, const std::string& text) override {
    server.push_back(std::to_string(code) + " " + text);
  }
  std::vector<std::string> server;
  int16_t active = 1;
  int magnifierHidden = 0;
  bool roomForAnother = true;
  bool copyProtected = false;
};

// Registers the format commands against recording fakes and runs them by id, as a menu would. Each
// run leaves its traces in the list of opened windows, the spoken lines and the fake documents.
// Speaking is a global switch, so it is turned on for the test and off again afterwards.
class FormatCommandsTest : public ::testing::Test {
 protected:
  FormatCommandsTest() {
    app::SpeakButtonsOn = true;
    AddFormatCommands(commands, formats, documents, documents, documents);
  }
  ~FormatCommandsTest() override { app::SpeakButtonsOn = false; }

  void Run(Cmd id) {
    const app::CommandTarget* run = commands.Find(id);
    // A failed ASSERT leaves only this helper, so a missing command is reported by name and the
    // calling test goes on.
    ASSERT_NE(run, nullptr) << app::CommandName(id);
    (*run)(app::CommandCall{std::string(app::CommandName(id)), "", 0, 0, ""});
  }

  // The order of these members matters: formats keeps a reference to ran, and commands is built
  // from speech and dialogs, so those come first.
  std::vector<std::string> ran;
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  RecordingFormats formats{ran};
  FakeDocuments documents;
};

TEST_F(FormatCommandsTest, CommandsSpeakAndOpenTheirWindows) {
  // A dialog over the page hides the magnifier first.
  const struct Case {
    Cmd id;
    const char* ran;
    const char* said;
    bool hidesMagnifier;
  } cases[] = {
      {Cmd::mnuNewTextFile, "NewTextFile", "Creating new text file", false},
      {Cmd::mnuNewImageFile, "NewImageFile shown", "Creating new image file", false},
      {Cmd::mnuOpenWithWord, "OpenWithEditor 1", "Opening file with LibreOffice Writer", false},
      {Cmd::mnuOpenWithWordPad, "OpenWithEditor 0", "Opening file with the text editor", false},
      {Cmd::mnuGoToPage, "frmGoToPage", "Going to page", true},
      {Cmd::mnuSetNumber, "frmSetPageNumber", "Setting Page Number", true},
      {Cmd::mnuInsertExistingPage, "frmInsertPage", "Showing move existing page dialog", true},
      {Cmd::mnuTipOfTheDay, "ShowTipOfTheDay 1", "Showing next tip of the day", false},
      {Cmd::mnuTipOfTheDayPrev, "ShowTipOfTheDay -1", "Showing previous tip of the day", false},
      {Cmd::mnuOpenFromLibrary, "OpenFromLibrary", "Open from library dialog", false},
      {Cmd::mnuSaveToLibrary, "SaveToLibrary", "Save to library dialog", false},
      {Cmd::mnuConfigureLibrary, "frmUniversalLibrary 1", "Configure library dialog", false},
      {Cmd::mnuImportFile, "frmImport", "Showing import file dialog", true},
      {Cmd::mnuExportFile, "frmExport", "Showing export file dialog", true},
  };
  for (const Case& c : cases) {
    // The traces are cleared for each row, so the exact comparisons below also catch a command
    // that opens or says something twice.
    ran.clear();
    speech.said.clear();
    documents.magnifierHidden = 0;
    Run(c.id);
    EXPECT_EQ(ran, (std::vector<std::string>{c.ran})) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, (std::vector<std::string>{c.said})) << app::CommandName(c.id);
    EXPECT_EQ(documents.magnifierHidden, c.hidesMagnifier ? 1 : 0) << app::CommandName(c.id);
  }
  // The library dialog saw depth 1, so this checks that the depth was given back afterwards.
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  // Ties the table to the registration: a format command added without a row here makes the sizes
  // differ.
  EXPECT_EQ(commands.Filled().size(), std::size(cases));
}

// A new document is told to the classroom server's event log.
TEST_F(FormatCommandsTest, NewDocumentsTellTheServer) {
  Run(Cmd::mnuNewTextFile);
  Run(Cmd::mnuNewImageFile);
  // The names end in the tags the fake returned, which shows that the event names the new window
  // and not the active one, whose tag is 1.
  EXPECT_EQ(documents.server, (std::vector<std::string>{"323 Untitled 3", "324 Untitled 4"}));
}

// Export needs an active document that may be copied, and says nothing
// otherwise; Import needs room for another document, after saying what
// it would do.
TEST_F(FormatCommandsTest, ExportAndImportWaitForTheirDocuments) {
  // Export is blocked in two ways, first without an active document and then with one that is copy
  // protected.
  documents.active = 0;
  Run(Cmd::mnuExportFile);
  documents.active = 1;
  documents.copyProtected = true;
  Run(Cmd::mnuExportFile);
  // Checked before Import runs, because Import speaks even when it is then refused.
  EXPECT_TRUE(speech.said.empty());
  documents.roomForAnother = false;
  Run(Cmd::mnuImportFile);
  // Covers all three runs: neither Export nor Import opened its window.
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing import file dialog"});
}

}  // namespace
}  // namespace fileFormats
