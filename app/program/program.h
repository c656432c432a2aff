// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_PROGRAM_H
#define APP_PROGRAM_PROGRAM_H

// The program's composition root: RunProgram starts the windowing runtime,
// makes every part of the program once (the documents' windows, the page
// view, recognition, reading aloud, the voices, the thumbnails and the
// controls) and hands each the faces of its neighbours by constructor;
// then it runs the start-up of the application core, which shows the main
// frame over them.  Nothing else in the program wires its parts.

#include <functional>
#include <memory>
#include <string>

#include "outside/gamepad/gamepad.h"

namespace mainframe {
class frmMDI;
}
namespace app {
class Documents;
}
namespace ocrglue {
class ProgramOcr;
}
namespace zt::appbar {
class AppBarWindow;
}
namespace vocalon {
class CSpeechServiceClient;
struct SpeechServiceOptions;
}

namespace program {

// The parts of a run a test looks into past the main frame: the
// recognition, whose control the settings reach, and the open-documents
// table, whose windows a test finds.
struct ProgramParts {
  ocrglue::ProgramOcr& recognition;
  app::Documents& documents;
  // The floating app bar of Read the Web.
  zt::appbar::AppBarWindow& appBar;
};

// How the voices connect to the desktop speech service: a
// vocalon::SpeechServiceConnector, named here without its header.
using SpeechServiceConnector = std::function<std::unique_ptr<vocalon::CSpeechServiceClient>(
    const vocalon::SpeechServiceOptions& options, std::string* why)>;

// What a run may watch: its parts are made, the main frame is up (tests
// drive the program through it).  What it may be given: the game pads it
// reads (the system's, or a test's) and how its voices connect to the
// desktop speech service (empty: the libspeechd client).
struct RunHooks {
  std::function<void(ProgramParts)> partsMade = [](ProgramParts) {};
  std::function<void(mainframe::frmMDI&)> frameShown;
  std::function<std::unique_ptr<zt::gamepad::GamePad>()> gamePads = [] {
    return zt::gamepad::OpenSystemGamePads();
  };
  SpeechServiceConnector speechService;
};

// The program's main: its exit code.
int RunProgram(int argc, char** argv, RunHooks hooks = {});

}  // namespace program

#endif  // APP_PROGRAM_PROGRAM_H
