// Zandrel Tessaly - GPL-3.0-or-later
// The voices' neighbours made in the program's order: before the voices
// that hold them and before the reading, link, writing row, word reference
// and recognition they reach, which they reach once all are made.

#include "app/documents/model/tests/nulldocports.h"
#include "app/core/tests/nullcore.h"
#include "app/program/voiceswiring.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frame/frameside.h"
#include "app/frame/tests/dispatchfakes.h"
#include "app/modes/tests/nullmodes.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/program/linkwiring.h"
#include "app/pageview/windowmagnifiersource.h"
#include "app/program/tests/wiringfakes.h"
#include "app/program/texttoolswiring.h"
#include "app/program/wordrefwiring.h"
#include "app/program/writingwiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/reading/voices/programvoices.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace program {
namespace {

// Every part the neighbours name is declared after them, as in the program.
struct VoicesRig {
  explicit VoicesRig(app::Documents& table) : docs(table) {}
  app::Documents& docs;
  modes_test::NullModes noModes;
  app::Modes& modes = noModes.modes;
  Reading::testing::NullReadingParts noReading;
  pageview::testing::NoPageView noPageView;
  mainframe::FrameSide side;
  app::testing::NullUserPorts noServer;
  PrefFileModule::PrefFiles prefs;
  ProgramVoicePorts neighbours{docs, side, reading, wordRef, ocr, modes, prefs};
  vocalonModule::VoiceParts voiceParts{.users = &noServer};
  vocalonModule::ProgramVoices voices{neighbours, voiceParts, modes};
  Reading::ProgramReading reading{docs,      noReading,       noReading, noReading,
                                  noReading, voices.Engine(), modes, noReading, nullptr, nullptr};
  docwindow::TestDocWindowPorts windowPorts{docs, {}, modes};
  docwindow::DocumentWindows windows{windowPorts, nullptr};
  ocrglue::ProgramOcr ocr{docs, windowPorts, noPageView.site};
  ProgramTextTools tools{docs, windows, side, reading, voices.Engine(), prefs};
  ProgramWriting writing{docs, side, tools};
  ProgramLink link{windows, reading, side, voices.Engine()};
  testing::StatusFrame frame;
  mainframe::FrameSide noFrame;  // no frame attached
  pageview::WindowMagnifierSource magnifierSource{noPageView.site, noFrame};
  pageview::MagnifierWindow magnifier{magnifierSource};
  mainframe::testing::Log log;
  mainframe::testing::FakeSpelling spelling{log};
  ProgramWordRef wordRef{docs,     noPageView.site, windows,   windowPorts, frame, reading.Face(),
                         voices,   voices.Engine(), magnifier, spelling,    modes, noServer};
};

class VoicesWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    docs = testing::UseWiringFolders(docPorts, roots.Base());
    rig = std::make_unique<VoicesRig>(**docs);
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

// Both ways to the reading: its face, which the frame's share asks, and its
// engine, which the program's share asks.
TEST_F(VoicesWiring, NeighboursMadeBeforeTheReadingReachItOnceAllAreMade) {
  EXPECT_FALSE(rig->neighbours.IsReading());
  EXPECT_FALSE(rig->neighbours.ReadingActive());
  rig->neighbours.StopReadingIfActive();

  Reading::ReadingEngine& engine = rig->reading.Engine();
  engine.SetSpeechStopped(true);
  rig->neighbours.ReadingSpeechHandedOn();
  EXPECT_FALSE(engine.SpeechStopped());
}

}  // namespace
}  // namespace program
