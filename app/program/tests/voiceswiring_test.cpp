// Zandrel Tessaly - GPL-3.0-or-later
// The voices made in the program's order: after the frame's share of their
// neighbours and before the reading they reach, which answers them once
// it is made.

#include "app/documents/model/tests/nulldocports.h"
#include "app/core/tests/nullcore.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/frame/frameside.h"
#include "app/frame/framevoices.h"
#include "app/modes/tests/nullmodes.h"
#include "app/program/tests/wiringfakes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/reading/voices/programvoices.h"
#include "app/reading/voices/voices.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace program {
namespace {

// Every part the voices reach is declared after them, as in the program.
struct VoicesRig {
  explicit VoicesRig(app::Documents& table) : docs(table) {}
  app::Documents& docs;
  modes_test::NullModes noModes;
  app::Modes& modes = noModes.modes;
  Reading::testing::NullReadingParts noReading;
  mainframe::FrameSide side;
  app::testing::NullUserPorts noServer;
  PrefFileModule::PrefFiles prefs;
  mainframe::FrameVoicePorts neighbours{docs, side, modes};
  vocalonModule::VoiceParts voiceParts{.users = &noServer};
  vocalonModule::ProgramVoices voices{neighbours, voiceParts, modes, prefs};
  Reading::ProgramReading reading{docs,      noReading,       noReading, noReading,
                                  noReading, voices.Engine(), modes, noReading, nullptr, nullptr};
};

class VoicesWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    docs = testing::UseWiringFolders(docPorts, roots.Base());
    rig = std::make_unique<VoicesRig>(**docs);
    rig->voiceParts.reading = &rig->reading.Face();
  }
  void TearDown() override {
    rig.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();
  }

  zt::testing::ScopedRoots roots;
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs;
  std::unique_ptr<VoicesRig> rig;
};

// Reading's face answers its voices: a text of reading's route handed on
// means reading's speech has not stopped.
TEST_F(VoicesWiring, TheReadingMadeAfterTheVoicesAnswersThemOnceMade) {
  Reading::ReadingEngine& engine = rig->reading.Engine();
  vocalonModule::VoiceReading& reading = *rig->voiceParts.reading;
  EXPECT_FALSE(reading.IsReading());
  EXPECT_FALSE(reading.DocumentReading());
  engine.SetSpeechStopped(true);
  reading.ReadingSpeechHandedOn();
  EXPECT_FALSE(engine.SpeechStopped());
}

}  // namespace
}  // namespace program
