// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKABI_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKABI_H

// The C interface the software DECtalk library ("libdectalk.so") and the
// DECtalk USB driver library ("libdtusbd.so") offer the engines: the entry
// points by name with their types, the report codes and the records they
// exchange.  Plain C types only, so a library written in any language can
// offer it.  Every DECtalk call but the two version calls takes the handle
// that TextToSpeechStartupEx wrote; 0 is success.

#include <cstdint>

extern "C" {

using DectalkHandle = void*;

// Reports come on the library's own threads: (first value, second value,
// the callback parameter given at start-up, the report code).
using DectalkCallback = void (*)(long value1, long value2, unsigned long parameter, unsigned int code);

// Report codes (the second value holds the index, or the buffer record).
enum : unsigned int {
  kDectalkIndexReport = 1,
  kDectalkErrorReport = 2,
  kDectalkStartReport = 3,
  kDectalkStopReport = 4,
  kDectalkBufferReport = 5,
};

// TextToSpeechStartupEx: device 0xFFFFFFFF (any), options 2, with this bit
// for no sound device.
inline constexpr unsigned int kDectalkAnyDevice = 0xFFFFFFFFu;
inline constexpr unsigned int kDectalkDeviceOptions = 2;
inline constexpr unsigned int kDectalkNoSoundDevice = 0x80000000u;
// TextToSpeechSpeak flag: speak now.  TextToSpeechOpenInMemory format:
// 11025 Hz mono 16-bit.
inline constexpr unsigned int kDectalkForceSpeak = 1;
inline constexpr unsigned int kDectalkMemoryFormat = 4;

struct DectalkIndex {
  uint32_t index;
  uint32_t sampleNumber;  // within the buffer
  uint32_t reserved;
};

// A buffer lent to the library for memory output; it comes back in a
// buffer report with its length and index count filled.
struct DectalkBuffer {
  char* data;
  void* phonemes;
  DectalkIndex* indexes;
  uint32_t maxBufferLength;
  uint32_t maxPhonemes;
  uint32_t maxIndexes;
  uint32_t bufferLength;
  uint32_t phonemeCount;
  uint32_t indexCount;
  uint32_t reserved;
};

// Speaker records (TextToSpeechGetSpeakerParams) are blocks the caller
// frees with free(): the 16-bit average pitch at byte 6, the base of the
// "dv g4" command at byte 46.  The version record (TextToSpeechVersionEx)
// belongs to the library: major version at byte 11, minor at byte 10.
inline constexpr int kSpeakerPitchOffset = 6;
inline constexpr int kSpeakerG4Offset = 46;
inline constexpr int kSpeakerRecordSize = 64;

using TtsStartupEx = unsigned int (*)(DectalkHandle* handle, unsigned int device, unsigned int options,
                                      DectalkCallback callback, unsigned long parameter);
using TtsShutdown = unsigned int (*)(DectalkHandle);
// Version in the low 16 bits: major in bits 8-15, minor in bits 0-7.
using TtsVersion = unsigned int (*)(char** versionText);
using TtsSpeak = unsigned int (*)(DectalkHandle, const char* text, unsigned int flags);
using TtsHandleOnly = unsigned int (*)(DectalkHandle);  // Pause, Resume, Sync, CloseInMemory
using TtsReset = unsigned int (*)(DectalkHandle, int all);
using TtsGetRate = unsigned int (*)(DectalkHandle, unsigned int* rate);
using TtsSetRate = unsigned int (*)(DectalkHandle, unsigned int rate);
using TtsSetSpeaker = unsigned int (*)(DectalkHandle, unsigned int speaker);
using TtsGetSpeakerParams = unsigned int (*)(DectalkHandle, unsigned int speaker, void** current,
                                             void** low, void** high, void** defaults);
using TtsVersionEx = unsigned int (*)(void** record);
using TtsOpenInMemory = unsigned int (*)(DectalkHandle, unsigned int format);
using TtsAddBuffer = unsigned int (*)(DectalkHandle, DectalkBuffer* buffer);

// The DECtalk USB driver library.
using UsbOpenSynth = int (*)();
using UsbCheckStatus = int (*)();
using UsbWriteString = int (*)(const char* bytes, int length);
using UsbReadByte = unsigned char (*)();  // 255: nothing waiting; never blocks
using UsbShutUp = void (*)();
using UsbRegisterWindowIndexes = void (*)(void* window, long value);
using UsbCloseSynth = void (*)();
}

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DECTALKABI_H
