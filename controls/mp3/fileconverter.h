// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_FILECONVERTER_H
#define CONTROLS_MP3_FILECONVERTER_H

// The second conversion path, used when the LAME library is present but
// too old for the encoder's own path: it offers a fixed set of mono formats
// (16-bit PCM and MPEG Layer-3 at the usual rates), picks the MP3 format
// that fits a source best, converts the source to mono 16-bit PCM at that
// rate, encodes it and writes a RIFF WAVE file whose format chunk is the
// MP3 format (tag 0x55).  Progress and failures go to the callback; a
// non-zero callback result stops the conversion.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/mp3/mp3types.h"

namespace sonavra {

class CLameEncDLL;

struct CPcmFormatInfo {
  uint32_t samplesPerSec = 0;  // mono, 16 bits
  std::string szDescription;
};

struct CMp3FormatInfo {
  uint32_t samplesPerSec = 0;  // of the format itself
  uint32_t avgBytesPerSec = 0;
  std::string szDescription;
  int nKbps = 0;        // parsed from the description
  int nSampleRate = 0;  // parsed from the description

  // Reads "24 kBit/s, 11,025 Hz, Mono": numbers may carry the thousands
  // separator; "hz" marks a sample rate, "khz" one in kHz, "kb" a bit rate.
  // False when either value stays 0.
  static bool ParseDescription(const std::string& description, const std::string& thousands,
                               int& sampleRate, int& kbps);
};

class CFileConverter {
 public:
  using Callback = std::function<long(CFileConverter&)>;

  explicit CFileConverter(const std::string& lameLibrary);
  ~CFileConverter();
  CFileConverter(const CFileConverter&) = delete;
  CFileConverter& operator=(const CFileConverter&) = delete;

  void SetSourceFile(const std::string& path) { source_ = path; }
  void SetTargetFile(const std::string& path) { target_ = path; }
  void SetReady(bool ready) { ready_ = ready; }
  // 0, 1 or 2; anything else is refused.
  bool SetQuality(int quality);

  // True when both lists hold formats.
  bool CollectFormats();
  // False when both outputs are missing.
  bool GetNumConverters(int* pcmFormats, int* mp3Formats) const;

  // True when the target was finished; false on a failure or a stop.
  bool Wave2Mp3(const Callback& callback);

  MP3STATUS GetStatus() const { return status_; }
  double GetPercent() const { return percent_; }

  const std::vector<CMp3FormatInfo>& Mp3Formats() const { return mp3Formats_; }
  void SetMp3Formats(std::vector<CMp3FormatInfo> formats) { mp3Formats_ = std::move(formats); }

  // The index of the MP3 format that fits a source rate best for a quality
  // (-1 without formats).
  int ChooseMp3Format(uint32_t sourceRate, int quality) const;
  static bool IsBetterMp3Format(int targetKbps, uint32_t sourceRate,
                                const CMp3FormatInfo& candidate, const CMp3FormatInfo& best);

 private:
  bool Report(MP3STATUS status, const Callback& callback);

  std::unique_ptr<CLameEncDLL> lame_;
  std::vector<CPcmFormatInfo> pcmFormats_;
  std::vector<CMp3FormatInfo> mp3Formats_;
  bool ready_ = false;
  std::string source_;
  std::string target_;
  long cancel_ = 0;
  int quality_ = 1;
  MP3STATUS status_ = MP3S_DONE;
  double percent_ = 0.0;
};

}  // namespace sonavra

#endif  // CONTROLS_MP3_FILECONVERTER_H
