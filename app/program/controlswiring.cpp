// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/controlswiring.h"

#include "app/documents/model/filemodule.h"
#include "controls/conversion/transmutoctrl.h"
#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinereference/lexiquactrl.h"
#include "controls/scanner/capturonctrl.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace program {

struct ProgramControls::Impl {
  std::unique_ptr<transmuto::CTransmutoCtrl> conversion;
  std::unique_ptr<capturon::CCapturonCtrl> scanner;
  std::unique_ptr<bibliant::CBibliantCtrl> books;
  std::shared_ptr<lexiqua::CLexiquaCtrl> reference;
};

ProgramControls::ProgramControls() : d_(std::make_unique<Impl>()) {}

ProgramControls::~ProgramControls() = default;

transmuto::CTransmutoCtrl& ProgramControls::Conversion() {
  if (!d_->conversion) d_->conversion = std::make_unique<transmuto::CTransmutoCtrl>();
  return *d_->conversion;
}

capturon::CCapturonCtrl& ProgramControls::Scanner() {
  if (!d_->scanner) d_->scanner = std::make_unique<capturon::CCapturonCtrl>();
  return *d_->scanner;
}

bibliant::CBibliantCtrl& ProgramControls::Books() {
  if (!d_->books) d_->books = std::make_unique<bibliant::CBibliantCtrl>();
  return *d_->books;
}

lexiqua::CLexiquaCtrl& ProgramControls::Reference() {
  if (!d_->reference) d_->reference = lexiqua::CLexiquaCtrl::Create();
  return *d_->reference;
}

std::string ProgramControls::ConvertToRtf(const std::string& path) {
  using fileModule::SafeKill;
  const std::string rtf = fileModule::GetUniqueFileNameInTemp("ZND", "rtf");
  if (rtf.size() < 4) return {};
  const std::string txt = rtf.substr(0, rtf.size() - 4) + ".txt";
  SafeKill(rtf);
  SafeKill(txt);
  zt::Guard("ConvertToRTF", [&] {
    transmuto::CTransmutoCtrl& control = Conversion();
    // 0: the converter finds the input format.
    control.ConvertFileEx(path, rtf, 0, control.RTFOutputIdentifier(), 0);
  });
  if (zt::files::IsRegularFile(rtf)) {
    SafeKill(txt);
    return rtf;
  }
  if (zt::files::IsRegularFile(txt)) return txt;
  return {};
}

}  // namespace program
