// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_TESTS_FRAMENULLS_H
#define APP_FRAME_TESTS_FRAMENULLS_H

// Do-nothing neighbours of the frame for tests: no dialog shows, nothing
// runs, no key is taken, nothing is selected.  A test's fake derives from
// one and answers what the test is about.

#include <cstdint>
#include <string>

#include "app/core/tests/nullcore.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameports.h"
#include "app/frame/hostforms.h"
#include "app/frame/keylayer.h"
#include "app/frameface/tests/nullmodalneighbours.h"
#include "app/modes/tests/nullmodes.h"
#include "app/scanocr/tests/nullscancommands.h"

namespace mainframe::testing {

class NullDispatchFrame : public DispatchFrame {
 public:
  void ShowHourglass() override {}
  void StartShutdownTimer(int32_t) override {}
  void ShowToolbarPopup(int16_t) override {}
  void PrepareForCommand() override {}
};

// The floating windows stay as they are; no hint is said.
class NullHostPorts : public app::HostPorts {
 public:
  void ShowFloatingWindows() override {}
  void HideFloatingWindows() override {}
  void SpeakHint(const std::string&) override {}
};

// The hidden host form's neighbours and frame, all of them null: no scan
// run, no document, nothing read, no magnifier, no server.
class NullHostNeighbours : public NullHostPorts,
                           public captureModule::testing::NullScanRunSteps,
                           public app::testing::NullReadingStop,
                           public app::testing::NullReadingStart,
                           public docwindow::NullWindowMagnifierPorts,
                           public app::testing::NullUserPorts,
                           public docwindow::NullHostDocuments,
                           public modes_test::NullScanningModes {
 public:
  operator app::HostNeighbours() { return {*this, *this, *this, *this, *this, *this, *this}; }
};

}  // namespace mainframe::testing

#endif  // APP_FRAME_TESTS_FRAMENULLS_H
