// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_MP3TYPES_H
#define CONTROLS_MP3_MP3TYPES_H

// The vocabulary shared by the MP3 encoder and its clients: the library it
// encodes with, the status of a job as every notification carries it, the
// cancel requests, and the sink through which a job reports.

#include <cstdint>
#include <string>

namespace sonavra {

// The LAME library the program encodes with.
inline constexpr const char* kLameLibraryName = "libmp3lame.so.0";

enum MP3STATUS : int32_t {
  MP3S_DONE = 0,           // final notification of a job that ran
  MP3S_NO_SOURCE = 1,      // the source name is empty
  MP3S_NO_TARGET = 2,      // the target name is empty
  MP3S_SOURCE_FAILED = 3,  // the source is not a readable PCM WAV file
  MP3S_TARGET_FAILED = 4,  // the target file cannot be created
  MP3S_NO_ENCODER = 5,     // no MP3 encoder is available
  MP3S_INIT_FAILED = 6,    // the encoder stream does not open
  MP3S_PROGRESS = 7,       // progress; the percentage is meaningful
  MP3S_NO_MEMORY = 8,      // a conversion buffer cannot be allocated
  MP3S_ENCODE_FAILED = 9,  // encoding or writing the target failed
  MP3S_READ_FAILED = 10,   // reading the source failed
  MP3S_WRITE_FAILED = 11,  // writing the target failed
  MP3S_ACM_FAILED = 12,    // a format conversion step failed
};

enum CANCELFLAG : int32_t {
  CANCEL_NONE = 0,     // no request
  CANCEL_CURRENT = 1,  // the running job, or the next one to start
  CANCEL_ALL = 2,      // every queued job, then the encoder thread ends
};

// Receives the notifications of one job, on the thread that created the
// encoder, in order.  A job ends with MP3S_DONE or with its failure status;
// a cancelled job ends without a final notification.
class CMp3EncoderNotifySink {
 public:
  virtual ~CMp3EncoderNotifySink() = default;
  virtual void Notify(const std::string& source, const std::string& target, double percent,
                      MP3STATUS status) const = 0;
};

}  // namespace sonavra

#endif  // CONTROLS_MP3_MP3TYPES_H
