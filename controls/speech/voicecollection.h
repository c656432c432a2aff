// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_VOICECOLLECTION_H
#define CONTROLS_SPEECH_VOICECOLLECTION_H

// A snapshot of voice records (the control's Voices and AllVoices, a
// voice's emphasis choices) that makes a fresh voice object each time an
// item is asked for, and the voice factory behind it.

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/speech/enumerator.h"
#include "controls/speech/vocaloninfo.h"

namespace vocalon {

class CVocalonCtrl;
class CVoice;

// A new voice for the record on its voice thread (the driver thread when
// the record names a driver); null when no voice thread could be had.
// Control's thread.
std::shared_ptr<CVoice> CreateVoice(CVocalonCtrl* control, const CVocalonInfo& record);

class CVoiceCollection {
 public:
  CVoiceCollection(CVocalonCtrl* control, std::vector<CVocalonInfo> records);
  // Shares a list that nobody changes any more (the control's snapshots).
  CVoiceCollection(CVocalonCtrl* control, std::shared_ptr<const std::vector<CVocalonInfo>> records);
  CVoiceCollection(const CVoiceCollection&) = delete;
  CVoiceCollection& operator=(const CVoiceCollection&) = delete;

  int32_t Count() const { return static_cast<int32_t>(records_->size()); }
  // A new voice for the 1-based index; null outside 1..Count.
  std::shared_ptr<CVoice> Item(int32_t index) const;

  // The enumerator: Next, Skip, Reset on this collection's cursor.
  bool Next(int32_t n, std::vector<std::shared_ptr<CVoice>>& out, int32_t* fetched = nullptr);
  bool Skip(int32_t n) { return cursor_.Skip(n); }
  void Reset() { cursor_.Reset(); }
  // The same records and the same cursor, walking on independently.
  std::shared_ptr<CVoiceCollection> Clone() const;
  // A clone at the start.
  std::shared_ptr<CVoiceCollection> NewEnum() const;

  const std::vector<CVocalonInfo>& Records() const { return *records_; }

 private:
  CVocalonCtrl* control_;
  std::shared_ptr<const std::vector<CVocalonInfo>> records_;
  CCollectionCursor<std::shared_ptr<CVoice>> cursor_;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_VOICECOLLECTION_H
