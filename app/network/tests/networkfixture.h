// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_TESTS_NETWORKFIXTURE_H
#define APP_NETWORK_TESTS_NETWORKFIXTURE_H

// The network client against the scripted server, on a UI loop of its own
// whose clock moves only by hand (or by the server's script), with fresh
// roots, fake frame, toolbars and reading, and the reports recorded.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/users.h"
#include "app/frameface/messagebox.h"
#include "app/modes/featurelocks.h"
#include "app/modes/tests/nullmodes.h"
#include "app/network/connection.h"
#include "app/network/networkmodule.h"
#include "app/network/serverstore.h"
#include "app/network/tests/scriptedserver.h"
#include "outside/prefs/preferencefile.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/runtime.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"
#include "platform/testing/uiloop.h"

namespace NetworkModule::testing {

struct ShownBox {
  std::string text;
  int style = 0;
  std::string prompt;
};

class FakeFrame : public app::MessageBoxes {
 public:
  int MessageBox(const app::BoxMessage& message) override {
    const int style = message.style;
    boxes.push_back({message.text, style, message.prompt.value_or("")});
    if (!answers.empty()) {
      const int a = answers.front();
      answers.pop_front();
      return a;
    }
    const int buttons = style & 7;
    return buttons == 3 || buttons == 4 ? 6 : 1;  // Yes, else OK
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const ShownBox& b : boxes) out.push_back(b.text);
    return out;
  }
  std::vector<ShownBox> boxes;
  std::deque<int> answers;
};

class FakeToolbars : public app::ToolbarSetChoice {
 public:
  void ApplyToolbarSet(const std::string& name) override { applied.push_back(name); }
  std::vector<std::string> applied;
};

class FakeReading : public NetworkReading {
 public:
  bool IsReading() override { return reading; }
  void StopReading() override {
    reading = false;
    ++stops;
  }
  void StopReadingIfActive() override {}
  bool reading = false;
  int stops = 0;
};

// A handler giving the results in turn, the last one again and again.
inline Handler Results(std::vector<std::string> results) {
  auto next = std::make_shared<std::size_t>(0);
  return [results, next](const ServedRequest& r) {
    const std::string& result = results[std::min(*next, results.size() - 1)];
    ++*next;
    return Replies{ScriptedServer::Ack(r, result)};
  };
}

// 5 March 2026, 09:07:02 local time.
inline std::time_t FixedNow() {
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 9;
  tm.tm_min = 7;
  tm.tm_sec = 2;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class NetworkTest : public ::testing::Test {
 protected:
  // The windows' runtime binds to the loop installed when it starts: the
  // test main's, which outlives every test.
  static void SetUpTestSuite() { zt::forms::Runtime::Start(); }

  void SetUp() override {
    // "Let events run" runs the windows' events too, as in the program: the
    // windows' runtime pumps them through the test main's loop.
    loop.SetPump([this] {
      if (windowsLoop) windowsLoop->DoEvents(&windowsLoop);
      loop.RunPending();
    });
    zt::registry::RegistryControl::Reset();  // the fresh roots' settings
    app::InitDefaultPaths();
    app::CurrentUserName.clear();
    app::WindowsUserName = "student1";
    app::SuppressUserNameList = false;
    app::ResetLockState();
    zt::prefs::PreferenceFile::ForgetCache();
    zt::SetReporter([this](bool condition, std::string_view text) {
      if (!condition) reports.emplace_back(text);
    });
    SetMachine("Installed", "ServerName", "127.0.0.1");
    SetMachine("Network", "PortNumber", std::to_string(server.Port()));
    ScriptOptions("0", "True");
    client = std::make_unique<Client>(Ports(), modeState.modes, &loop);
  }
  void TearDown() override {
    prefs.reset();
    client.reset();
    zt::registry::RegistryControl::Reset();
    zt::SetReporter(nullptr);
    app::CurrentUserName.clear();
    app::ResetLockState();
  }

  NetworkPorts Ports() {
    NetworkPorts p;
    p.frame = &frame;
    p.toolbars = &toolbars;
    p.reading = &reading;
    p.now = FixedNow;
    return p;
  }
  // The server's answers to the options "UserLogon" and "ShowAccountList".
  void ScriptOptions(const std::string& logonOption, const std::string& showAccountList) {
    server.On(NetworkConstants::kServerOption, [=](const ServedRequest& r) {
      return Replies{
          ScriptedServer::Ack(r, r.Field(3) == "UserLogon" ? logonOption : showAccountList)};
    });
  }
  static void SetMachine(const char* group, const char* name, const std::string& value) {
    varModule::SaveRegistrySetting(varModule::SettingsKey(group), name, value);
  }
  static std::string Machine(const char* group, const char* name) {
    return varModule::GetRegistrySetting(varModule::SettingsKey(group), name, "", true);
  }

  // Started and logged on as name (the server accepting it).
  void StartAndLogOn(const std::string& name = "ANN") {
    ASSERT_TRUE(client->InitNetwork());
    ASSERT_TRUE(client->LogOnToServer(name));
    app::CurrentUserName = name;
  }
  // A waited request whose reply comes after everything the server sent
  // before it, so what was pushed has been handled when it returns.
  void Sync() { client->GetServerVersion(); }

  // The codes the server saw from the index on.
  std::vector<int> CodesFrom(std::size_t from) const {
    std::vector<int> codes = server.Codes();
    return std::vector<int>(codes.begin() + std::min(from, codes.size()), codes.end());
  }
  // A request's text without slot, date and time.
  static std::string Body(const ServedRequest& r) {
    const std::string prefix = r.slot + "§" + r.date + "§" + r.time + "§";
    return r.text.substr(std::min(prefix.size(), r.text.size()));
  }

  zt::testing::ScopedRoots roots;
  zt::EventLoop* windowsLoop = zt::EventLoop::UiOrNull();
  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  zt::testing::ScopedUiLoop ui{&loop};
  ScriptedServer server;
  FakeFrame frame;
  FakeToolbars toolbars;
  FakeReading reading;
  std::vector<std::string> reports;
  modes_test::NullModes modeState;
  std::unique_ptr<Client> client;
  // The preference files over the client's store, for a test that lets
  // them ask the server.
  std::optional<PrefFileModule::PrefFiles> prefs;
};

}  // namespace NetworkModule::testing

#endif  // APP_NETWORK_TESTS_NETWORKFIXTURE_H
