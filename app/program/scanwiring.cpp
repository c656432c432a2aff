// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/scanwiring.h"

#include <string>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/scanwindows.h"
#include "app/docwindow/windowlookup.h"
#include "app/frame/frameside.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/network/connection.h"
#include "app/network/networkmodule.h"
#include "app/ocrglue/ocrglue.h"
#include "app/ocrglue/twopage.h"
#include "app/program/networkwiring.h"
#include "app/reading/engine/reading.h"
#include "app/scanocr/capture.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/scanocrports.h"
#include "app/scanocr/scanoptimize.h"
#include "app/textedit/textboxmodule.h"
#include "platform/core/eventloop.h"

namespace program {
namespace {

class Ports final : public captureModule::CapturePorts {
 public:
  Ports(app::Documents& docs, docwindow::DocumentWindows& windows,
        Reading::ReadingEngine& reading, ProgramNetwork& network, app::Modes& modes,
        PrefFileModule::PrefFiles& prefs)
      : docs_(docs),
        windows_(windows),
        reading_(reading),
        network_(network),
        modes_(modes),
        prefs_(prefs) {}
  // The page shown again with its reading units, layout and editable commands.
  void RedisplayCurrentPage(int16_t doc) override {
    fileModule::DisplayTextPicture(docs_, doc, {}, {}, 1, true);
    reading_.ReadingSetup();
    windows_.SizeDocControls(doc);
    modes_.SetStateEditable(doc);
  }
  std::string ReadSetting(const std::string& group, const std::string& key) override {
    return prefs_.GetFromPrefFile(varModule::SettingsKey(group), key, "");
  }
  void WriteSetting(const std::string& group, const std::string& key,
                    const std::string& value) override {
    prefs_.SaveToPrefFile(varModule::SettingsKey(group), key, value);
  }
  std::string ReadMachineSetting(const std::string& key) override {
    return varModule::GetRegistrySettingQuiet(varModule::SettingsKey("User"), key, "", true);
  }
  void WriteMachineSetting(const std::string& key, const std::string& value) override {
    varModule::SaveRegistrySettingQuiet(varModule::SettingsKey("User"), key, value);
  }
  std::string NetworkComputerName() override { return network_.Client().GetConnection().MachineName(); }
  std::string UniqueTempName(const std::string& prefix, const std::string& extension) override {
    return fileModule::GetUniqueFileNameInTemp(docs_, prefix, extension);
  }
  void SafeKill(const std::string& path) override { fileModule::SafeKill(path); }
  void DoEvents() override {
    zt::EventLoop& loop = zt::EventLoop::Ui();
    loop.WaitForWork(20);
    loop.DoEvents(this);
  }

 private:
  app::Documents& docs_;
  docwindow::DocumentWindows& windows_;
  Reading::ReadingEngine& reading_;
  ProgramNetwork& network_;
  app::Modes& modes_;
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace

struct ProgramScanning::Impl final {
  Impl(app::Documents& docs, docwindow::DocumentWindows& windows,
       docwindow::WindowLookup& tags, mainframe::FrameSide& frameSide,
       Reading::ReadingEngine& reading, TextBoxModule::TextWindows& text, ProgramNetwork& network,
       ocrglue::ProgramOcr& ocr, app::Modes& m, PrefFileModule::PrefFiles& prefs)
      : modes(m),
        scanWindows(windows, tags),
        ports(docs, windows, reading, network, m, prefs),
        capture({ports, frameSide, docs, scanWindows, m, docs.Dialogs(),
                 zt::EventLoop::Ui().GetClock(), ocr.Files(), ocr, text}),
        optimizer({capture, scanWindows, docs.Dialogs(), ocr}),
        twoPage(ocr.TwoPage()) {
    capture.Advise(&optimizer);
  }
  ~Impl() { capture.Advise(nullptr); }

  app::Modes& modes;
  docwindow::ScanWindows scanWindows;
  Ports ports;
  captureModule::Capture capture;
  captureModule::ScanOptimizer optimizer;
  // Belongs to the recognition, which must therefore outlive this object.
  ocrglue::TwoPageScan& twoPage;
};

ProgramScanning::ProgramScanning(app::Documents& docs, docwindow::DocumentWindows& windows,
                                 docwindow::WindowLookup& tags, mainframe::FrameSide& side, Reading::ReadingEngine& reading,
                                 TextBoxModule::TextWindows& text, ProgramNetwork& network,
                                 ocrglue::ProgramOcr& ocr, app::Modes& modes,
                                 PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(docs, windows, tags, side, reading, text, network, ocr,
                                modes, prefs)) {}

// Defined in this file because Impl is complete only here, and deleting it through the smart
// pointer needs the complete type.
ProgramScanning::~ProgramScanning() = default;

void ProgramScanning::AddCommands(app::CommandRegistry& commands,
                                  captureModule::ScanCommandDocuments& documents) {
  // The scan commands work on the same Capture and optimiser that the ports serve, so a scan
  // started from a menu and one started by an optimisation run share their state.
  captureModule::AddScanCommands(
      commands, {d_->capture, d_->twoPage, d_->optimizer, documents, d_->scanWindows}, d_->modes);
}

captureModule::Capture& ProgramScanning::Capture() { return d_->capture; }

bool ProgramScanning::Running() { return d_->optimizer.Running(); }
bool ProgramScanning::OpenedByRun(int16_t doc) {
  // A document counts only while the run lasts. If the run's document is 5, the answer for 5 is
  // true during the run and false once it has ended, even if the window is still open.
  return d_->optimizer.Running() && doc == d_->optimizer.RunDocument();
}
// Moves an optimisation run on after a page has been recognised. Running is not tested here; the
// call is passed to the optimiser every time.
void ProgramScanning::PageRecognised() { d_->optimizer.ProcessScanOptimization(); }

}  // namespace program
