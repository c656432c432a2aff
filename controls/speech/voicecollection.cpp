// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/voicecollection.h"

#include "controls/speech/voice.h"
#include "controls/speech/voicethread.h"

namespace vocalon {

// Makes voices from records, a fresh object for each request. CreateVoice picks the driver thread
// when the record names a driver and gives null when no thread came, so callers must test the
// result. A collection keeps a shared constant list; its cursor walks by calling back Item and
// Count, and Item goes through CreateVoice.
std::shared_ptr<CVoice> CreateVoice(CVocalonCtrl* control, const CVocalonInfo& record) {
  auto thread = GetVoiceThread(!record.szDriver.empty());
  if (!thread) return nullptr;
  return CVoice::Create(control, record, std::move(thread));
}

CVoiceCollection::CVoiceCollection(CVocalonCtrl* control, std::vector<CVocalonInfo> records)
    : CVoiceCollection(control,
                       std::make_shared<const std::vector<CVocalonInfo>>(std::move(records))) {}

// A null list becomes an empty one, so Count and Item can dereference records_ unchecked. The
// cursor's callbacks capture this, so Clone builds a new collection and copies only the position.
CVoiceCollection::CVoiceCollection(CVocalonCtrl* control,
                                   std::shared_ptr<const std::vector<CVocalonInfo>> records)
    : control_(control),
      records_(records ? std::move(records)
                       : std::make_shared<const std::vector<CVocalonInfo>>()),
      cursor_([this](int32_t index) { return Item(index); }, [this] { return Count(); }) {}

std::shared_ptr<CVoice> CVoiceCollection::Item(int32_t index) const {
  if (index < 1 || index > Count()) return nullptr;
  return CreateVoice(control_, (*records_)[index - 1]);
}

bool CVoiceCollection::Next(int32_t n, std::vector<std::shared_ptr<CVoice>>& out,
                            int32_t* fetched) {
  return cursor_.Next(n, out, fetched);
}

std::shared_ptr<CVoiceCollection> CVoiceCollection::Clone() const {
  auto clone = std::make_shared<CVoiceCollection>(control_, records_);
  clone->cursor_.SetPosition(cursor_.Position());
  return clone;
}

std::shared_ptr<CVoiceCollection> CVoiceCollection::NewEnum() const {
  auto clone = Clone();
  clone->Reset();
  return clone;
}

}  // namespace vocalon
