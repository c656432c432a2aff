// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/dectalkusblink.h"

#include <condition_variable>
#include <mutex>

#include "controls/common/dynamicdll.h"
#include "controls/speech/engines/hardware/dectalkabi.h"
#include "controls/speech/engines/hardware/deviceerrors.h"
#include "controls/speech/engines/hardware/speechlibraries.h"
#include "controls/speech/engines/hardware/tripletalkdll.h"
#include "platform/core/clock.h"
#include "platform/core/thread.h"
#include "platform/core/text.h"

namespace vocalon {
namespace {

// Shares one connection to the DECtalk USB driver library among the engines that ask for it, and
// polls it for replies on a reader thread. Acquire returns the live link or builds one;
// construction loads the library, opens the synthesizer, starts the reader and passes a version
// handshake. The reader gathers bytes in a buffer under the mutex: during the handshake the
// constructor takes them raw, afterwards the reader cuts them into index replies and delivers
// them. Closing stops the reader before the synthesizer is closed and the library unloaded.
constexpr int64_t kReadPollMs = 10;
// A reply longer than this without its "]" is not one: it is dropped.
constexpr std::size_t kMaxReply = 64;

std::string Title() { return SpeechLibraryTitle(SpeechLibrary::kDectalkUsb); }

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// Weak, so the registry does not keep the synthesizer open once the last engine lets go. Touch it
// only with RegistryMutex held.
std::weak_ptr<CDectalkUsbLink>& Current() {
  static std::weak_ptr<CDectalkUsbLink> link;
  return link;
}

struct UsbLibrary : ctlcommon::CDynamicDLL {
  explicit UsbLibrary(const SpeechLibraries& libraries)
      : CDynamicDLL(libraries.Location(SpeechLibrary::kDectalkUsb)) {
    // The functions then stay unbound; the link's constructor tests IsLoaded before it asks for
    // them.
    if (!Load()) return;
    open.Bind(this, "USBDT_OpenSynth");
    close.Bind(this, "USBDT_CloseSynth");
    status.Bind(this, "USBDT_CheckWdmStatus");
    write.Bind(this, "USBDT_WriteString");
    read.Bind(this, "USBDT_ReadByte");
    shutUp.Bind(this, "USBDT_ShutUp");
    registerIndexes.Bind(this, "USBDT_RegisterWindowIndexes");
  }
  ctlcommon::CDllFunction open, close, status, write, read, shutUp, registerIndexes;
};

}  // namespace

// Compares the last two bytes as signed minor and major: 3, 2 is accepted as 2.3, while 9, 1 is
// refused.
bool AcceptUsbHandshake(const std::string& six) {
  if (six.size() != 6) return false;
  const auto b5 = static_cast<int8_t>(six[4]);
  const auto b6 = static_cast<int8_t>(six[5]);
  return b6 > 2 || (b6 == 2 && b5 >= 3);
}

struct CDectalkUsbLink::Impl {
  CDectalkUsbLink* link = nullptr;
  std::unique_ptr<UsbLibrary> library;
  UsbReadByte read = nullptr;
  UsbWriteString write = nullptr;
  UsbShutUp shutUp = nullptr;

  std::mutex mutex;  // the receive buffer and the flags
  std::condition_variable changed;
  std::string received;
  bool handshake = false;
  bool stop = false;
  bool readerEnded = false;
  zt::Thread reader;

  void ReaderMain() {
    std::vector<DeviceReply> replies;
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (stop) break;
      }
      // Called without the mutex, so a driver call that stalls does not block StopReader from
      // setting the flag and timing its wait.
      const unsigned char b = read();
      // 255 means that nothing is waiting. The pause is a timed wait on the condition, so a stop
      // cuts it short.
      if (b == 255) {
        std::unique_lock lock(mutex);
        zt::WaitFor(lock, changed, kReadPollMs, [this] { return stop; });
        continue;
      }
      replies.clear();
      {
        std::lock_guard lock(mutex);
        // Zero bytes are dropped from replies but kept in the handshake, where version 3.0 has a
        // zero minor byte.
        if (b == 0 && !handshake) continue;
        received += static_cast<char>(b);
        if (!handshake && b == ']') {
          // "[:index 12]" loses its first eight characters, and "12]" goes to DectalkIndexNumber.
          // Any other text that ends in "]" is discarded.
          std::string text(zt::text::LTrimAny(received));
          received.clear();
          if (text.rfind("[:index ", 0) == 0)
            replies.push_back({DeviceReply::Kind::kIndex, DectalkIndexNumber(text.substr(8))});
        } else if (!handshake && received.size() > kMaxReply) {
          received.clear();
        }
      }
      changed.notify_all();
      // Delivered with the mutex released, so a slow receiver does not hold up those who need the
      // buffer or the flags.
      if (!replies.empty()) link->Deliver(replies);
    }
    std::lock_guard lock(mutex);
    readerEnded = true;
    changed.notify_all();
  }

  // Stops the reader, waiting a bounded time; whether it ended.
  bool StopReader() {
    // No reader exists when construction failed before starting it, and there is nothing to wait
    // for.
    if (!reader.Joinable()) return true;
    std::unique_lock lock(mutex);
    stop = true;
    changed.notify_all();
    const bool ended = zt::WaitFor(lock, changed, kReaderStopMs, [this] { return readerEnded; });
    lock.unlock();
    if (ended)
      reader.Join();
    else
      reader.Detach();  // never killed; it keeps the library it is in
    return ended;
  }

  void Close() {
    const bool ended = StopReader();
    if (!ended) {
      ReportDeviceError("CDectalkUsbLink::Close", kErrDeviceStalled, Title());
      (void)library.release();  // left loaded under the thread still inside it
      return;
    }
    // Reached only once the reader has ended, so no thread is inside the library when it is closed
    // and unloaded. The constructor does not insist on this entry point, hence the test.
    if (auto reg = library->registerIndexes.As<UsbRegisterWindowIndexes>()) reg(nullptr, 0);
    if (auto close = library->close.As<UsbCloseSynth>()) close();
    library.reset();
  }
};

std::shared_ptr<CDectalkUsbLink> CDectalkUsbLink::Acquire(const SpeechLibraries& libraries) {
  // Held through the whole construction, handshake included, so two callers cannot open the
  // synthesizer twice. If construction throws, the registry is unchanged and the next call tries
  // again.
  std::lock_guard lock(RegistryMutex());
  if (auto link = Current().lock()) return link;
  std::shared_ptr<CDectalkUsbLink> link(new CDectalkUsbLink(libraries));
  Current() = link;
  return link;
}

CDectalkUsbLink::CDectalkUsbLink(const SpeechLibraries& libraries)
    : CDeviceLink(Title()), d_(std::make_unique<Impl>()) {
  d_->link = this;
  d_->library = std::make_unique<UsbLibrary>(libraries);
  UsbLibrary& lib = *d_->library;
  if (!lib.IsLoaded()) RaiseDeviceError(kErrLibraryMissing, Title());
  const auto open = lib.open.As<UsbOpenSynth>();
  const auto status = lib.status.As<UsbCheckStatus>();
  d_->read = lib.read.As<UsbReadByte>();
  d_->write = lib.write.As<UsbWriteString>();
  d_->shutUp = lib.shutUp.As<UsbShutUp>();
  if (open == nullptr || status == nullptr || d_->read == nullptr || d_->write == nullptr ||
      d_->shutUp == nullptr || lib.close.As<UsbCloseSynth>() == nullptr)
    RaiseDeviceError(kErrLibraryIncomplete, Title());
  // Outside the try block: a synthesizer that did not open must not be closed, and no reader runs
  // yet.
  if (open() == 0) RaiseDeviceError(kErrDeviceNoAnswer, Title());
  try {
    if (status() == 0) RaiseDeviceError(kErrDeviceNoAnswer, Title());
    // Set before the reader starts, so its first bytes are kept raw and not cut up as index
    // replies.
    d_->handshake = true;
    Impl* d = d_.get();
    d_->reader = zt::Thread([d] { d->ReaderMain(); });
    static const char kAsk[] = {0x01, 0x02, 0x3F};
    d_->write(kAsk, 3);
    std::string six;
    {
      std::unique_lock lock(d_->mutex);
      zt::Clock& clock = zt::ProcessClock();
      const int64_t until = clock.NowMs() + kHandshakeMs;
      for (;;) {
        if (!d_->received.empty()) {
          six += d_->received;
          d_->received.clear();
          // Only the latest six bytes count, so leftovers ahead of the answer slide out: of nine
          // bytes the first three go.
          if (six.size() > 6) six.erase(0, six.size() - 6);
          if (AcceptUsbHandshake(six)) break;
        }
        const int64_t left = std::max<int64_t>(0, until - clock.NowMs());
        if (!clock.WaitFor(lock, d_->changed, left, [this] { return !d_->received.empty(); })) {
          // Time ran out. Emptying the string makes the check after the loop fail.
          six.clear();
          break;
        }
      }
      d_->handshake = false;
    }
    if (!AcceptUsbHandshake(six)) RaiseDeviceError(kErrDeviceNoAnswer, Title());
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the reader and the
    // synthesizer must be shut down here.
    d_->Close();
    throw;
  }
}

CDectalkUsbLink::~CDectalkUsbLink() {
  // Comes first because the reader can still deliver replies until Close has stopped it.
  DropClient();
  d_->Close();
}

bool CDectalkUsbLink::Send(std::string bytes) {
  // The driver's 0 is the failure value, passed on to the caller as false.
  return d_->write(bytes.data(), static_cast<int>(bytes.size())) != 0;
}

void CDectalkUsbLink::Abort() { d_->shutUp(); }

}  // namespace vocalon
