// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/sonavractrl.h"

#include <algorithm>
#include <memory>

#include "controls/mp3/diagnosticlog.h"
#include "controls/mp3/mp3encoder.h"
#include "platform/core/errors.h"

namespace sonavra {

namespace {
// The one encoder of the process; touched on the controls' thread only.
std::unique_ptr<CMp3Encoder> g_pEncoder;

// The quality every conversion of the control asks for (32 kbit/s).
constexpr long kControlQuality = 32;
}  // namespace

CSonavraCtrl::CSonavraCtrl(std::string lameLibrary) : lameLibrary_(std::move(lameLibrary)) {}

CSonavraCtrl::~CSonavraCtrl() {
  zt::Guard("CSonavraCtrl::Release", [] {
    // The jobs queued so far finish first: shutting down waits for them.
    g_pEncoder.reset();
  });
}

void CSonavraCtrl::Advise(CSonavraEvents* sink) {
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void CSonavraCtrl::Unadvise(CSonavraEvents* sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

bool CSonavraCtrl::GetIsEncoding() const { return g_pEncoder && g_pEncoder->IsEncoding(); }

int32_t CSonavraCtrl::SetIsEncoding(bool) { return kSetNotSupported; }

void CSonavraCtrl::SetMp3Quality(int32_t value) {
  m_nMp3Quality = value;
  modified_ = true;
}

bool CSonavraCtrl::Encode(const std::string& strOrigin, const std::string& strDestination) {
  return zt::GuardValue("CSonavraCtrl::Encode", false, [&] {
    DiagnosticLogScope scope(SonavraLog(),
                             "CSonavraCtrl::Encode(" + strOrigin + ", " + strDestination + ")");
    // Begin waits (bounded) until the thread has bound its encoder.
    if (!g_pEncoder) g_pEncoder = CMp3Encoder::Begin(nullptr, lameLibrary_);
    // Without DeleteSrc the user's WAV file stays where it is.
    g_pEncoder->Encode(strOrigin, strDestination, kControlQuality, &m_notifySink);
    return true;
  });
}

void CSonavraCtrl::Cancel(int32_t CancelFlag) {
  zt::Guard("CSonavraCtrl::Cancel", [&] {
    if (!g_pEncoder) return;
    if (CancelFlag != CANCEL_CURRENT && CancelFlag != CANCEL_ALL) return;
    g_pEncoder->Cancel(CANCELFLAG(CancelFlag));
    if (CancelFlag == CANCEL_ALL) g_pEncoder.reset();
  });
}

void CSonavraCtrl::NotifySink::Notify(const std::string& source, const std::string& target,
                                      double percent, MP3STATUS status) const {
  // A sink may unadvise itself from its handler.
  const std::vector<CSonavraEvents*> sinks = control_->sinks_;
  for (CSonavraEvents* sink : sinks) {
    zt::Guard("CSonavraCtrl::Progress", [&] { sink->Progress(source, target, percent, status); });
  }
}

}  // namespace sonavra
