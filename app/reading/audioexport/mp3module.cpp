// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/audioexport/mp3module.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "app/core/application.h"
#include "app/frameface/messagebox.h"
#include "app/reading/audioexport/frmcreatemp3.h"
#include "app/reading/audioexport/frmmp3spooler.h"
#include "app/reading/audioexport/frmmp3working.h"
#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/joblist.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/core/tempnames.h"
#include "platform/core/text.h"
#include "platform/ipc/instancelock.h"
#include "platform/shell/launch.h"

namespace audioexport {
namespace {

// Turns one export request into a job file and a line in the pending list, then has the spooler
// program pick it up. EnqueueMP3Job is the main path: it checks settings and name, reserves a job
// file, gathers the text, commits the file, lists it and calls StartSpooler last. Page text is
// read by turning the document window through its pages, which is why CreateMP3File stops any
// reading first. Everything outside the module is reached through ports_.
constexpr int kHourglass = 11;
constexpr char32_t kSecondaryMarker = 4;

// Reserves the first free "<base><n>.zmd" in the folder by creating it
// empty, so two programs never pick the same name; "" with *error set
// when the folder takes no file.
std::string ReserveJobFile(const std::string& folder, const std::string& base, int* error) {
  std::string path;
  // Numbers start at 1: the base Report gives Report1.zmd, or Report2.zmd when that name is taken.
  const int fd = zt::temp::CreateNumberedFile(
      [&](int n) { return folder + base + std::to_string(n) + audiospooler::kJobFileExtension; }, 1,
      999999, &path, error, 0666);
  if (fd < 0) return {};
  ::close(fd);
  return path;
}

}  // namespace

MP3Module::MP3Module(AudioExportPorts ports) : ports_(ports) {}

std::string MP3Module::GetPendingMP3PathName() {
  return audiospooler::SpoolerFolder(
      ports_.spooler->SpoolerSetting(audiospooler::kPendingFolderValue));
}

std::string MP3Module::GetCompletedMP3PathName() {
  return audiospooler::SpoolerFolder(
      ports_.spooler->SpoolerSetting(audiospooler::kCompletedFolderValue));
}

std::string MP3Module::GetSpoolerCommandLine() {
  return ports_.spooler->SpoolerSetting(audiospooler::kSpoolerCommandValue);
}

void MP3Module::CreateMP3File() {
  zt::Guard("MP3Module.CreateMP3File", [&] {
    const int16_t doc = ports_.documents->ActiveDocTag();
    // Tag 0 means no document is active, so it is tested before the tag is used to ask about
    // copying.
    if (doc == 0 || ports_.documents->CopyProtected(doc)) return;
    // The pages about to be walked must not move under a reading.
    ports_.reading->StopReading();
    app::ModalDialogGuard modal;
    frmCreateMP3 dialog(*this);
    dialog.Show(true);
  });
}

void MP3Module::ShowAudioSpoolerMonitor() {
  zt::Guard("MP3Module.ShowAudioSpoolerMonitor", [&] {
    frmMP3Spooler monitor(*this);
    app::ModalDialogGuard modal;
    monitor.Show(true);
  });
}

std::string MP3Module::PageText(int16_t doc, int32_t page, bool primaryOnly) {
  ports_.documents->GoToPage(doc, page);
  // The page turn's pending messages must run before the reading engine is asked for the shown
  // page's text.
  ports_.frame->DoEvents();
  const PageReadingText loaded = ports_.reading->ShownPageReadingText(doc);
  // Decoded to whole characters, because the end position counts characters and a cut in the
  // encoded bytes could split one.
  std::u32string text = zt::text::Decode(loaded.text);
  // A position counted from 1: with 5 in a text of 20 characters, resize(4) drops the mark and all
  // after it. Zero, a negative value or one at or past the text's end leaves the text whole.
  const int32_t end = loaded.majorTextEnd;
  // The mark that opens the secondary text is the reading engine's, not
  // the page's: cut before it, or let a blank stand for it.
  if (primaryOnly && end > 0 && end < static_cast<int32_t>(text.size())) text.resize(end - 1);
  for (char32_t& c : text) {
    if (c == kSecondaryMarker) c = U' ';
  }
  // Pronunciation changes come last, since they can alter the length and would make the end
  // position point elsewhere.
  return ports_.voices->ChangePronunciation(zt::text::Encode(text));
}

void MP3Module::WriteSelectionToZMDFile(std::string& block, int16_t doc) {
  block += ports_.voices->ChangePronunciation(ports_.documents->SelectedText(doc));
}

void MP3Module::WritePagesToZMDFile(std::string& block, int16_t doc, int32_t firstPage,
                                    int32_t lastPage, bool primaryOnly) {
  ExportDocuments& docs = *ports_.documents;
  // Any other kind of document has no pages to walk and adds nothing to the block.
  if (!docs.FormFileIsZNDLFile(doc) && !docs.IsDisplayingPicture(doc)) return;
  const int32_t offset = docs.PageOffset(doc);
  const int32_t count = docs.PageCount(doc);
  const int32_t shown = docs.CurrentPageNumber(doc);
  // Holds a failure until the window is back on its page; it is thrown again at the end. Pages
  // gathered before it stay in block.
  std::exception_ptr failure;
  try {
    // The caller's numbers carry the offset: with offset 10, page 12 is the document's page 2.
    for (int32_t page = firstPage - offset; page <= lastPage - offset; ++page) {
      // Numbers outside the document are skipped, not reported.
      if (page < 1 || page > count) continue;
      block += PageText(doc, page, primaryOnly);
      block += audiospooler::kLineEnd;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Always back to the page the window showed.
  docs.GoToPage(doc, shown);
  ports_.frame->DoEvents();
  ports_.reading->ResetReadingString(false);
  if (failure) std::rethrow_exception(failure);
}

void MP3Module::WriteDocToZMDFile(std::string& block, int16_t doc, bool primaryOnly) {
  ExportDocuments& docs = *ports_.documents;
  if (docs.FormFileIsZNDLFile(doc) || docs.IsDisplayingPicture(doc)) {
    const int32_t offset = docs.PageOffset(doc);
    // The offset is added only because WritePagesToZMDFile takes it off again: 5 pages with offset
    // 10 go in as 11 to 15.
    WritePagesToZMDFile(block, doc, 1 + offset, docs.PageCount(doc) + offset, primaryOnly);
    return;
  }
  block += ports_.voices->ChangePronunciation(docs.TextBoxText(doc));
}

bool MP3Module::StartSpooler(const std::string& pendingFolder, const std::string& commandLine) {
  // A running spooler holds its lock and finds the new line itself (it
  // looks at the list once more after letting the lock go).
  zt::ipc::InstanceLock lock(pendingFolder + audiospooler::kSpoolerLockFile);
  if (lock.Acquire() == zt::ipc::InstanceLock::Result::kHeldElsewhere) return true;
  // The lock was taken only to learn whether a spooler runs; it must be free before the new one
  // starts.
  lock.Release();
  const auto words = audiospooler::SplitCommandLine(commandLine);
  if (!words) return false;
  return zt::shell::StartProgram(*words).Started();
}

void MP3Module::EnqueueMP3Job(const ExportRequest& r) {
  ExportFrame& frame = *ports_.frame;
  frmMP3Working notice;
  notice.Show(false);
  frame.DoEvents();
  ports_.window->SetMousePointer(kHourglass);
  bool ended = false;
  // Takes down the notice and the pointer once, however often it is called; a null message ends
  // silently. The notice goes first, as it would otherwise stay above the message box.
  auto end = [&](const char* message, const std::string& detail = {}) {
    if (ended) return;
    ended = true;
    notice.Unload();
    ports_.window->RestoreMousePointer();
    if (message)
      ports_.boxes->MessageBox({std::string(message) + detail, zt::mb::kInformation, nullptr, ""});
  };
  // A failing step is reported (with the notice out of the way) and the
  // next step runs, as every step of the program does.
  auto step = [&](const char* name, auto&& body) {
    try {
      body();
    } catch (...) {
      notice.Hide();
      zt::ReportCurrentException(name);
      notice.Show(false);
    }
  };

  zt::Guard("MP3Module.EnqueueMP3Job", [&] {
    const std::string pending = GetPendingMP3PathName();
    const std::string completed = GetCompletedMP3PathName();
    const std::string command = GetSpoolerCommandLine();
    // A folder with an empty setting comes back as "/", which a plain test for an empty string
    // would miss.
    if (audiospooler::IsMissingSetting(pending) || audiospooler::IsMissingSetting(completed) ||
        audiospooler::IsMissingSetting(command)) {
      end(kNoQueueMessage);
      return;
    }
    const std::string& name = r.outputFileName;
    // Four characters are the ending alone, as in ".mp3", so a usable name needs at least five.
    if (!audiospooler::IsPlainFileName(name) || zt::text::Length(name) <= 4) {
      end(kBadFileNameMessage);
      return;
    }

    int error = 0;
    const std::string base = zt::text::Left(name, zt::text::Length(name) - 4);
    const std::string jobPath = ReserveJobFile(pending, base, &error);
    if (jobPath.empty()) {
      end(kJobFileMessage, zt::files::ErrorText(error));
      return;
    }

    audiospooler::AudioJobHeader header;
    header.speed = r.speed;
    header.quality = r.quality;
    step("MP3Module.EnqueueMP3Job", [&] {
      const ExportVoice v = ports_.voices->Voice(r.voiceIndex);
      header.manufacturer = v.manufacturer;
      header.productName = v.productName;
      header.modeName = v.modeName;
      header.speakerName = v.speakerName;
      header.language = v.language;
    });
    std::string block;
    step("MP3Module.EnqueueMP3Job", [&] {
      if (r.range == 1)
        WritePagesToZMDFile(block, r.docTag, r.firstPage, r.lastPage, r.primaryOnly);
      else if (r.range == 2)
        WriteSelectionToZMDFile(block, r.docTag);
      else
        WriteDocToZMDFile(block, r.docTag, r.primaryOnly);
    });

    // The job file is whole before its line is listed.
    zt::files::NewFile file;
    // The first failing call stops the chain; the reserved name is then removed, so no empty job
    // file is left in the folder.
    if (!file.Create(jobPath) ||
        !file.Write(audiospooler::FormatJobFile(header, audiospooler::PrepareJobText(block))) ||
        !file.Commit()) {
      ::unlink(jobPath.c_str());
      end(kJobFileMessage, zt::files::ErrorText(file.Error()));
      return;
    }

    // Four fields: date, time, job file and the audio file to make. The monitor finds a job by
    // this exact line.
    const std::string line = audiospooler::JoinFields(
        {audiospooler::DateField(), audiospooler::TimeField(), audiospooler::FieldText(jobPath),
         audiospooler::FieldText(completed + name)});
    audiospooler::JobList list(pending + audiospooler::kPendingJobsFile);
    if (list.Append(line, listWaitMs) != audiospooler::ListResult::kDone) {
      end(kPendingBusyMessage);  // the job file stays, unlisted
      return;
    }

    bool started = false;
    // The job is already listed here, so a failed start leaves it pending and only brings the
    // launch message.
    step("MP3Module.EnqueueMP3Job", [&] { started = StartSpooler(pending, command); });
    end(started ? nullptr : kNoLaunchMessage);
  });
  // Does work only when an exception cut the body short; each of its regular ways out has called
  // end already.
  end(nullptr);
}

}  // namespace audioexport
