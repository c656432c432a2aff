// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/tests/fakespeechlibrary.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "controls/speech/engines/hardware/dectalkabi.h"
#include "platform/core/thread.h"

// Plays the synthesizer makers' libraries for tests: it exports their entry points under plain C
// names, with Fake controls beside them that shape the answers and read back what was sent. A
// software DECtalk instance has a worker thread that takes texts off a queue and reports starts,
// indexes, buffers and stops through the callback. The USB and TripleTalk devices have no thread:
// a write is searched for index commands, and the replies wait in a queue until a read takes them.
// Holding keeps replies back until released. Except for the DECtalk instances the state is shared
// by the whole process, so tests begin from Fake_Reset. Defining FAKE_PARTIAL leaves some entry
// points out.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex logMutex;
std::string logText;
thread_local std::string answer;

void Log(const std::string& line) {
  std::lock_guard lock(logMutex);
  logText += line + "\n";
}

// Keeps the text in a thread_local string so that the pointer outlives the call; it holds until
// the same thread asks for another answer.
const char* Answer(std::string s) {
  answer = std::move(s);
  return answer.c_str();
}

// ---- software DECtalk --------------------------------------------------

struct Dectalk {
  std::mutex mutex;
  std::condition_variable wake;
  DectalkCallback callback = nullptr;
  // Handed back unchanged with each report, so the callback can find whom it belongs to.
  unsigned long parameter = 0;
  std::deque<std::string> texts;
  std::deque<DectalkBuffer*> buffers;
  bool memory = false;
  bool paused = false;
  bool hold = false;
  bool quit = false;
  uint64_t generation = 0;  // a reset drops the text being spoken
  // Only stored and given back; the number of samples made does not depend on it.
  unsigned int rate = 180;
  zt::Thread worker;

  // Call it with the mutex released: the callback may come back through an entry point such as
  // TextToSpeechAddBuffer, which takes the same mutex and would deadlock.
  void Report(unsigned int code, long value) { callback(0, value, parameter, code); }

  // Waits for what the text needs; false when it was reset or quit.
  bool Wait(std::unique_lock<std::mutex>& lock, uint64_t gen, bool forBuffer) {
    // Quit and a new generation come first in the condition, so a reset or shutdown gets through
    // even while the instance is paused, held or out of buffers.
    wake.wait(lock, [&] {
      return quit || generation != gen || (!paused && !hold && (!forBuffer || !buffers.empty()));
    });
    return !quit && generation == gen;
  }

  void Run() {
    // Start, stop and mark commands are treated alike: only the number is reported.
    static const std::regex token("\\[:index (start|stop|mark) (-?\\d+)\\]");
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return quit || !texts.empty(); });
      if (quit) return;
      const std::string text = texts.front();
      texts.pop_front();
      // Read under the same lock that took the text off the queue, so a reset from here on is seen
      // as a different generation.
      const uint64_t gen = generation;
      // A text reset before it began is dropped without a start report; a quit is caught at the
      // top of the loop.
      if (!Wait(lock, gen, false)) continue;
      // Copied once, so a text keeps one kind of output to its end even if memory output is opened
      // or closed meanwhile.
      const bool toMemory = memory;
      lock.unlock();
      Report(kDectalkStartReport, 0);
      lock.lock();
      int samplesPerChar = 50;
      {
        // Read anew for each text, so a change counts from the next one. A sample takes two bytes:
        // the usual 50 make 100 bytes a character.
        const char* env = std::getenv("ZT_FAKE_SAMPLES_PER_CHAR");
        if (env != nullptr) samplesPerChar = std::atoi(env);
      }
      // Memory output: one buffer at a time, the marks at their samples.
      DectalkBuffer* buffer = nullptr;
      // Hands the buffer back once another character would not fit or its index table is full. At
      // 100 bytes a character, a 1000-byte buffer stays after nine characters (900 + 100 still
      // fits) and goes after the tenth.
      auto flush = [&](bool force) -> bool {
        if (buffer == nullptr) return true;
        if (!force && buffer->bufferLength + 2 * samplesPerChar <= buffer->maxBufferLength &&
            buffer->indexCount < buffer->maxIndexes)
          return true;
        DectalkBuffer* full = buffer;
        // Let go before the report, since the callback takes the buffer over and may queue it
        // again at once.
        buffer = nullptr;
        lock.unlock();
        Report(kDectalkBufferReport, reinterpret_cast<long>(full));
        lock.lock();
        // A reset may have come during the callback, while the mutex was free.
        return generation == gen;
      };
      auto take = [&]() -> bool {
        if (buffer != nullptr) return true;
        // Waits until the engine supplies a buffer, so an engine that returns none stalls the text
        // here until a reset or quit.
        if (!Wait(lock, gen, true)) return false;
        buffer = buffers.front();
        buffers.pop_front();
        return true;
      };
      bool ok = true;
      std::sregex_iterator it(text.begin(), text.end(), token), end;
      std::size_t at = 0;
      // Counts bytes of text, other bracketed commands included. Without memory output there is
      // nothing to fill and it succeeds at once.
      auto speakChars = [&](std::size_t n) {
        if (!toMemory) return true;
        for (std::size_t c = 0; c < n && ok; ++c) {
          if (!take()) return false;
          std::memset(buffer->data + buffer->bufferLength, 0x11, static_cast<std::size_t>(2 * samplesPerChar));
          buffer->bufferLength += static_cast<uint32_t>(2 * samplesPerChar);
          if (!flush(false)) return false;
        }
        return true;
      };
      for (; it != end && ok; ++it) {
        // What lies between the last index command and this one is spoken first. "ab[:index mark
        // 3]c" gives two characters, index 3 at sample 100, then one character.
        ok = speakChars(static_cast<std::size_t>(it->position(0)) - at);
        at = static_cast<std::size_t>(it->position(0) + it->length(0));
        if (!ok) break;
        const long value = std::stol((*it)[2].str());
        if (toMemory) {
          if (!(ok = take())) break;
          // The position is in samples from the start of this buffer, not of the text, hence the
          // byte length halved.
          buffer->indexes[buffer->indexCount++] = {static_cast<uint32_t>(value), buffer->bufferLength / 2, 0};
          if (!(ok = flush(false))) break;
        } else {
          lock.unlock();
          Report(kDectalkIndexReport, value);
          lock.lock();
          // This is where a pause or hold takes effect when there are no buffers: between one
          // index and the next.
          if (!(ok = Wait(lock, gen, false))) break;
        }
      }
      if (ok) ok = speakChars(text.size() - at);
      // The last buffer is rarely full, so it is forced out, and before the stop report, so that
      // no sound follows the end.
      if (ok && toMemory) ok = flush(true);
      if (!ok) {
        // Reset: what was made goes back with its buffer; the engine ends
        // the section itself.
        if (buffer != nullptr) {
          DectalkBuffer* partial = buffer;
          lock.unlock();
          Report(kDectalkBufferReport, reinterpret_cast<long>(partial));
          lock.lock();
        }
        continue;
      }
      lock.unlock();
      Report(kDectalkStopReport, 0);
      lock.lock();
    }
  }
};

// Guards the settings below, which belong to the library as a whole and not to one instance.
std::mutex dectalkMutex;
int versionMajor = 4, versionMinor = 4;
int pitchCurrent = 122, pitchLow = 50, pitchHigh = 300, g4Base = 80;
bool dectalkHold = false;
[[maybe_unused]] unsigned char versionRecord[16];

Dectalk* Instance(DectalkHandle h) { return static_cast<Dectalk*>(h); }

// ---- DECtalk USB -------------------------------------------------------

struct Usb {
  std::mutex mutex;
  std::string received;
  std::deque<char> out;
  std::deque<std::string> held;
  bool hold = false;
  int openResult = 1;
  // The length is given because the string begins with zero bytes, which would otherwise end it at
  // once.
  std::string handshake = std::string("\0\0\0\0\x03\x02", 6);
  // Atomic because reads are counted before the mutex is taken, and a close looks at the count
  // without it.
  std::atomic<int> reading{0};
  std::atomic<int> closedWhileReading{0};
  std::atomic<int> readDelayMs{0};
} usb;

// ---- TripleTalk --------------------------------------------------------

struct TripleTalk {
  std::mutex mutex;
  std::string received;
  // The tail of the bytes written that may still grow into an index command; received keeps them
  // all.
  std::string pending;
  std::deque<unsigned char> out;
  std::deque<unsigned char> held;
  bool hold = false;
  int status = 1;
} tripleTalk[2];

// Bytes come one at a time, so a command is pieced together in pending: 0x01, "12", "i" puts the
// reply 12 in the queue when the "i" arrives.
void TripleTalkWrite(int kind, unsigned char b) {
  TripleTalk& t = tripleTalk[kind];
  std::lock_guard lock(t.mutex);
  t.received += static_cast<char>(b);
  t.pending += static_cast<char>(b);
  static const std::regex index("\x01(\\d+)i");
  std::smatch m;
  while (std::regex_search(t.pending, m, index)) {
    // A reply is a single byte, so a number above 255 wraps: 300 would come back as 44.
    const auto value = static_cast<unsigned char>(std::stoi(m.str(1)));
    if (t.hold)
      t.held.push_back(value);
    else
      t.out.push_back(value);
    // Taken out up to its end, or the next byte would match the same command again.
    t.pending.erase(0, static_cast<std::size_t>(m.position(0) + m.length(0)));
  }
  // Plain text would pile up here without end. At 65 bytes the last 8 are kept, so a command just
  // begun can still be completed.
  if (t.pending.size() > 64) t.pending.erase(0, t.pending.size() - 8);
}

}  // namespace

// ---- controls ------------------------------------------------------------

FAKE_EXPORT void Fake_Reset() {
  {
    std::lock_guard lock(logMutex);
    logText.clear();
  }
  {
    std::lock_guard lock(dectalkMutex);
    versionMajor = 4;
    versionMinor = 4;
    pitchCurrent = 122;
    pitchLow = 50;
    pitchHigh = 300;
    g4Base = 80;
    dectalkHold = false;
  }
  {
    std::lock_guard lock(usb.mutex);
    usb.received.clear();
    usb.out.clear();
    usb.held.clear();
    usb.hold = false;
    usb.openResult = 1;
    usb.handshake = std::string("\0\0\0\0\x03\x02", 6);
    // The count of reads in progress is not cleared with the rest: a read under way would then
    // take it below zero.
    usb.closedWhileReading = 0;
    usb.readDelayMs = 0;
  }
  for (auto& t : tripleTalk) {
    std::lock_guard lock(t.mutex);
    t.received.clear();
    t.pending.clear();
    t.out.clear();
    t.held.clear();
    t.hold = false;
    t.status = 1;
  }
}

FAKE_EXPORT const char* Fake_Log() {
  std::lock_guard lock(logMutex);
  // The log is copied while the lock is held; the caller reads this thread's copy, which later
  // calls do not change.
  return Answer(logText);
}

FAKE_EXPORT void FakeDectalk_SetVersion(int major, int minor) {
  std::lock_guard lock(dectalkMutex);
  versionMajor = major;
  versionMinor = minor;
}

FAKE_EXPORT void FakeDectalk_SetSpeakerPitches(int current, int low, int high, int g4) {
  std::lock_guard lock(dectalkMutex);
  pitchCurrent = current;
  pitchLow = low;
  pitchHigh = high;
  g4Base = g4;
}

// Lists the running instances so that a hold can reach them; startup adds to it and shutdown takes
// away.
std::mutex instancesMutex;
std::vector<Dectalk*> instances;

FAKE_EXPORT void FakeDectalk_Hold(int hold) {
  {
    std::lock_guard lock(dectalkMutex);
    // Kept for instances started later, which copy it; those already running get it below.
    dectalkHold = hold != 0;
  }
  // Held through the whole loop: shutdown needs this mutex to leave the list, so no instance is
  // deleted while the loop is using it.
  std::lock_guard lock(instancesMutex);
  for (Dectalk* d : instances) {
    std::lock_guard l(d->mutex);
    d->hold = hold != 0;
    d->wake.notify_all();
  }
}

FAKE_EXPORT void FakeDectalk_SetSamplesPerChar(int samples) {
  // Goes through the environment, where the worker looks it up at its next text, and so outlasts
  // Fake_Reset.
  setenv("ZT_FAKE_SAMPLES_PER_CHAR", std::to_string(samples).c_str(), 1);
}

FAKE_EXPORT void FakeUsb_SetOpenResult(int result) {
  std::lock_guard lock(usb.mutex);
  usb.openResult = result;
}

FAKE_EXPORT void FakeUsb_SetHandshake(const char* six) {
  std::lock_guard lock(usb.mutex);
  // Takes exactly six bytes, zeros included, so the caller must supply that many.
  usb.handshake.assign(six, 6);
}

FAKE_EXPORT void FakeUsb_Hold(int hold) {
  std::lock_guard lock(usb.mutex);
  usb.hold = hold != 0;
  if (!usb.hold) {
    // Held replies join the end of the queue in the order they were made, so a reader sees only a
    // delay.
    for (const auto& s : usb.held) usb.out.insert(usb.out.end(), s.begin(), s.end());
    usb.held.clear();
  }
}

FAKE_EXPORT const char* FakeUsb_Received() {
  std::lock_guard lock(usb.mutex);
  // Handed out as a C string, so a reader that relies on the terminator stops at the first zero
  // byte received.
  return Answer(usb.received);
}

FAKE_EXPORT int FakeUsb_ClosedWhileReading() { return usb.closedWhileReading; }

FAKE_EXPORT void FakeUsb_SetReadDelayMs(int ms) { usb.readDelayMs = ms; }

// The kind is the index into the array: 0 for the USBTT functions, 1 for the PCITT ones. It is not
// checked.
FAKE_EXPORT void FakeTripleTalk_SetStatus(int kind, int status) {
  std::lock_guard lock(tripleTalk[kind].mutex);
  tripleTalk[kind].status = status;
}

FAKE_EXPORT void FakeTripleTalk_Hold(int kind, int hold) {
  TripleTalk& t = tripleTalk[kind];
  std::lock_guard lock(t.mutex);
  t.hold = hold != 0;
  if (!t.hold) {
    // Released in the order the commands came, behind replies still unread.
    t.out.insert(t.out.end(), t.held.begin(), t.held.end());
    t.held.clear();
  }
}

FAKE_EXPORT const char* FakeTripleTalk_Received(int kind) {
  std::lock_guard lock(tripleTalk[kind].mutex);
  return Answer(tripleTalk[kind].received);
}

// ---- software DECtalk entry points ----------------------------------------

FAKE_EXPORT unsigned int TextToSpeechStartupEx(DectalkHandle* handle, unsigned int device, unsigned int options,
                                               DectalkCallback callback, unsigned long parameter) {
  (void)device;
  Log("Startup:" + std::to_string(options));
  auto* d = new Dectalk;
  d->callback = callback;
  d->parameter = parameter;
  {
    std::lock_guard lock(dectalkMutex);
    d->hold = dectalkHold;
  }
  // Started last, because the worker uses the callback, parameter and hold set above.
  d->worker = zt::Thread([d] { d->Run(); });
  {
    std::lock_guard lock(instancesMutex);
    instances.push_back(d);
  }
  *handle = d;
  return 0;
}

FAKE_EXPORT unsigned int TextToSpeechShutdown(DectalkHandle h) {
  Log("Shutdown");
  Dectalk* d = Instance(h);
  {
    std::lock_guard lock(instancesMutex);
    // Off the list first, so that a hold from another thread can no longer reach an instance about
    // to be deleted.
    instances.erase(std::remove(instances.begin(), instances.end(), d), instances.end());
  }
  {
    std::lock_guard lock(d->mutex);
    // Set under the mutex, or the worker could test its condition just before and then sleep
    // through the wake-up.
    d->quit = true;
  }
  d->wake.notify_all();
  // No lock may be held here: the worker needs the instance's mutex to see quit and return, and
  // the instance can be deleted only after that.
  d->worker.Join();
  delete d;
  return 0;
}

#ifndef FAKE_PARTIAL
FAKE_EXPORT unsigned int TextToSpeechVersion(char** text) {
  if (text != nullptr) *text = nullptr;
  std::lock_guard lock(dectalkMutex);
  // Major in the high byte, minor in the low one: 4 and 4 give 0x0404.
  return static_cast<unsigned int>((versionMajor << 8) | versionMinor);
}
#endif

FAKE_EXPORT unsigned int TextToSpeechGetCaps(void*) { return 0; }
FAKE_EXPORT unsigned int TextToSpeechGetStatus(DectalkHandle, unsigned int*, unsigned int*, unsigned int) { return 0; }

// Returns as soon as the text is queued; the worker speaks it and reports through the callback.
// The log marks a call whose flags are not exactly kDectalkForceSpeak.
FAKE_EXPORT unsigned int TextToSpeechSpeak(DectalkHandle h, const char* text, unsigned int flags) {
  Log(std::string("Speak:") + text + (flags == kDectalkForceSpeak ? "" : " (flags)"));
  Dectalk* d = Instance(h);
  std::lock_guard lock(d->mutex);
  d->texts.emplace_back(text);
  d->wake.notify_all();
  return 0;
}

FAKE_EXPORT unsigned int TextToSpeechPause(DectalkHandle h) {
  Log("Pause");
  std::lock_guard lock(Instance(h)->mutex);
  // Needs no wake-up, since it only makes the worker wait: the speech stops at its next wait, for
  // an index or a new buffer.
  Instance(h)->paused = true;
  return 0;
}

FAKE_EXPORT unsigned int TextToSpeechResume(DectalkHandle h) {
  Log("Resume");
  Dectalk* d = Instance(h);
  std::lock_guard lock(d->mutex);
  d->paused = false;
  d->wake.notify_all();
  return 0;
}

// The new generation makes the worker give up the text it is in, and clearing the queue drops
// those behind it. A hold is lifted, but a pause stays until TextToSpeechResume, and queued
// buffers are kept.
FAKE_EXPORT unsigned int TextToSpeechReset(DectalkHandle h, int all) {
  Log("Reset:" + std::to_string(all));
  Dectalk* d = Instance(h);
  std::lock_guard lock(d->mutex);
  d->texts.clear();
  d->hold = false;
  ++d->generation;
  d->wake.notify_all();
  return 0;
}

FAKE_EXPORT unsigned int TextToSpeechGetRate(DectalkHandle h, unsigned int* rate) {
  std::lock_guard lock(Instance(h)->mutex);
  *rate = Instance(h)->rate;
  return 0;
}

FAKE_EXPORT unsigned int TextToSpeechSetRate(DectalkHandle h, unsigned int rate) {
  Log("SetRate:" + std::to_string(rate));
  std::lock_guard lock(Instance(h)->mutex);
  Instance(h)->rate = rate;
  return 0;
}

FAKE_EXPORT unsigned int TextToSpeechGetSpeaker(DectalkHandle, unsigned int* speaker) {
  *speaker = 0;
  return 0;
}

FAKE_EXPORT unsigned int TextToSpeechSetSpeaker(DectalkHandle, unsigned int speaker) {
  Log("SetSpeaker:" + std::to_string(speaker));
  // Speakers 0 to 8 are accepted; any other number answers 1.
  return speaker < 9 ? 0 : 1;
}

// Each call allocates four new records with calloc and keeps no pointer to them, so they are the
// caller's.
FAKE_EXPORT unsigned int TextToSpeechGetSpeakerParams(DectalkHandle, unsigned int speaker, void** current,
                                                      void** low, void** high, void** defaults) {
  Log("GetSpeakerParams:" + std::to_string(speaker));
  std::lock_guard lock(dectalkMutex);
  auto make = [](int pitch, int g4) {
    auto* r = static_cast<char*>(std::calloc(1, kSpeakerRecordSize));
    const auto p = static_cast<int16_t>(pitch);
    const auto g = static_cast<int16_t>(g4);
    // Copied as bytes because the fields lie at fixed offsets in an untyped record; calloc has
    // left the rest zero.
    std::memcpy(r + kSpeakerPitchOffset, &p, 2);
    std::memcpy(r + kSpeakerG4Offset, &g, 2);
    return static_cast<void*>(r);
  };
  *current = make(pitchCurrent, g4Base);
  *low = make(pitchLow, 0);
  *high = make(pitchHigh, 0);
  *defaults = make(pitchCurrent, g4Base);
  return 0;
}

// Answers at once, without waiting for queued texts to be spoken.
FAKE_EXPORT unsigned int TextToSpeechSync(DectalkHandle) {
  Log("Sync");
  return 0;
}

#ifndef FAKE_PARTIAL
FAKE_EXPORT unsigned int TextToSpeechVersionEx(void** record) {
  std::lock_guard lock(dectalkMutex);
  // The same numbers as TextToSpeechVersion gives, here in a static record: the caller gets a
  // pointer to shared storage, which the next call writes again.
  versionRecord[11] = static_cast<unsigned char>(versionMajor);
  versionRecord[10] = static_cast<unsigned char>(versionMinor);
  *record = versionRecord;
  return 0;
}
#endif

FAKE_EXPORT unsigned int TextToSpeechOpenWaveOutFile(DectalkHandle, const char*, unsigned int) { return 1; }
FAKE_EXPORT unsigned int TextToSpeechCloseWaveOutFile(DectalkHandle) { return 1; }

FAKE_EXPORT unsigned int TextToSpeechOpenInMemory(DectalkHandle h, unsigned int format) {
  Log("OpenInMemory:" + std::to_string(format));
  std::lock_guard lock(Instance(h)->mutex);
  // Counts from the next text the worker begins; one under way keeps the output it started with.
  Instance(h)->memory = true;
  return 0;
}

FAKE_EXPORT unsigned int TextToSpeechCloseInMemory(DectalkHandle h) {
  Log("CloseInMemory");
  std::lock_guard lock(Instance(h)->mutex);
  Instance(h)->memory = false;
  // Buffers still queued are forgotten without a report; they remain the caller's.
  Instance(h)->buffers.clear();
  return 0;
}

FAKE_EXPORT unsigned int TextToSpeechAddBuffer(DectalkHandle h, DectalkBuffer* buffer) {
  Dectalk* d = Instance(h);
  std::lock_guard lock(d->mutex);
  // Filled from the bufferLength and indexCount it arrives with, so the caller sets these before
  // handing it over.
  d->buffers.push_back(buffer);
  d->wake.notify_all();
  return 0;
}

// ---- DECtalk USB entry points ----------------------------------------------

FAKE_EXPORT int USBDT_OpenSynth() {
  Log("USBDT_OpenSynth");
  std::lock_guard lock(usb.mutex);
  return usb.openResult;
}

#ifndef FAKE_PARTIAL
FAKE_EXPORT int USBDT_CheckWdmStatus() { return 1; }
#endif

FAKE_EXPORT int USBDT_WriteString(const char* bytes, int length) {
  std::lock_guard lock(usb.mutex);
  const std::string s(bytes, static_cast<std::size_t>(length));
  usb.received += s;
  // Answered only when these bytes are the whole write, and at once even during a hold.
  if (s == std::string("\x01\x02\x3F", 3)) {
    usb.out.insert(usb.out.end(), usb.handshake.begin(), usb.handshake.end());
    return 1;
  }
  // Each write is searched by itself, so a command must arrive in one piece. "[:index mark 5]" is
  // answered with " [:index 5]"; index start and stop get no reply.
  static const std::regex mark("\\[:index mark (-?\\d+)\\]");
  for (std::sregex_iterator it(s.begin(), s.end(), mark), end; it != end; ++it) {
    const std::string reply = " [:index " + (*it)[1].str() + "]";
    if (usb.hold)
      usb.held.push_back(reply);
    else
      usb.out.insert(usb.out.end(), reply.begin(), reply.end());
  }
  return 1;
}

FAKE_EXPORT unsigned char USBDT_ReadByte() {
  // Counted before the delay and the lock, so a close during any part of the read is noticed.
  ++usb.reading;
  // A slow device: real time, whatever clock the test moves.
  if (usb.readDelayMs > 0) zt::SleepFor(usb.readDelayMs.load(), zt::RealClock());
  // Stays 255 when no reply is waiting.
  unsigned char b = 255;
  {
    std::lock_guard lock(usb.mutex);
    if (!usb.out.empty()) {
      b = static_cast<unsigned char>(usb.out.front());
      usb.out.pop_front();
    }
  }
  --usb.reading;
  return b;
}

FAKE_EXPORT void USBDT_ShutUp() {
  Log("USBDT_ShutUp");
  std::lock_guard lock(usb.mutex);
  // Replies still held are lost with the speech, while those already in the queue can still be
  // read. Ending the hold lets later marks be answered at once.
  usb.held.clear();
  usb.hold = false;
}

FAKE_EXPORT void USBDT_RegisterWindowIndexes(void*, long value) {
  Log("USBDT_RegisterWindowIndexes:" + std::to_string(value));
}

FAKE_EXPORT void USBDT_CloseSynth() {
  Log("USBDT_CloseSynth");
  // Lets a test find out whether the engine closed the device while one of its reads was still
  // inside the library.
  if (usb.reading > 0) ++usb.closedWhileReading;
}

// ---- TripleTalk entry points -------------------------------------------------

#define TRIPLETALK(prefix, kind)                                                 \
  FAKE_EXPORT int prefix##_WriteByte(unsigned char b) {                                      \
    TripleTalkWrite(kind, b);                                                                \
    return 1;                                                                                \
  }                                                                                          \
  FAKE_EXPORT int prefix##_WriteByteImmediate(unsigned char b) {                             \
    Log(#prefix "_WriteByteImmediate:" + std::to_string(b));                                 \
    TripleTalk& t = tripleTalk[kind];                                                        \
    std::lock_guard lock(t.mutex);                                                           \
    t.received += static_cast<char>(b);                                                      \
    if (b == 0x18) {                                                                         \
      t.held.clear();                                                                        \
      t.hold = false;                                                                        \
      t.pending.clear();                                                                     \
    }                                                                                        \
    return 1;                                                                                \
  }                                                                                          \
  FAKE_EXPORT int prefix##_ReadyCheck() { return 1; }                                        \
  FAKE_EXPORT unsigned char prefix##_ReadByte() {                                            \
    TripleTalk& t = tripleTalk[kind];                                                        \
    std::lock_guard lock(t.mutex);                                                           \
    if (t.out.empty()) return 0xFF;                                                          \
    const unsigned char b = t.out.front();                                                   \
    t.out.pop_front();                                                                       \
    return b;                                                                                \
  }

// Each use makes one device's functions over its own slot. An immediate 0x18 drops held replies,
// the hold and any half-written command, but leaves queued replies to be read; an empty queue
// reads as 0xFF.
TRIPLETALK(USBTT, 0)
TRIPLETALK(PCITT, 1)

#ifndef FAKE_PARTIAL
FAKE_EXPORT int USBTT_CheckWdmStatus() {
  std::lock_guard lock(tripleTalk[0].mutex);
  return tripleTalk[0].status;
}
FAKE_EXPORT int PCITT_CheckVxdStatus() {
  std::lock_guard lock(tripleTalk[1].mutex);
  return tripleTalk[1].status;
}
#endif
