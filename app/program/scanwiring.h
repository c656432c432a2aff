// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_SCANWIRING_H
#define APP_PROGRAM_SCANWIRING_H

// Scanning in the program: the scanning module over the one scanner
// control (its own), the documents, the frame's command sets and the file
// recognition queue, and the Scan menu's face.  Made once, before the
// frame; the scanner control is made at the first scan-related use.

#include <cstdint>
#include <memory>

#include "app/ocrglue/ocrglue.h"
#include "app/scanocr/scancommands.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace captureModule {
class Capture;
}
namespace app {
class CommandRegistry;
class Documents;
class Modes;
}  // namespace app
namespace docwindow {
class DocumentWindows;
class WindowLookup;
}
namespace mainframe {
class FrameSide;
}
namespace Reading {
class ReadingEngine;
}
namespace TextBoxModule {
class TextWindows;
}

namespace program {

class ProgramNetwork;

class ProgramScanning final : public ocrglue::ScanOptimizationRun {
 public:
  // All outlive this object; tags: the windows by tag; the network is
  // asked only once the program is made.
  ProgramScanning(app::Documents& docs, docwindow::DocumentWindows& windows, docwindow::WindowLookup& tags,
                  mainframe::FrameSide& side,
                  Reading::ReadingEngine& reading, TextBoxModule::TextWindows& text,
                  ProgramNetwork& network, ocrglue::ProgramOcr& ocr, app::Modes& modes,
                  PrefFileModule::PrefFiles& prefs);
  ~ProgramScanning() override;
  ProgramScanning(const ProgramScanning&) = delete;
  ProgramScanning& operator=(const ProgramScanning&) = delete;

  // Adds scanning's commands to the program's registry over the document
  // windows, which outlive this object.
  void AddCommands(app::CommandRegistry& commands, captureModule::ScanCommandDocuments& documents);

  // The scanning module: what its commands and the frame's timers reach,
  // the Options dialog's scanner, what the command sets and the settings
  // load read.
  captureModule::Capture& Capture();

  // ---- ocrglue::ScanOptimizationRun: the scanner optimisation run, as
  // recognition meets it.
  bool Running() override;
  bool OpenedByRun(int16_t doc) override;
  void PageRecognised() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_SCANWIRING_H
