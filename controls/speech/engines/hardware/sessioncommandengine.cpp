// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/sessioncommandengine.h"

#include <algorithm>

#include "controls/speech/engines/hardware/deviceerrors.h"
#include "controls/speech/speakinfo.h"

namespace vocalon {
namespace {

// A section may go this long without a reply, plus a little per
// character (the slowest speech is about 6 characters a second).
constexpr int kSectionBaseMs = 5000;
constexpr int kSectionPerCharMs = 200;

}  // namespace

template <class T>
CSessionCommandEngine<T>::CSessionCommandEngine(CVoice& owner, const CVocalonInfo& info,
                                                const char* engineName)
    : CEmbeddedCommandEngine<T>(owner, info), engineName_(engineName) {}

template <class T>
CSessionCommandEngine<T>::~CSessionCommandEngine() {
  if (session_ && session_->InSection()) link_->Abort();
  session_.reset();
}

template <class T>
void CSessionCommandEngine<T>::OpenSession(std::shared_ptr<CDeviceLink> link,
                                           CDeviceSession::ReplyHandler onReply) {
  link_ = std::move(link);
  session_ = std::make_unique<CDeviceSession>(link_, std::move(onReply),
                                              [this](int32_t code) { OnFailure(code); });
}

template <class T>
int CSessionCommandEngine<T>::Allowance(int64_t chars) {
  return kSectionBaseMs + kSectionPerCharMs * static_cast<int>(std::min<int64_t>(chars, 100000));
}

template <class T>
void CSessionCommandEngine<T>::SkipSection() {
  // Nothing to say: the voice still sees the section begin and end.
  session_->EndSection();
  session_->PostLocal([this] { this->OnDeviceProgress(0, 0); });
  session_->PostLocal([this] { this->OnDeviceProgress(0, -1); });
}

template <class T>
void CSessionCommandEngine<T>::RenewAllowance() {
  // The device is alive: the rest of the section gets a fresh allowance,
  // unless a stop is waiting for its answer.
  if (!this->stopPending_ && this->current_)
    session_->Arm(Allowance(this->current_->TextLength() - this->current_->SpokenTo()));
}

template <class T>
void CSessionCommandEngine<T>::StopDevice() {
  link_->Abort();
  if (session_->InSection()) session_->Arm(kStopAnswerMs);
}

template <class T>
void CSessionCommandEngine<T>::OnEnd() {
  session_->EndSection();
  this->OnDeviceProgress(0, -1);
}

template <class T>
void CSessionCommandEngine<T>::OnFailure(int32_t code) {
  ReportDeviceError(engineName_, code, link_->Name());
  // A stop that is never answered ends the section as its answer would;
  // a device that fails otherwise takes the speech with it.
  if (code == kErrDeviceStalled && this->stopPending_) {
    OnEnd();
    return;
  }
  session_->EndSection();
  this->AbandonSpeech(0);
}

template <class T>
bool CSessionCommandEngine<T>::TakeSetting(int32_t& value, int32_t minimum, int32_t maximum) {
  if (value == 0) value = minimum;
  if (value == -1) value = maximum;
  return value >= minimum && value <= maximum;
}

template class CSessionCommandEngine<CDECTalkExpressSpeakInfo>;
template class CSessionCommandEngine<CDoubleTalkSpeakInfo>;

}  // namespace vocalon
