// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/fileconverter.h"

#include <cctype>
#include <cstdlib>

#include "controls/mp3/diagnosticlog.h"
#include "controls/mp3/lameencdll.h"
#include "controls/mp3/pcmconverter.h"
#include "controls/mp3/targetfile.h"
#include "controls/mp3/wavreader.h"
#include "platform/core/charclass.h"

namespace sonavra {

namespace {

// Converts a WAV file to mono MP3 inside a RIFF/WAVE file. CollectFormats lists the rates and bit
// rates on offer and has to run before Wave2Mp3, which fails if ChooseMp3Format has nothing to
// pick from. Wave2Mp3 reads blocks, converts them to the chosen rate and encodes them behind a
// header of zeros, which is filled in at the end when the encoded size is known. The callback's
// result lands in cancel_, and a non-zero value stops the job before the next block.
constexpr size_t kSourceBlock = 10240;
constexpr int kProgressEvery = 25;  // blocks
constexpr uint16_t kMp3ExtraSize = 12;
// 12 bytes of RIFF and WAVE, 8 + 30 for the format chunk and 8 for the data chunk's header make
// 58.
constexpr size_t kHeaderSize = 46 + kMp3ExtraSize;

constexpr uint32_t kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
constexpr int kBitrates[] = {8, 16, 24, 32, 40, 48, 56, 64};

std::string WithThousands(uint32_t n) {
  std::string digits = std::to_string(n);
  // Working from the right keeps the positions still to come valid: 44100 gets its comma at 2 and
  // becomes "44,100".
  for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
  return digits;
}

void Put16(unsigned char* p, uint32_t v) {
  // Low byte first, as RIFF wants it on any machine; higher bits are cut off, which lets Put32
  // pass its whole value.
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(unsigned char* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// RIFF header, "fmt " with the 30-byte MP3 format, "data" header.
void BuildHeader(unsigned char* h, const CMp3FormatInfo& f, uint32_t dataBytes) {
  const bool mpeg1 = f.samplesPerSec >= 32000;
  std::copy_n("RIFF", 4, h);
  // The RIFF size leaves out its own first 8 bytes: 1000 data bytes give 1050.
  Put32(h + 4, dataBytes + uint32_t(kHeaderSize) - 8);
  std::copy_n("WAVEfmt ", 8, h + 8);
  Put32(h + 16, 18 + kMp3ExtraSize);
  unsigned char* w = h + 20;
  Put16(w, 0x55);  // MPEG Layer-3
  Put16(w + 2, 1);
  Put32(w + 4, f.samplesPerSec);
  Put32(w + 8, f.avgBytesPerSec);
  Put16(w + 12, 1);
  Put16(w + 14, 0);
  Put16(w + 16, kMp3ExtraSize);
  Put16(w + 18, 1);  // MPEG id
  Put32(w + 20, 0);  // ISO padding
  // The frame length in bytes, rounded down: 32 kbit/s at 22050 Hz is 72 * 4000 * 8 / 22050 = 104.
  Put16(w + 24, uint16_t((mpeg1 ? 144 : 72) * f.avgBytesPerSec * 8 / f.samplesPerSec));
  Put16(w + 26, 1);     // frames per block
  Put16(w + 28, 1393);  // codec delay
  std::copy_n("data", 4, h + 38 + kMp3ExtraSize);
  Put32(h + 42 + kMp3ExtraSize, dataBytes);
}

}  // namespace

bool CMp3FormatInfo::ParseDescription(const std::string& description, const std::string& thousands,
                                      int& sampleRate, int& kbps) {
  sampleRate = 0;
  kbps = 0;
  std::string text;
  for (char c : description) text += char(std::tolower(static_cast<unsigned char>(c)));
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  while (i < text.size() && !isDigit(text[i])) ++i;
  // Each round reads one number and the unit after it. "32 kBit/s, 22,050 Hz, Mono" gives 32 with
  // "kb", then 22 and the group 050, joined to 22050, with "hz".
  while (i < text.size() && (sampleRate == 0 || kbps == 0)) {
    long number = 0;
    while (i < text.size() && isDigit(text[i]) && number < 100000000)
      number = number * 10 + (text[i++] - '0');
    // A separator counts only with a digit right behind it, so the comma that ends a phrase does
    // not join two numbers.
    while (!thousands.empty() && text.compare(i, thousands.size(), thousands) == 0 &&
           i + thousands.size() < text.size() && isDigit(text[i + thousands.size()])) {
      i += thousands.size();
      long group = 0;
      while (i < text.size() && isDigit(text[i]) && group < 100000000)
        group = group * 10 + (text[i++] - '0');
      // The limits on number and group keep the sum below 2^31, so it fits even a 32-bit long.
      if (number < 1000000) number = number * 1000 + group;
    }
    while (i < text.size() && zt::chars::IsAsciiSpace(static_cast<unsigned char>(text[i]))) ++i;
    if (text.compare(i, 2, "hz") == 0) {
      sampleRate = int(number);
    } else if (text.compare(i, 3, "khz") == 0) {
      // "44 kHz" becomes 44000, while a number from 1000 up is taken as Hz already.
      sampleRate = int(number < 1000 ? number * 1000 : number);
    } else if (text.compare(i, 2, "kb") == 0) {
      kbps = int(number);
    }
    while (i < text.size() && !isDigit(text[i])) ++i;
  }
  if (sampleRate == 0 || kbps == 0) {
    SonavraLog()->LogLine("CMp3FormatInfo::ParseDescription can't parse " + description);
    return false;
  }
  return true;
}

CFileConverter::CFileConverter(const std::string& lameLibrary)
    : lame_(std::make_unique<CLameEncDLL>(lameLibrary)) {}

CFileConverter::~CFileConverter() = default;

bool CFileConverter::SetQuality(int quality) {
  if (quality < 0 || quality > 2) return false;
  quality_ = quality;
  return true;
}

bool CFileConverter::CollectFormats() {
  DiagnosticLogScope scope(SonavraLog(), "CollectFormats()");
  // Emptied first, so that a repeated call does not list the formats twice.
  pcmFormats_.clear();
  mp3Formats_.clear();
  for (uint32_t rate : kRates) {
    pcmFormats_.push_back({rate, WithThousands(rate) + " Hz, 16 Bit, Mono"});
  }
  // MP3 formats exist only with an encoder behind them.
  if (lame_->IsLoaded()) {
    // Six rates below 32000 with 8 bit rates each and three above with 5 each make 63 entries.
    for (uint32_t rate : kRates) {
      for (int kbps : kBitrates) {
        if (rate >= 32000 && kbps < 32) continue;  // below what MPEG-1 allows
        CMp3FormatInfo f;
        f.samplesPerSec = rate;
        // Kilobits to bytes per second, 1000 / 8 = 125: 32 kbit/s is 4000.
        f.avgBytesPerSec = uint32_t(kbps) * 125;
        f.szDescription = std::to_string(kbps) + " kBit/s, " + WithThousands(rate) + " Hz, Mono";
        // The comma must match the one WithThousands inserts. Wave2Mp3 compares the parsed rate
        // with the PCM list, and IsBetterMp3Format uses the parsed bit rate.
        CMp3FormatInfo::ParseDescription(f.szDescription, ",", f.nSampleRate, f.nKbps);
        mp3Formats_.push_back(std::move(f));
      }
    }
  }
  const bool result = !pcmFormats_.empty() && !mp3Formats_.empty();
  SonavraLog()->LogLineF("CollectFormats returning %d", int(result));
  return result;
}

bool CFileConverter::GetNumConverters(int* pcmFormats, int* mp3Formats) const {
  if (!pcmFormats && !mp3Formats) {
    SonavraLog()->LogLine("GetNumConverters - passed NULL parameters.");
    return false;
  }
  if (pcmFormats) *pcmFormats = int(pcmFormats_.size());
  if (mp3Formats) *mp3Formats = int(mp3Formats_.size());
  return true;
}

bool CFileConverter::IsBetterMp3Format(int targetKbps, uint32_t s, const CMp3FormatInfo& candidate,
                                       const CMp3FormatInfo& best) {
  // The tests go by rank: a rate not below the source, then a whole multiple or divisor of it,
  // then the nearest rate, then the nearest bit rate. A 9600 Hz source thus gets 48000, five times
  // its rate, although 11025 is nearer. Signed 64-bit values keep the differences from wrapping.
  const int64_t c = candidate.samplesPerSec, b = best.samplesPerSec, src = s;
  if ((c >= src) != (b >= src)) return c >= src;
  auto divides = [src](int64_t r) {
    const int64_t hi = std::max(r, src), lo = std::min(r, src);
    // A source rate of 0 would otherwise divide by zero.
    return lo > 0 && hi % lo == 0;
  };
  if (divides(c) != divides(b)) return divides(c);
  if (std::llabs(c - src) != std::llabs(b - src)) return std::llabs(c - src) < std::llabs(b - src);
  return std::abs(candidate.nKbps - targetKbps) < std::abs(best.nKbps - targetKbps);
}

int CFileConverter::ChooseMp3Format(uint32_t sourceRate, int quality) const {
  if (mp3Formats_.empty()) return -1;
  // Only a wish: at 44100 Hz the list starts at 32 kbit/s, so quality 0 gets 32 and not 16.
  const int target = quality == 0 ? 16 : quality == 1 ? 32 : 56;
  int best = 0;
  for (size_t i = 1; i < mp3Formats_.size(); ++i) {
    // An equal candidate is not better, so the earlier entry stays.
    if (IsBetterMp3Format(target, sourceRate, mp3Formats_[i], mp3Formats_[size_t(best)])) {
      best = int(i);
    }
  }
  return best;
}

bool CFileConverter::Report(MP3STATUS status, const Callback& callback) {
  status_ = status;
  cancel_ = callback ? callback(*this) : 0;
  // The fixed false lets a failing step report and leave in one statement.
  return false;
}

bool CFileConverter::Wave2Mp3(const Callback& callback) {
  if (!ready_) return false;
  DiagnosticLogScope scope(SonavraLog(), "Wave2Mp3()");
  DiagnosticLog* log = SonavraLog();
  cancel_ = 0;
  percent_ = 0.0;
  WavReader wav;
  if (wav.Open(source_) != WavError::kNone) {
    log->LogLine("LoadWavSrc failed: " + wav.ErrorText());
    return Report(MP3S_SOURCE_FAILED, callback);
  }
  const WavFormat& src = wav.Format();
  log->LogLineF("Getting converter for wfxSrc: tag = %d, channels = %d, sammples/sec = %u",
                src.formatTag, src.channels, src.samplesPerSec);
  const int chosen = ChooseMp3Format(src.samplesPerSec, quality_);
  if (chosen < 0) return Report(MP3S_ACM_FAILED, callback);
  const CMp3FormatInfo& mp3 = mp3Formats_[size_t(chosen)];
  bool havePcm = false;
  for (const CPcmFormatInfo& p : pcmFormats_)
    havePcm = havePcm || int(p.samplesPerSec) == mp3.nSampleRate;
  if (!havePcm) return Report(MP3S_ACM_FAILED, callback);
  if (SameFile(source_, target_)) {
    log->LogLine("PrepareDestFile failed: the target is the source file");
    return Report(MP3S_TARGET_FAILED, callback);
  }

  BeConfig config;
  config.sampleRate = mp3.samplesPerSec;
  config.outSampleRate = mp3.samplesPerSec;
  config.mode = BE_MP3_MODE_MONO;
  config.bitrate = uint16_t(mp3.nKbps);
  BeStream stream = nullptr;
  uint32_t frames = 0, mp3Size = 0;
  if (lame_->beInitStream(config, frames, mp3Size, stream) != 0) {
    log->LogLine("acmStreamOpen(): the encoder stream does not open");
    return Report(MP3S_ACM_FAILED, callback);
  }
  // Declared only after the stream has opened, it closes the stream on each return from here on.
  struct Closer {
    CLameEncDLL* dll;
    BeStream s;
    ~Closer() { dll->beCloseStream(s); }
  } closer{lame_.get(), stream};

  TargetFile out;
  // Holds the header's place, so the MP3 data starts at byte 58.
  unsigned char header[kHeaderSize] = {};
  if (!out.Create(target_) || !out.Write(header, sizeof header)) {
    log->LogLine("PrepareDestFile failed: " + out.ErrorText());
    return Report(MP3S_TARGET_FAILED, callback);
  }
  PcmConverter pcm(src, 1, mp3.samplesPerSec);
  // Rounded down to whole sample frames, so no read splits one: with a blockAlign of 6 the block
  // is 10236 bytes.
  std::vector<unsigned char> block(kSourceBlock - kSourceBlock % src.blockAlign);
  std::vector<int16_t> samples;
  std::vector<uint8_t> encoded(mp3Size);
  uint32_t written = 0;
  // Encodes the converted samples in pieces the stream takes.
  auto encode = [&](bool last) -> MP3STATUS {
    // If the stream takes 576 samples, 1000 go in as 576 and 424.
    for (size_t at = 0; at < samples.size(); at += frames) {
      const uint32_t n = uint32_t(std::min<size_t>(frames, samples.size() - at));
      uint32_t bytes = 0;
      if (lame_->beEncodeChunk(stream, n, samples.data() + at, encoded.data(), bytes) != 0) {
        return MP3S_ACM_FAILED;
      }
      if (bytes && !out.Write(encoded.data(), bytes)) return MP3S_WRITE_FAILED;
      // The sum becomes the data size in the header, so each successful write has to be counted.
      written += bytes;
    }
    samples.clear();
    if (last) {
      uint32_t bytes = 0;
      if (lame_->beDeinitStream(stream, encoded.data(), bytes) != 0) return MP3S_ACM_FAILED;
      if (bytes && !out.Write(encoded.data(), bytes)) return MP3S_WRITE_FAILED;
      written += bytes;
    }
    return MP3S_DONE;
  };

  const uint64_t total = wav.DataSize();
  uint64_t done = 0;
  int blocks = 0;
  while (done < total) {
    if (cancel_ != 0) return false;  // stopped: the partial file is dropped
    const size_t n = size_t(std::min<uint64_t>(block.size(), total - done));
    if (wav.Read(block.data(), n) != int64_t(n)) {
      log->LogLine("mmioRead failed");
      return Report(MP3S_READ_FAILED, callback);
    }
    pcm.Convert(block.data(), n / src.blockAlign, samples);
    if (const MP3STATUS s = encode(false); s != MP3S_DONE) {
      log->LogLine(s == MP3S_WRITE_FAILED ? "SaveData failed: " + out.ErrorText()
                                          : "acmStreamConvert failed");
      return Report(s, callback);
    }
    done += n;
    // Increased before the test, so the first report comes after block 25.
    if (++blocks % kProgressEvery == 0) {
      percent_ = double(done) * 100.0 / double(total);
      status_ = MP3S_PROGRESS;
      cancel_ = callback ? callback(*this) : 0;
    }
  }
  // Catches a cancel given in the report after the last block, which the loop no longer sees.
  if (cancel_ != 0) return false;
  // Takes what the converter still holds, which has to be encoded before encode(true) ends the
  // stream.
  pcm.Flush(samples);
  if (const MP3STATUS s = encode(true); s != MP3S_DONE) {
    log->LogLine(s == MP3S_WRITE_FAILED ? "SaveData failed: " + out.ErrorText()
                                        : "acmStreamConvert failed");
    return Report(s, callback);
  }
  BuildHeader(header, mp3, written);
  // The real header goes in before Commit, so a file with the zero header is not committed.
  if (!out.WriteAt(0, header, sizeof header) || !out.Commit()) {
    log->LogLine("WriteWavHeader failed: " + out.ErrorText());
    return Report(MP3S_WRITE_FAILED, callback);
  }
  return true;
}

}  // namespace sonavra
