// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_MP3MODULE_H
#define APP_READING_AUDIOEXPORT_MP3MODULE_H

// Audio export: the program never renders audio itself.  It gathers the
// text of a document, a page range or the selection, writes it with the
// voice settings into a job file in the spooler's pending folder, appends
// the job's line to PendingJobs.zms and starts the spooler program unless
// it runs (audiojob.h, joblist.h, spoolerpaths.h).  It also opens the
// export dialog and the queue monitor.
//
//   MP3Module audio({&documents, &reading, &voices, &frame, &window, &spooler, &boxes});  // the root
//   audio.CreateMP3File();                            // the export command
//   audio.ShowAudioSpoolerMonitor();                  // the monitor command
//
// One object for the program's run (it keeps the once-per-run voice
// warning); UI thread only.

#include <cstdint>
#include <string>

#include "app/reading/audioexport/audiocommands.h"
#include "app/reading/audioexport/audioexportports.h"
#include "outside/audiospooler/joblist.h"

namespace audioexport {

// The nine values of an export.
struct ExportRequest {
  int16_t docTag = 0;
  int16_t voiceIndex = 0;  // 1-based, into the speech control's voices
  int16_t speed = 0;       // words per minute
  int16_t quality = 0;     // 0 Good, 1 Better, 2 Best
  int16_t range = 0;       // 0 entire document, 1 page range, 2 selected text
  int16_t firstPage = 0;   // with the document's page offset
  int16_t lastPage = 0;
  std::string outputFileName;  // without folder, ending ".mp3" or ".wav"
  bool primaryOnly = true;     // leave the secondary text of page images out
};

// The user's messages.
inline constexpr const char* kNoQueueMessage = "Unable to locate the AudioSpooler queue.";
inline constexpr const char* kPendingBusyMessage =
    "Unable to access the Pending MP3 Queue.  Please try again in a few minutes.";
inline constexpr const char* kNoLaunchMessage = "Unable to launch the Audio Spooler.";
inline constexpr const char* kJobFileMessage = "Unable to write the audio job file: ";
inline constexpr const char* kBadFileNameMessage =
    "A file name may not contain \"/\", \"\\\" or \"|\".";

class MP3Module final : public FrameAudio {
 public:
  explicit MP3Module(AudioExportPorts ports);

  // The export command: the dialog for the active document, unless there
  // is none or its copying is not allowed.
  void CreateMP3File() override;
  // The monitor command.
  void ShowAudioSpoolerMonitor() override;

  // Queues one job and starts the spooler; failures are told the user.
  void EnqueueMP3Job(const ExportRequest& request);

  // The spooler's folders with a trailing "/", made when missing; "/"
  // when the setting is empty.
  std::string GetPendingMP3PathName();
  std::string GetCompletedMP3PathName();
  std::string GetSpoolerCommandLine();

  // The text block of a job, appended to block.
  void WriteSelectionToZMDFile(std::string& block, int16_t doc);
  void WritePagesToZMDFile(std::string& block, int16_t doc, int32_t firstPage, int32_t lastPage,
                           bool primaryOnly);
  void WriteDocToZMDFile(std::string& block, int16_t doc, bool primaryOnly);

  // Set once the slow-voice warning was asked in this run.
  bool voiceWarningShown = false;
  // How long a list another program holds is waited for.
  int64_t listWaitMs = audiospooler::kListWaitMs;

  const AudioExportPorts& Ports() const { return ports_; }

 private:
  // The page as the reading engine builds it, with the pronunciation
  // lists applied; the secondary text cut off when asked.
  std::string PageText(int16_t doc, int32_t page, bool primaryOnly);
  bool StartSpooler(const std::string& pendingFolder, const std::string& commandLine);

  AudioExportPorts ports_;
};

}  // namespace audioexport

#endif  // APP_READING_AUDIOEXPORT_MP3MODULE_H
