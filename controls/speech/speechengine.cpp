// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/speechengine.h"

#include "controls/speech/voice.h"

namespace vocalon {

// Supplies the parts that engines have in common: defaults for optional features, a list of speeds
// built on first use, and conversion between volumes 0..65535 and an engine's own range. The range
// limits start at 0, so a derived class has to set them before Speeds() or a volume conversion is
// used.
CSpeechEngine::CSpeechEngine(CVoice& owner) : owner_(owner) {}

CSpeechEngine::~CSpeechEngine() = default;

void CSpeechEngine::SetDestinationFile(const std::string& path) {
  (void)path;
  RaiseVoiceError(kErrNoFileOutput);
}

std::string CSpeechEngine::GetPauseTag(int32_t ms) {
  (void)ms;
  return {};
}

void CSpeechEngine::FillSpeedTable(SpeedTable& table) {
  const int32_t step = MaxSpeed - MinSpeed <= 30 ? 1 : 5;
  // The top is listed only when whole steps reach it: 80 to 452 in fives ends at 450.
  for (int32_t speed = MinSpeed; speed <= MaxSpeed; speed += step)
    table.push_back({static_cast<uint32_t>(speed), speed});
}

std::string CSpeechEngine::GetEmphasisBeginTag() { return owner_.EmphasisBeginText(); }

std::string CSpeechEngine::GetEmphasisEndTag() { return owner_.EmphasisEndText(); }

std::shared_ptr<CSpeeds> CSpeechEngine::Speeds() {
  if (!speeds_) {
    // A table that already has entries is kept, so later changes to MinSpeed or MaxSpeed do not
    // alter the list.
    if (speedTable_->empty()) FillSpeedTable(*speedTable_);
    speeds_ = std::make_shared<CSpeeds>(speedTable_, [this] {
      const int32_t speed = GetSpeed();
      return static_cast<uint32_t>(speed < 0 ? 0 : speed);
    });
  }
  return speeds_;
}

int32_t CSpeechEngine::ToEngineVolume(int32_t volume) const {
  if (volume < 0) volume = 0;
  if (volume > 65535) volume = 65535;
  // The product needs 64 bits once the range exceeds 32768. Division truncates: in a range 0..100,
  // volume 32768 becomes 50, and 50 converts back to 32767.
  return MinVolume + static_cast<int32_t>(static_cast<int64_t>(MaxVolume - MinVolume) * volume / 65535);
}

int32_t CSpeechEngine::FromEngineVolume(int32_t engineVolume) const {
  // An empty range would divide by zero below, so it reads as full volume.
  if (MaxVolume == MinVolume) return 65535;
  return static_cast<int32_t>(static_cast<int64_t>(engineVolume - MinVolume) * 65535 /
                              (MaxVolume - MinVolume));
}

}  // namespace vocalon
