// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/dispatcher/speechdispatcherengine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "controls/common/callchannel.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/engines/dispatcher/speechserviceclient.h"
#include "controls/speech/vocaloninfo.h"
#include "controls/speech/voice.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"
#include "platform/registry/registry.h"
#include "platform/shell/child.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

// Tests the speech-dispatcher engine through its registered voice probe and through real voice
// objects, mostly against a scripted service held in memory. Calls travel from the voice through
// the engine to a scripted client, which records them in a shared script. Events travel back when
// a test fires them from another thread, and reach the listening client once the event loop runs.
// A test therefore sets up the script, probes, makes a voice from a probed record, speaks, fires
// events and pumps the loop before it compares. Two tests use the real client, one of them with a
// private service process.
extern char** environ;

// libspeechd closes a connection by cancelling its event thread inside a
// condition wait and then destroying the condition: a race of the library
// itself, which ThreadSanitizer sees in its frames only.
extern "C" const char* __tsan_default_suppressions() { return "race:libspeechd.so\n"; }

namespace {

using namespace vocalon;
using Event = CSpeechServiceClient::Event;

// The service as the test plays it: modules and voices, what it was sent,
// and events the test sends back.
struct Script {
  // Guards the recorded calls, the SSML, the handler and the message counter where the client,
  // Connect and Fire touch them.
  std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<std::string> ssml;
  CSpeechServiceClient::EventHandler handler;
  // SaySsml increments this before returning it, so the first message is 101. After a Speak it
  // holds the id of the latest message, which is how tests learn what to fire events for.
  uint64_t next = 100;
  bool reachable = true;   // a service runs
  bool startable = false;  // a connection that may start one starts it
  int starts = 0;
  void Call(std::string c) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(c));
  }
  // Copies the handler under the lock but calls it with the lock released, because the handler may
  // call back into a client that takes the same non-recursive mutex. The join means one event has
  // been fully handed over before the next Fire begins, so the events of a test keep their order.
  void Fire(Event e, uint64_t message, const std::string& mark = {}) {
    CSpeechServiceClient::EventHandler h;
    {
      std::lock_guard lock(mutex);
      h = handler;
    }
    // From another thread, as the service's events come.
    zt::Thread([h, e, message, mark] { h(e, message, mark); }).Join();
  }
};

// Keeps only the selected module itself and puts everything else into the Script, which must
// outlive it. Clients of one test share that Script, so a handler set by a later client replaces
// the earlier one.
class ScriptedClient final : public CSpeechServiceClient {
 public:
  explicit ScriptedClient(Script& s) : s_(s) {}
  std::vector<std::string> Modules() override { return {"espeak-ng", "festival"}; }
  // The answer depends on the module selected last: one voice for festival, two for anything else.
  // A full listing must therefore select each module before asking, and gives 2 + 1 = 3 voices.
  std::vector<ServiceVoice> Voices() override {
    if (module_ == "festival") return {{"kal", "en-US", "none"}};
    return {{"English (Great Britain)", "en-GB", "none"}, {"French", "fr", "none"}};
  }
  bool SetModule(const std::string& m) override {
    module_ = m;
    s_.Call("module " + m);
    return true;
  }
  bool SetVoice(const std::string& v) override {
    s_.Call("voice " + v);
    return true;
  }
  bool SetRate(int r) override {
    s_.Call("rate " + std::to_string(r));
    return true;
  }
  bool SetPitch(int p) override {
    s_.Call("pitch " + std::to_string(p));
    return true;
  }
  bool SetVolume(int v) override {
    s_.Call("volume " + std::to_string(v));
    return true;
  }
  // Takes the mutex itself instead of using Call, since storing the text and drawing the message
  // id must be one step. The sentence goes to ssml and not to calls, so calls.back() still names
  // the last control call after a Speak.
  uint64_t SaySsml(const std::string& ssml) override {
    std::lock_guard lock(s_.mutex);
    s_.ssml.push_back(ssml);
    return ++s_.next;
  }
  bool Cancel() override {
    s_.Call("cancel");
    return true;
  }
  bool Pause() override {
    s_.Call("pause");
    return true;
  }
  bool Resume() override {
    s_.Call("resume");
    return true;
  }
  void SetEventHandler(EventHandler h) override {
    std::lock_guard lock(s_.mutex);
    s_.handler = std::move(h);
  }

 private:
  Script& s_;
  std::string module_;
};

// Writes notifications as short tokens, each with a trailing space, so order and number are
// checked by one string comparison: a start, bookmark 1 and a stop read "S B1 E ". It implements
// both sink interfaces, which is why MakeVoice passes the same object twice.
struct Client : TtsNotifySink, TtsBufNotifySink {
  std::string events;
  void AudioStart(uint64_t) override { events += "S "; }
  void AudioStop(uint64_t) override { events += "E "; }
  void BookMark(uint64_t, int32_t mark) override { events += "B" + std::to_string(mark) + " "; }
};

class Dispatcher : public ::testing::Test {
 protected:
  Dispatcher() {
    zt::registry::RegistryControl::Reset();
    ctlcommon::SetCurrentThreadLoop(&loop_);
    // The reporter captures this fixture, so the destructor has to clear it before the fixture is
    // gone.
    zt::SetReporter([this](bool, std::string_view) { reports_.push_back(zt::PendingError().description); });
    Register();
  }
  // The voice goes first, while its engine is still registered and its loop is still current. The
  // members it relies on are destroyed only after this body ends.
  ~Dispatcher() override {
    voice_.reset();
    UnregisterEngine(EngineKind::kSapi4);
    zt::SetReporter(nullptr);
    ctlcommon::SetCurrentThreadLoop(nullptr);
    zt::registry::RegistryControl::Reset();
  }
  // The engine on the scripted service (where options say), or on the
  // real one when real is set.
  void Register(ServiceStartTime start = ServiceStartTime::kAtFirstProbe,
                SpeechServiceOptions options = {}, bool real = false) {
    // The connector stays empty for the real client. The constructor has already registered the
    // default scripted route, and tests that call this again rely on the later registration being
    // the one that is probed.
    SpeechServiceRoute route{std::move(options), {}};
    if (!real) route.connector = [this](const SpeechServiceOptions& o, std::string* why) {
      return Connect(o, why);
    };
    RegisterSpeechDispatcherEngine(start, std::move(route));
  }
  std::unique_ptr<CSpeechServiceClient> Connect(const SpeechServiceOptions& options,
                                                std::string* why) {
    {
      std::lock_guard lock(script_.mutex);
      // A start needs all three: no running service, a connection that may start one, and a script
      // that allows it. With reachable false and startable true, an autospawn connection raises
      // starts to 1 and succeeds, while one without autospawn falls through to the refusal below.
      if (!script_.reachable && options.autospawn && script_.startable) {
        ++script_.starts;
        script_.reachable = true;
      }
      if (!script_.reachable) {
        *why = "connection refused";
        return nullptr;
      }
    }
    return std::make_unique<ScriptedClient>(script_);
  }
  std::vector<CVocalonInfo> Probe() {
    std::vector<CVocalonInfo> list;
    FindVoiceProbe(EngineKind::kSapi4)(list);
    return list;
  }
  // An ASSERT returns only from this helper, so a caller goes on after a failed activation, though
  // the test is marked failed. Each call makes a new Client, so its events begin empty.
  void MakeVoice(const CVocalonInfo& record) {
    voice_ = CVoice::Create(nullptr, record);
    client_ = std::make_shared<Client>();
    voice_->SetExtraNotifySinks(client_, client_);
    ASSERT_TRUE(voice_->Activate()) << voice_->LastActivationError();
  }
  // Runs only what is already queued. Tests that must wait for another thread use RunLoopUntil
  // instead.
  void Run() { loop_.RunPending(); }

  // Members are destroyed in reverse order, so the loop and the script outlive the voice, and the
  // roots outlive them all.
  zt::testing::ScopedRoots roots_;
  zt::EventLoop loop_;
  Script script_;
  std::vector<std::string> reports_;
  std::shared_ptr<CVoice> voice_;
  std::shared_ptr<Client> client_;
};

TEST_F(Dispatcher, EveryVoiceOfEveryModuleIsListed) {
  const auto list = Probe();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].ModeInfo.szMfgName, "Speech Dispatcher");
  EXPECT_EQ(list[0].ModeInfo.szProductName, "espeak-ng");
  EXPECT_EQ(list[0].ModeInfo.szSpeaker, "English (Great Britain)");
  // Language tags become Windows language identifiers: en-GB is 0x0809, en-US is 0x0409, and "fr",
  // which names no region, becomes 0x040C, the French of France.
  EXPECT_EQ(list[0].ModeInfo.languageId, 0x0809);
  EXPECT_EQ(list[1].ModeInfo.languageId, 0x040C);
  EXPECT_EQ(list[2].ModeInfo.szProductName, "festival");
  EXPECT_EQ(list[2].ModeInfo.languageId, 0x0409);
  EXPECT_EQ(list[2].engineKind, EngineKind::kSapi4);
  EXPECT_TRUE(SpeechServiceProblem().empty());
}

TEST_F(Dispatcher, WithoutTheServiceNoVoicesAreListedAndItSaysWhy) {
  // The script's startable flag stays false, so Connect refuses whatever the options say. Its
  // reason must then show up in the problem text, in the single report and in the failed
  // activation.
  script_.reachable = false;
  Register(ServiceStartTime::kAtFirstProbe, {"", false});
  EXPECT_TRUE(Probe().empty());
  EXPECT_EQ(SpeechServiceProblem(), "connection refused");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0],
            "The desktop speech service cannot be reached (connection refused); its voices are not listed.");
  CVocalonInfo record;
  record.engineKind = EngineKind::kSapi4;
  auto voice = CVoice::Create(nullptr, record);
  EXPECT_FALSE(voice->Activate());
  EXPECT_NE(voice->LastActivationError().find("cannot be reached"), std::string::npos);
}

// Held until the program asks: a probe lists a running service's voices
// but starts none, and says nothing is wrong.  (Before the test below: the
// start is once per process.)
TEST_F(Dispatcher, AHeldStartStartsNothingUntilAsked) {
  Register(ServiceStartTime::kWhenAsked);
  script_.reachable = false;
  script_.startable = true;
  // The baseline for later: a background start would raise this count to ask for a new probe, so
  // an unchanged count shows that none was begun.
  const uint64_t asked = ProbeRequests(EngineKind::kSapi4);
  EXPECT_TRUE(Probe().empty());
  EXPECT_TRUE(Probe().empty());
  EXPECT_EQ(script_.starts, 0);
  EXPECT_EQ(ProbeRequests(EngineKind::kSapi4), asked);
  EXPECT_TRUE(reports_.empty());
  script_.reachable = true;
  EXPECT_EQ(Probe().size(), 3u) << "a service that runs is listed while the start is held";
  EXPECT_EQ(script_.starts, 0);
}

// Once per process: the first probe that finds no service starts it.
TEST_F(Dispatcher, AServiceThatMustBeStartedIsStartedInTheBackgroundAndItsVoicesComeNext) {
  script_.reachable = false;
  script_.startable = true;
  const uint64_t asked = ProbeRequests(EngineKind::kSapi4);
  EXPECT_TRUE(Probe().empty());
  EXPECT_TRUE(reports_.empty());  // nothing is wrong yet
  // The count rises when the background start has finished and its voices are ready to be listed.
  // Probing before that could still find an empty list.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return ProbeRequests(EngineKind::kSapi4) > asked; }));
  EXPECT_EQ(script_.starts, 1);
  // Found whether the service still runs or has ended since.
  script_.reachable = false;
  const auto list = Probe();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].ModeInfo.szProductName, "festival");
  EXPECT_TRUE(reports_.empty());
  // The script would still allow another start, so a probe that connected with autospawn would
  // have made this 2. A count of 1 shows the list was kept from the first start.
  EXPECT_EQ(script_.starts, 1);
}

TEST_F(Dispatcher, TheSentenceGoesAsSsmlAndItsEventsComeBackInOrder) {
  const auto list = Probe();
  // The probe selected modules too, and those calls are recorded. Without clearing them, index 0
  // would not be the voice's own first call.
  script_.calls.clear();
  MakeVoice(list[2]);
  // The module must come before the voice, since "kal" is a voice of festival only.
  EXPECT_EQ(script_.calls[0], "module festival");
  EXPECT_EQ(script_.calls[1], "voice kal");
  voice_->Speak("The \\mrk=1\\ cat \\mrk=2\\ sat \\mrk=3\\ on \\mrk=4\\ the \\mrk=5\\ mat.");
  ASSERT_EQ(script_.ssml.size(), 1u);
  EXPECT_NE(script_.ssml[0].find("<mark name=\"1\"/>"), std::string::npos) << script_.ssml[0];
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the tag.
  EXPECT_EQ(script_.ssml[0].rfind("<speak>", 0), 0u);
  const uint64_t m = script_.next;
  script_.Fire(Event::kBegin, m);
  for (int i = 1; i <= 5; ++i) script_.Fire(Event::kIndexMark, m, std::to_string(i));
  // A mark whose name is no number, and the mark of a message the engine did not send, must both
  // leave no trace in the string compared below.
  script_.Fire(Event::kIndexMark, m, "not-a-number");
  script_.Fire(Event::kIndexMark, m + 7, "9");  // another message's
  script_.Fire(Event::kEnd, m);
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return client_->events.find('E') != std::string::npos; }));
  EXPECT_EQ(client_->events, "S B1 B2 B3 B4 B5 E ");
  // Document text is escaped: it cannot become markup.
  voice_->Speak("AT&T <b>");
  EXPECT_NE(script_.ssml[1].find("AT&amp;T &lt;b&gt;"), std::string::npos) << script_.ssml[1];
}

TEST_F(Dispatcher, ShutUpEndsEveryOpenMessageOnceAndLateEventsAreDropped) {
  MakeVoice(Probe()[0]);
  voice_->Speak("one");
  voice_->Speak("two");
  // The two sentences have consecutive ids, 101 and 102, so second - 1 is the first sentence. Only
  // that one is begun, which is why the expected string has one start but two stops.
  const uint64_t second = script_.next;
  script_.Fire(Event::kBegin, second - 1);
  Run();
  voice_->ShutUp();
  Run();
  EXPECT_EQ(client_->events, "S E E ");
  // The service confirms a cancel later with events of its own. The messages were already ended by
  // ShutUp, so these must not add further stops.
  script_.Fire(Event::kCancel, second - 1);
  script_.Fire(Event::kCancel, second);
  Run();
  EXPECT_EQ(client_->events, "S E E ");
  voice_->ShutUp();  // nothing open: the voice still hears a stop
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return client_->events == "S E E E "; }));
  EXPECT_EQ(script_.calls.back(), "cancel");
}

TEST_F(Dispatcher, PitchVolumeAndSpeedMapOntoTheServiceRanges) {
  MakeVoice(Probe()[0]);
  CSpeechEngine& e = *voice_->Engine();
  struct Case {
    int32_t set;
    const char* call;
    int32_t read;
  };
  // Compares the last recorded call, so the setter must reach the service before it returns. The
  // value read back differs from the value set only where the input was out of range and was
  // clamped.
  auto check = [&](const char* what, const std::vector<Case>& cases, auto set, auto get) {
    for (const Case& c : cases) {
      set(c.set);
      EXPECT_EQ(script_.calls.back(), c.call) << what << " " << c.set;
      EXPECT_EQ(get(), c.read) << what << " " << c.set;
    }
  };
  // Speed is linear in two pieces that meet at 180: 80 to 180 covers -100 to 0, and 180 to 450
  // covers 0 to 100. So 315, halfway through the upper piece, gives 50, while 10 and 999 are
  // clamped to 80 and 450.
  check("speed", {{80, "rate -100", 80}, {180, "rate 0", 180}, {450, "rate 100", 450}, {315, "rate 50", 315},
                  {10, "rate -100", 80}, {999, "rate 100", 450}},
        [&](int32_t v) { e.SetSpeed(v); }, [&] { return e.GetSpeed(); });
  // Pitch runs from 1 to 21 with 11 in the middle, so one step is 10 service units; 0 is clamped
  // to 1.
  check("pitch", {{11, "pitch 0", 11}, {1, "pitch -100", 1}, {21, "pitch 100", 21}, {0, "pitch -100", 1}},
        [&](int32_t v) { e.SetPitch(v); }, [&] { return static_cast<int32_t>(e.GetPitch()); });
  // For 32768 the span gives 200 * 32768 / 65535, truncated to 100, and -100 + 100 is 0.
  check("volume", {{65535, "volume 100", 65535}, {0, "volume -100", 0}, {32768, "volume 0", 32768}},
        [&](int32_t v) { e.SetVolume(v); }, [&] { return e.GetVolume(); });
  EXPECT_EQ(voice_->MinSpeed(), 80);
  EXPECT_EQ(voice_->MaxSpeed(), 450);
  voice_->AudioPause();
  EXPECT_EQ(script_.calls.back(), "pause");
  voice_->AudioResume();
  EXPECT_EQ(script_.calls.back(), "resume");
}

// Below the service's slowest rate the voice slows speech with a pause
// after each word; the service hears them as breaks.
TEST_F(Dispatcher, SpeechSlowerThanTheServiceGetsAPauseAfterEachWord) {
  MakeVoice(Probe()[0]);
  // In milliseconds this is 60000 / 50 - 60000 / 80 = 1200 - 750 = 450, the break expected below.
  voice_->SetSpeed(50);  // 80 is the slowest: (1/50 - 1/80) minute a word
  EXPECT_EQ(voice_->Speed(), 50);
  voice_->Speak("one two");
  ASSERT_EQ(script_.ssml.size(), 1u);
  // This refers into the vector, and the next Speak may reallocate it, so it must not be used
  // after that call.
  const std::string& sent = script_.ssml[0];
  const std::size_t first = sent.find("<break time=\"450ms\"/>");
  ASSERT_NE(first, std::string::npos) << sent;
  EXPECT_NE(sent.find("<break time=\"450ms\"/>", first + 1), std::string::npos) << sent;
  voice_->SetSpeed(80);
  voice_->Speak("one two");
  EXPECT_EQ(script_.ssml[1].find("<break"), std::string::npos) << script_.ssml[1];
}

// A private speech-dispatcher with its dummy module, where one is installed.
class PrivateService {
 public:
  PrivateService() {
    // Returning early leaves the child unstarted, so Running is false and the test is skipped
    // rather than failed.
    if (::access("/usr/bin/speech-dispatcher", X_OK) != 0 ||
        ::access("/usr/lib/speech-dispatcher-modules/sd_dummy", X_OK) != 0)
      return;
    dir_ = zt::testing::MakeTempDir("speechd");
    ::mkdir((dir_ + "/conf").c_str(), 0700);
    zt::testing::WriteFile(dir_ + "/conf/speechd.conf",
                           "AudioOutputMethod \"libao\"\nAddModule \"dummy\" \"sd_dummy\" \"\"\n"
                           "DefaultModule dummy\n");
    // The audio library plays into nothing.
    zt::testing::WriteFile(dir_ + "/.libao", "default_driver=null\n");
    socket_ = dir_ + "/speechd.sock";
    std::vector<std::string> env = {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_, "XDG_CONFIG_HOME=" + dir_,
                                    "XDG_CACHE_HOME=" + dir_, "PATH=/usr/bin:/bin"};
    // The service stays in the foreground as the child itself, so terminating the child ends it.
    // Its socket, configuration, logs and pid file all stay in the temporary directory, apart from
    // any service of the user's.
    std::vector<std::string> args = {"speech-dispatcher", "-s",    "-t", "60",      "-c", "unix_socket", "-S",
                                     socket_,            "-C",    dir_ + "/conf", "-L", dir_, "-P", dir_ + "/pid"};
    if (!service_.Start({.args = args, .environment = env})) return;
    // The service is another program: its socket comes in real time.
    zt::Clock& real = zt::RealClock();
    const int64_t until = real.NowMs() + 10000;
    struct stat st;
    // Ends when the socket appears, when the child exits or after ten seconds. Running checks
    // child and socket again, so a timeout also counts as not running.
    while (service_.Running() && ::stat(socket_.c_str(), &st) != 0 && real.NowMs() < until)
      zt::SleepFor(20, real);
  }
  ~PrivateService() { service_.Terminate(5000); }
  bool Running() {
    struct stat st;
    return service_.Running() && ::stat(socket_.c_str(), &st) == 0;
  }
  std::string Address() const { return "unix_socket:" + socket_; }

 private:
  std::string dir_;
  std::string socket_;
  zt::shell::Child service_;
};

TEST_F(Dispatcher, APrivateServiceWithItsDummyModuleListsItsVoiceAndSpeaks) {
  PrivateService service;
  if (!service.Running()) GTEST_SKIP() << "speech-dispatcher with its dummy module is not installed";
  Register(ServiceStartTime::kAtFirstProbe, {service.Address(), false}, true);  // the real client
  const auto list = Probe();
  ASSERT_FALSE(list.empty()) << SpeechServiceProblem();
  EXPECT_EQ(list[0].ModeInfo.szSpeaker, "dummy");
  MakeVoice(list[0]);
  voice_->Speak("The \\mrk=1\\ cat \\mrk=2\\ sat \\mrk=3\\ on \\mrk=4\\ the \\mrk=5\\ mat.");
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return client_->events.find('E') != std::string::npos; }));
  // The dummy module reports no marks; the one stop comes.
  EXPECT_EQ(client_->events.substr(0, 2), "S ");
  EXPECT_EQ(client_->events.substr(client_->events.size() - 2), "E ");
  // The service is local to this test and is terminated when the body ends, before the fixture's
  // destructor. The voice must be released while its service still runs.
  voice_.reset();
}

TEST_F(Dispatcher, NoServiceAtTheAddressMeansNoVoices) {
  // The directory is new and nothing creates the socket in it, so the real client has nothing to
  // connect to. The wording of the problem is the real client's, so the test asks only that there
  // is one.
  const std::string none = "unix_socket:" + zt::testing::MakeTempDir("nospeechd") + "/none.sock";
  Register(ServiceStartTime::kAtFirstProbe, {none, false}, true);
  EXPECT_TRUE(Probe().empty());
  EXPECT_FALSE(SpeechServiceProblem().empty());
  // An address whose method is unknown must give an empty list too, just like an absent socket.
  Register(ServiceStartTime::kAtFirstProbe, {"carrier-pigeon:loft", false}, true);
  EXPECT_TRUE(Probe().empty());
}

}  // namespace
