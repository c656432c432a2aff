// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_VIRTUALPRINTERRECEIVER_H
#define CONTROLS_CONVERSION_VIRTUALPRINTERRECEIVER_H

// The receiving end of the virtual printer: it takes the driver's messages
// from the cross-session channel, rebuilds each printed page and hands it to
// its owner through the virtual operations below.  The conversion control
// and the router program each derive their own.
//
// Only one receiver runs in a user's session: Start takes the receiver
// mutex (a lock file "ZNDL Virtual Printer Receiver Mutex" in the runtime
// folder), and fails while another receiver's channel listens.  A listener
// thread takes the driver's records and forwards each to the owner's event
// loop, waiting until it has been handled before it reads the next, so the
// pages are assembled, and the operations run, on the owner's thread in the
// order they were sent.
//
// A job ends with DocumentEnded: normally, aborted by the driver, or with
// an error when a record was bad or the driver went away in the middle
// (LastError says which).  The driver hears that the document's end was
// taken once it has been delivered, or, for an owner that holds the
// confirmation, when the owner knows where the printout went (ConfirmEnd).
// The carry-over of command bytes and the page are emptied at every start
// and stop.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/conversion/dibpage.h"

namespace zt {
class EventLoop;
}

namespace transmuto {

class VirtualPrinterReceiver {
 public:
  // loop: the owner's loop, on which the operations run (null: the UI loop).
  explicit VirtualPrinterReceiver(zt::EventLoop* loop = nullptr);
  virtual ~VirtualPrinterReceiver();
  VirtualPrinterReceiver(const VirtualPrinterReceiver&) = delete;
  VirtualPrinterReceiver& operator=(const VirtualPrinterReceiver&) = delete;

  // Waits up to mutexWaitMs for the receiver mutex, then opens the channel.
  // True when the receiver runs (also when it ran already).  On the owner's
  // thread.
  bool Start(int mutexWaitMs);
  // Stops the timer and the listener, closes the channel, frees the page and
  // releases the mutex.  Safe when stopped.
  void Stop();
  // Starts the idle timer (restarted by every data message), when running.
  void ArmIdleTimer(int64_t ms);
  // Ends the listener thread (Stop does this too).
  void StopListener();
  // With hold set, the end of a document is confirmed to the driver only by
  // ConfirmEnd, after DocumentEnded; a driver never confirmed fails its job.
  void HoldEndConfirmation(bool hold);
  // Confirms the last document's end to its driver with a status of the
  // channel (kEndTaken, kEndNotTaken); nothing when there is none to confirm.
  void ConfirmEnd(uint32_t status);

  bool IsRunning() const;
  bool InDocument() const;
  // Why the last job ended with an error ("" when it did not).
  const std::string& LastError() const;

 protected:
  virtual void DocumentStarted() {}
  // The page and its rows stay the receiver's; they are reused afterwards.
  virtual void PageReceived(const DibPage& page) { (void)page; }
  virtual void DocumentEnded(bool error) { (void)error; }
  virtual void IdleTimeout() {}

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_VIRTUALPRINTERRECEIVER_H
