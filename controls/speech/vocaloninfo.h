// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_VOCALONINFO_H
#define CONTROLS_SPEECH_VOCALONINFO_H

// CVocalonInfo describes one voice: engine discovery fills one per voice,
// every voice collection and voice object keeps its own copy, and the
// engines read their defaults, files and command texts from it.  A plain
// value: a copy never changes when the list it came from does.  Texts are
// UTF-8; a field a probe does not fill stays empty or zero.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vocalon {

class CSpeechEngine;
class CVoice;
class CVoiceThread;
struct CVocalonInfo;

// The mode description every probe fills (the layout of the first speech
// interface, kept as fields).
struct TtsModeInfo {
  std::string gEngineID;  // engine identifier
  std::string szMfgName;
  std::string szProductName;
  std::string gModeID;    // mode identifier
  std::string szModeName;
  uint16_t languageId = 0;  // Windows language identifier
  std::string szDialect;
  std::string szSpeaker;
  std::string szStyle;
  uint16_t wGender = 0;  // 1 female, 2 male
  uint16_t wAge = 0;     // years
  uint32_t dwFeatures = 0;
  uint32_t dwInterfaces = 0;
  uint32_t dwEngineFeatures = 0;
};

inline constexpr uint16_t kGenderFemale = 1;
inline constexpr uint16_t kGenderMale = 2;

// What an engine can do with audio files.
enum AudioFileSupport : int32_t {
  kNoAudioFiles = 0,
  kAudioFilesMissingOutput = 1,  // could, but the file output part is missing
  kAudioFilesAvailable = 2,
};

// The engine class a voice needs.  Discovery and the voice lists compare
// voices by it (same engine, phoneme support), and a record without its
// own factory finds the registered one of its kind (engineregistry.h).
enum class EngineKind : int32_t {
  kNone = 0,
  kSapi4,
  kSynth,  // the system's speech synthesiser (espeak-ng): SSML with marks
  kSsilDriver,
  kSoftwareDectalk,
  kDectalkExpress,
  kDoubleTalk,
  kDectalkUsb,
  kAudioFile,
  kScripted,  // the scripted engine of the tests
};

// Makes the voice's engine; throws when the engine's library or device is
// missing.  destinationDevice: the voice's DestinationDevice (0 unless the
// client set one); what it selects is the engine's matter.
using EngineFactory = std::function<std::unique_ptr<CSpeechEngine>(
    CVoice& voice, const CVocalonInfo& info, int32_t destinationDevice)>;

struct CVocalonInfo {
  TtsModeInfo ModeInfo;
  EngineKind engineKind = EngineKind::kNone;
  EngineFactory CreateEngine;  // empty: the registered factory of engineKind
  std::string szPronunciationFile;  // letter table for spelling
  std::string szPhoneticsFile;      // phonetic letter names
  std::string szProofreadFile;      // proofreading letter names
  // Device or driver library the voice needs; empty for software engines.
  // Non-empty also puts the voice on the driver voice thread.
  std::string szDriver;
  std::string szSetVoice;   // driver voices: the driver's voice selection
  uint32_t dwContext = 0;   // driver voices: voice number in the driver
  int32_t nLangIndex = 0;   // driver voices: language index in the driver
  int32_t nVolume = -1;     // defaults in the engine's units; -1 not given
  int32_t nSpeed = -1;
  int32_t nPitch = -1;
  int32_t nVoiceNumber = 0;  // the engine's own number for the voice
  bool bUseVoiceThread = false;
  // The thread serving the voice: set when a voice object is made, empty
  // in the control's list.  Not owned.
  CVoiceThread* pVoiceThread = nullptr;
  int32_t nAudioFileSupport = kNoAudioFiles;
  std::string szPort;  // serial port of a hardware synthesizer
  bool bRecommendedMinRate = false;  // recommended minimum rate is 100
  std::string szEmphasisOn;    // starts emphasis, in the engine's syntax
  std::string szEmphasisOff;   // ends it
  std::string szPitchFormat;   // pitch command with one "%d"
  std::string szVoiceBegin;    // switches the engine to this voice
  std::string szVoiceEnd;      // closes such a switch
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_VOCALONINFO_H
