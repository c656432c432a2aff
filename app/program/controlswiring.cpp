// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/controlswiring.h"

#include "app/documents/formats/conversionwait.h"
#include "controls/conversion/transmutoctrl.h"
#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinereference/lexiquactrl.h"

namespace program {

// Holds the program's controls behind a private struct and makes each one when its accessor is
// first called; later calls return the same object by reference. The reference control's options
// are stored at construction, as they are needed only when that control is made.
struct ProgramControls::Impl {
  std::unique_ptr<transmuto::CTransmutoCtrl> conversion;
  std::unique_ptr<bibliant::CBibliantCtrl> books;
  std::shared_ptr<lexiqua::CLexiquaCtrl> reference;
  lexiqua::LexiquaCtrlOptions referenceOptions;
};

ProgramControls::ProgramControls() : d_(std::make_unique<Impl>()) {}

ProgramControls::ProgramControls(lexiqua::LexiquaCtrlOptions reference) : d_(std::make_unique<Impl>()) {
  d_->referenceOptions = std::move(reference);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
ProgramControls::~ProgramControls() = default;

transmuto::CTransmutoCtrl& ProgramControls::Conversion() {
  if (!d_->conversion) {
    // The wait is set in the same branch that makes the control, so no caller receives a
    // conversion control without it.
    d_->conversion = std::make_unique<transmuto::CTransmutoCtrl>();
    // A conversion that takes a moment shows its window, with Cancel.
    d_->conversion->SetOfficeWait(fileFormats::ConversionWindowWait());
  }
  return *d_->conversion;
}

bibliant::CBibliantCtrl& ProgramControls::Books() {
  if (!d_->books) d_->books = std::make_unique<bibliant::CBibliantCtrl>();
  return *d_->books;
}

lexiqua::CLexiquaCtrl& ProgramControls::Reference() {
  if (!d_->reference) d_->reference = lexiqua::CLexiquaCtrl::Create(nullptr, d_->referenceOptions);
  return *d_->reference;
}

}  // namespace program
