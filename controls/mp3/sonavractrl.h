// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_SONAVRACTRL_H
#define CONTROLS_MP3_SONAVRACTRL_H

// The Sonavra control: converts a WAV file to an MP3 file on request and
// reports progress as an event.  Every instance of a process drives one
// shared encoder thread, started by the first Encode; its events arrive on
// the thread of the instance that started it, through the event loop.
// All members run on the control's thread.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/mp3/mp3types.h"

namespace sonavra {

// The control's event interface.
class CSonavraEvents {
 public:
  virtual ~CSonavraEvents() = default;
  // One encoder notification: paths, percentage, MP3STATUS value.
  virtual void Progress(const std::string& sOrigin, const std::string& sDestination,
                        double dProgress, int32_t nStatus) = 0;
};

// Setting a read-only property.
inline constexpr int32_t kSetNotSupported = 383;

class CSonavraCtrl {
 public:
  // lameLibrary: what the shared encoder binds when this instance starts
  // it.
  explicit CSonavraCtrl(std::string lameLibrary = kLameLibraryName);
  // Waits for the shared encoder's running job, then shuts it down (the
  // jobs queued before still run, unheard).
  ~CSonavraCtrl();
  CSonavraCtrl(const CSonavraCtrl&) = delete;
  CSonavraCtrl& operator=(const CSonavraCtrl&) = delete;

  // Connection point.
  void Advise(CSonavraEvents* sink);
  void Unadvise(CSonavraEvents* sink);

  bool GetIsEncoding() const;
  // Read-only: always refused with kSetNotSupported.
  int32_t SetIsEncoding(bool value);

  // Kept, but not used by Encode.
  int32_t GetMp3Quality() const { return m_nMp3Quality; }
  void SetMp3Quality(int32_t value);
  bool IsModified() const { return modified_; }

  // Queues one conversion; false when the encoder thread cannot start.
  // The source is kept.
  bool Encode(const std::string& strOrigin, const std::string& strDestination);
  // A CANCELFLAG value; nothing before the first Encode.
  void Cancel(int32_t CancelFlag);

 private:
  class NotifySink : public CMp3EncoderNotifySink {
   public:
    explicit NotifySink(CSonavraCtrl* control) : control_(control) {}
    void Notify(const std::string& source, const std::string& target, double percent,
                MP3STATUS status) const override;

   private:
    CSonavraCtrl* control_;
  };

  const std::string lameLibrary_;
  int32_t m_nMp3Quality = 16;
  bool modified_ = false;
  NotifySink m_notifySink{this};
  std::vector<CSonavraEvents*> sinks_;
};

}  // namespace sonavra

#endif  // CONTROLS_MP3_SONAVRACTRL_H
