// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_AUDIOSPOOLER_AUDIOJOB_H
#define OUTSIDE_AUDIOSPOOLER_AUDIOJOB_H

// The audio spooler's two file formats, which the main program writes too.
//
// A job file ("<name><n>.zmd" in the pending folder) is one header line
// and the text to speak, each ended by CR LF:
//
//   <zmdTextBlock "COMMAND" = "TEXT" "MANUF" = "eSpeak NG" "PROD" = "..."
//     "MODE" = "..." "VOICE" = "English" "LANG" = "9" "SPEED" = "170" "QUAL" = "2">
//   The text, every "<zmdTextBlock " in it given a second "<" in front.
//
// (one line in the file).  Quotes inside a value are not escaped: the
// reader finds each value between its own key and the next.  The queue
// lists hold one job per line, fields separated by "|":
//
//   PendingJobs.zms, CurrentJob.zms   queued date|time|job file|output file
//   CompletedJobs.zms                 the same|finish date|finish time|flag
//
// Both are UTF-8 (a file that is not is read as Windows-1252): a job's
// text is document text in any script, and only this program and its
// spooler read these files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace audiospooler {

inline constexpr const char* kPendingJobsFile = "PendingJobs.zms";
inline constexpr const char* kCurrentJobFile = "CurrentJob.zms";
inline constexpr const char* kCompletedJobsFile = "CompletedJobs.zms";
inline constexpr const char* kJobFileExtension = ".zmd";
// The element that opens a job file, blank included.
inline constexpr std::string_view kJobElement = "<zmdTextBlock ";
inline constexpr std::string_view kLineEnd = "\r\n";

// The voice and the reading settings of a job.
struct AudioJobHeader {
  std::string manufacturer;  // the voice's Manufacturer
  std::string productName;
  std::string modeName;
  std::string speakerName;
  int32_t language = 0;  // Windows language identifier
  int32_t speed = 0;     // words per minute
  int32_t quality = 0;   // MP3 quality: 0 Good, 1 Better, 2 Best
};

struct AudioJob {
  AudioJobHeader header;
  std::string text;  // as it is to be spoken
};

// The header line, without its line end.
std::string FormatJobHeader(const AudioJobHeader& header);

// Every "<zmdTextBlock " (without regard to case) gets a second "<" in
// front, so that the header stays the only line that opens the element.
void CheckForHeaderConflict(std::string& text);
// The text of a job as the file holds it: the conflict check, then every
// no-break space a plain one.
std::string PrepareJobText(std::string text);

// The whole job file: header line, prepared text, each ended by CR LF.
std::string FormatJobFile(const AudioJobHeader& header, std::string_view preparedText);

// Reads a job file: the header's values and the text, with the second "<"
// of each element in it taken off again.  nullopt, with the reason in
// *error, for a file that is not a job file.
std::optional<AudioJob> ParseJobFile(std::string_view bytes, std::string* error = nullptr);

// A list line's fields and back; FieldAt counts from 1 and gives "" past
// the last field.
std::vector<std::string> LineFields(std::string_view line);
std::string FieldAt(const std::vector<std::string>& fields, std::size_t n);
std::string JoinFields(const std::vector<std::string>& fields);
// A value fit for a field: "|", CR and LF become blanks.
std::string FieldText(std::string_view text);
// Now as the lists write a date (the locale's short date) and a time
// (hh:mm:ss, 24 hours).
std::string DateField();
std::string TimeField();

// One file name, without folder parts, "|" or control characters, and
// neither "." nor "..".
bool IsPlainFileName(std::string_view name);

// The part of a path after its last "/" or "\", or the whole path.
std::string ParseFileName(std::string_view path);

// What the lists hold, read from disk: UTF-8, or Windows-1252 when the
// bytes are not UTF-8.
std::string DecodeListText(std::string_view bytes);

}  // namespace audiospooler

#endif  // OUTSIDE_AUDIOSPOOLER_AUDIOJOB_H
