// Zandrel Tessaly - GPL-3.0-or-later
// The word reference in the whole program: what a student looks up reaches
// the classroom server, and the encyclopedia look-up hands its address to
// the desktop.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/registrysettings.h"
#include "app/network/networkmessage.h"
#include "app/network/tests/scriptedserver.h"
#include "app/program/tests/wholeprogram.h"
#include "app/wordref/frmsyllables.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/userinput.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using namespace NetworkConstants;
using NetworkModule::testing::Replies;
using NetworkModule::testing::ScriptedServer;
using NetworkModule::testing::ServedRequest;
using program::testing::InWholeProgram;
using program::testing::ProgramRun;
using program::testing::ProgramStart;

constexpr char kSep[] = "\xC2\xB0";  // the field separator of a reply's result

// A classroom server that lets Student1 log on with no preferences, sets
// or messages of its own and nothing locked; and a machine folder that
// names it.
struct Classroom {
  Classroom() {
    server.On(kServerOption, [](const ServedRequest& r) {
      return Replies{ScriptedServer::Ack(r, r.Field(3) == "UserLogon" ? "0" : "True")};
    });
    server.Answer(kServerVersion, "10.0");
    server.Answer(kUserList, "Student1");
    server.On(kReadPref, [](const ServedRequest& r) {
      return Replies{"202\xC2\xA7" + r.slot + "\xC2\xA7Student1" + kSep + "~"};
    });
    std::string locks;
    for (int i = 0; i < 20; ++i) locks += std::string("1") + kSep;
    server.Answer(kFeatureLocks, locks + "Pass" + kSep + "1");
    zt::registry::RegistryControl registry(machine + "/registry.db", machine + "/user.db");
    registry.CreateKey(registry.MachineRoot(), varModule::SettingsKey("Installed"))
        .SetValue("ServerName", "127.0.0.1");
    registry.CreateKey(registry.MachineRoot(), varModule::SettingsKey("Network"))
        .SetValue("PortNumber", std::to_string(server.Port()));
  }
  // The start: the student types the name into the network log-on window.
  ProgramStart Start() const {
    ProgramStart start;
    start.environment = {"ZT_MACHINE_DIR=" + machine};
    start.startAnswers = [](zt::forms::DialogScript& script) {
      script.OnModal([](zt::forms::Form& form) {
        auto* box = dynamic_cast<zt::forms::ComboBox*>(form.FindControl("comboUserName"));
        auto* ok = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdOK"));
        ASSERT_NE(box, nullptr) << form.Name() << " is not the network log-on window";
        ASSERT_NE(ok, nullptr);
        zt::forms::user::Type(*box, "STUDENT1");
        zt::forms::user::Press(*ok);
      });
    };
    return start;
  }
  // Whether the server heard a usage event of one of the codes whose text
  // holds the word.
  bool Heard(const std::vector<int>& events, const std::string& word) {
    return server.WaitUntil([&](const std::vector<ServedRequest>& requests) {
      for (const ServedRequest& r : requests) {
        if (r.code != kUsageEvent || r.Field(4).find(word) == std::string::npos) continue;
        for (int event : events)
          if (r.Field(3) == std::to_string(event)) return true;
      }
      return false;
    });
  }
  ScriptedServer server;
  std::string machine = zt::testing::MakeTempDir("machine");
};

// The look-ups' usage events go to the server as spelling's and the
// vocabulary lists' do: the definition shown (or not found) and the word
// whose syllables were asked.  The body runs in the program's process; the
// server is asked in the test's own, once the program has ended.
TEST(WordRefJoints, ADefinitionAndASyllablesLookUpReachTheClassroomServer) {
  Classroom classroom;
  InWholeProgram(
      [](ProgramRun& run) {
        ASSERT_GT(run.Open(run.Write("Rivers.txt", "Rivers carry water to the sea.")), 0);
        run.Menu("mnuGetDefinition");
        run.Script().OnModal([](zt::forms::Form&) {});  // the syllables dialog, closed
        run.Menu("mnuGetSyllables");
        EXPECT_EQ(run.Script().PendingModalActions(), 0);
      },
      classroom.Start());
  // 307 when the dictionary has the word, 326 when it has not.
  EXPECT_TRUE(classroom.Heard({307, 326}, "Rivers"));
  EXPECT_TRUE(classroom.Heard({309}, "Rivers"));
}

// The encyclopedia is the desktop's opener on the word's search page; a
// stand-in opener on the PATH writes down what it was given.
TEST(WordRefJoints, TheEncyclopediaLookUpOpensTheWordsSearchPage) {
  const std::string bin = zt::testing::MakeTempDir("bin"), opened = bin + "/opened.txt";
  zt::testing::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n");
  zt::testing::WriteFile(bin + "/x-www-browser", "#!/bin/sh\n");  // a browser is installed
  for (const char* name : {"/xdg-open", "/x-www-browser"})
    std::filesystem::permissions(bin + name, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  ProgramStart start;
  start.environment = {"PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin")};
  InWholeProgram(
      [opened](ProgramRun& run) {
        ASSERT_GT(run.Open(run.Write("Rivers.txt", "Rivers carry water to the sea.")), 0);
        ASSERT_TRUE(run.Offered("mnuLookupInEncarta"));
        run.Menu("mnuLookupInEncarta");
        EXPECT_TRUE(run.WaitUntil([&] { return std::filesystem::exists(opened); }));
      },
      start);
  EXPECT_EQ(zt::testing::ReadFile(opened), "https://en.wikipedia.org/wiki/Special:Search?search=Rivers\n");
}

// The syllables window shows a selected word cut as the voice speaks it.
TEST(WordRefJoints, TheSyllablesWindowShowsAsManySyllablesAsTheVoiceSpeaks) {
  InWholeProgram([](ProgramRun& run) {
    const std::string text = "because sake comes tales";
    ASSERT_GT(run.Open(run.Write("Words.txt", text)), 0);
    const struct {
      int32_t start, length;
      const char* shown;
    } cases[] = {{0, 7, "be·cause"}, {8, 4, "sake"}, {13, 5, "comes"}, {19, 5, "tales"}};
    for (const auto& c : cases) {
      std::string shown;
      run.Script().OnModal([&](zt::forms::Form& form) {
        shown = dynamic_cast<frmSyllables&>(form).txtSyllables.Text();
        form.Unload();
      });
      run.SelectActiveText(c.start, c.length);
      run.Menu("mnuGetSyllables");
      EXPECT_EQ(shown, c.shown) << text.substr(static_cast<std::size_t>(c.start), static_cast<std::size_t>(c.length));
    }
  });
}

}  // namespace
