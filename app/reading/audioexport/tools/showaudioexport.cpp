// Zandrel Tessaly - GPL-3.0-or-later
// Shows the "Create Audio File" dialog (for a page document with a page
// offset and a selection) or the "Audio Spooler Monitor" (over a queue
// with a job being rendered, pending and completed jobs, one failed) to
// look at; it closes after --seconds N (default 8).  Everything it reads
// or writes lies in a scratch folder.
//
//   zt_audioexport_show [--monitor] [--seconds N]

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/reading/audioexport/frmcreatemp3.h"
#include "app/reading/audioexport/frmmp3spooler.h"
#include "app/reading/audioexport/mp3module.h"
#include "app/reading/audioexport/tests/exportfakes.h"
#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/joblist.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"
#include "platform/testing/testroots.h"

namespace ae = audioexport;

namespace {

// Writes the monitor's three job lists. Both folders must end in a slash, since file names are
// appended to them directly. A line reads date, time, source, target, so line("Chapter 3",
// "09:41:07") gives "12/15/2025|09:41:07|" and then the paths of "Chapter 31.zmd" and "Chapter
// 3.mp3". Only the lists are written, not the files they name.
void FillQueue(const std::string& pending, const std::string& completed) {
  auto line = [&](const char* job, const char* at) {
    return std::string("12/15/2025|") + at + "|" + pending + job + "1.zmd|" + completed + job +
           ".mp3";
  };
  audiospooler::JobList(pending + audiospooler::kCurrentJobFile)
      .Write({line("Chapter 3", "09:41:07")});
  audiospooler::JobList(pending + audiospooler::kPendingJobsFile)
      .Write({line("Chapter 4", "09:41:30"), line("Chapter 5", "09:42:02"),
              line("Field notes", "09:50:12")});
  // A finished job adds its end date and time as two more fields. The failed one carries its
  // message where the date would stand, then the time, then a last field "*".
  audiospooler::JobList(completed + audiospooler::kCompletedJobsFile)
      .Write({line("Chapter 1", "09:30:55") + "|12/15/2025|09:33:10",
              line("Chapter 2", "09:31:20") + "|12/15/2025|09:41:06",
              line("Old voice", "09:32:00") +
                  "|Failed: the voice \"Tom\" of ScanSoft is not installed|09:41:06|*"});
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 8;
  bool monitor = false;
  // Unknown options are passed over. A --seconds that ends the command line has no value to take,
  // so the 8 stays.
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--monitor")
      monitor = true;
    else if (option == "--seconds" && i + 1 < argc)
      seconds = std::atoi(argv[++i]);
  }
  const std::string scratch = zt::testing::MoveRootsToFreshFolder("zt-audioexport-");
  if (scratch.empty()) return 1;
  zt::forms::Runtime::Start(argc, argv);

  ae::testing::FakeDocuments docs;
  docs.pageDocument = true;
  docs.pageImage = true;
  docs.offset = 10;
  // The -1 is the end of the major text. EngineReading::ShownPageText cuts a page only for an end
  // above 0.
  docs.pages.assign(24, ae::PageReadingText{"page", -1});
  docs.selStart = 4;
  docs.selLength = 12;
  ae::testing::FakeVoices voices;
  voices.voices = {
      {"eSpeak NG", "eSpeak NG", "English (Great Britain)", "English (Great Britain)", 2057},
      {"eSpeak NG", "eSpeak NG", "English (America)", "English (America)", 1033},
      {"eSpeak NG", "eSpeak NG", "German", "German", 1031}};
  voices.languageVoice = 2;
  ae::testing::FakeFrame frame;
  frame.caption = "Zandrel Tessaly - [Rivers of the North.znd]";
  const std::string pending = std::string(scratch) + "/AudioSpooler/Pending/";
  const std::string completed = std::string(scratch) + "/AudioSpooler/Completed/";
  // These are the same two paths FillQueue writes to; they have to agree for the monitor to find
  // the lists.
  frame.settings = {{audiospooler::kPendingFolderValue, pending},
                    {audiospooler::kCompletedFolderValue, completed}};
  audiospooler::SpoolerFolder(pending);
  audiospooler::SpoolerFolder(completed);
  FillQueue(pending, completed);
  // The module is given bare pointers, one fake filling several ports, so the fakes are declared
  // before it and outlive it.
  ae::MP3Module module({&docs, &docs, &voices, &frame, &frame, &frame, &frame});
  try {
    ae::frmCreateMP3 dialog(module);
    ae::frmMP3Spooler queue(module);
    // Both forms are built either way, but only one is shown. The cast gives the two unrelated
    // form types a common one, which the conditional needs.
    zt::forms::Form& shown = monitor ? static_cast<zt::forms::Form&>(queue) : dialog;
    shown.Show();
    if (!monitor)
      dialog.optRange[1]->SetValue(true);
    else {
      queue.lvPending.SelectItem(2);
      queue.lvPending_ItemClick(2);
    }
    auto& quit = shown.Add<zt::forms::Timer>("tmrQuit");
    quit.Tick = [] { zt::forms::Runtime::Quit(0); };
    // The timer takes milliseconds, so the default 8 becomes 8000.
    quit.SetInterval(seconds * 1000);
    zt::forms::Runtime::Run();
  } catch (const zt::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
