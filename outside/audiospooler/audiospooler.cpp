// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/audiospooler/audiospooler.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/joblist.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/ipc/instancelock.h"

namespace audiospooler {
namespace {

// Larger job files are refused, not read into memory.
constexpr uint64_t kMaxJobFileBytes = 256ull << 20;

// The path when it names a plain file right in folder, else "".
std::string InFolder(const std::string& path, const std::string& folder) {
  const std::string name = ParseFileName(path);
  if (!IsPlainFileName(name) || path != folder + name) return {};
  return path;
}

}  // namespace

AudioSpooler::AudioSpooler(std::string pendingFolder, std::string completedFolder,
                           JobRenderer& renderer)
    : pending_(std::move(pendingFolder)),
      completed_(std::move(completedFolder)),
      renderer_(renderer) {}

int AudioSpooler::Run() {
  if (IsMissingSetting(pending_) || IsMissingSetting(completed_)) return kSpoolerNoQueue;
  zt::ipc::InstanceLock lock(pending_ + kSpoolerLockFile);
  if (lock.Acquire() != zt::ipc::InstanceLock::Result::kAcquired) return kSpoolerDone;
  for (;;) {
    int exitCode = kSpoolerDone;
    while (RunNextJob(&exitCode)) {
    }
    if (exitCode != kSpoolerDone) return exitCode;
    lock.Release();
    // A job queued while the lock was held started no spooler: look once
    // more now that it is free, and go on unless another spooler took it.
    if (!HasPendingJobs()) return kSpoolerDone;
    if (lock.Acquire() != zt::ipc::InstanceLock::Result::kAcquired) return kSpoolerDone;
  }
}

bool AudioSpooler::HasPendingJobs() {
  auto lines = JobList(pending_ + kPendingJobsFile).Lines();
  if (!lines) return false;
  for (const std::string& line : *lines) {
    if (!line.empty()) return true;
  }
  return false;
}

std::string AudioSpooler::TakeJob(bool* recovered, int* exitCode) {
  JobList pending(pending_ + kPendingJobsFile);
  JobList current(pending_ + kCurrentJobFile);
  // Always the pending list's lock first, then the current one's.
  ListLock pendingLock(pending.Path(), kListWaitMs);
  ListLock currentLock(current.Path(), kListWaitMs);
  if (!pendingLock.Held() || !currentLock.Held()) {
    *exitCode = kSpoolerQueueBusy;
    return {};
  }
  auto currentLines = current.Lines();
  auto pendingLines = pending.Lines();
  if (!currentLines || !pendingLines) {
    zt::Report(false, "AudioSpooler: " + current.ErrorText() + pending.ErrorText());
    *exitCode = kSpoolerQueueBusy;
    return {};
  }
  std::erase(*pendingLines, std::string());
  std::erase(*currentLines, std::string());
  // Lines that are no job (a damaged list) leave the list at once, in one
  // write, with one report: each alone would cost a whole rewrite.
  const auto isJob = [](const std::string& line) {
    const std::vector<std::string> fields = LineFields(line);
    return fields.size() >= 4 && !fields[2].empty() && !fields[3].empty();
  };
  const std::size_t listed = pendingLines->size();
  std::erase_if(*pendingLines, [&](const std::string& line) { return !isJob(line); });
  if (pendingLines->size() != listed) {
    zt::Report(false, "AudioSpooler: " + std::to_string(listed - pendingLines->size()) +
                          " damaged lines dropped from " + pending.Path());
    if (!pending.Write(*pendingLines)) zt::Report(false, "AudioSpooler: " + pending.ErrorText());
  }
  if (!currentLines->empty()) {
    // Taken up again; its line may still be pending when the take was cut.
    *recovered = true;
    const std::string line = currentLines->front();
    const auto before = pendingLines->size();
    std::erase(*pendingLines, line);
    if (pendingLines->size() != before) pending.Write(*pendingLines);
    return line;
  }
  if (pendingLines->empty()) return {};
  const std::string line = pendingLines->front();
  if (!current.Write({line})) {
    zt::Report(false, "AudioSpooler: " + current.ErrorText());
    *exitCode = kSpoolerQueueBusy;
    return {};
  }
  pendingLines->erase(pendingLines->begin());
  if (!pending.Write(*pendingLines)) {
    // Left in both: the next take finds it current and drops the copy.
    zt::Report(false, "AudioSpooler: " + pending.ErrorText());
  }
  return line;
}

bool AudioSpooler::AlreadyCompleted(const std::string& line) {
  auto lines = JobList(completed_ + kCompletedJobsFile).Lines();
  if (!lines) return false;
  const std::string prefix = line + "|";
  for (const std::string& l : *lines) {
    if (l.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::string AudioSpooler::Render(const std::string& line) {
  const std::vector<std::string> fields = LineFields(line);
  // Only files right in the spooler's own folders are read or written,
  // whatever a line names.
  const std::string jobPath = InFolder(FieldAt(fields, 3), pending_);
  const std::string output = InFolder(FieldAt(fields, 4), completed_);
  if (jobPath.empty() || output.empty())
    return "the job names a file outside the spooler's folders";
  int error = 0;
  auto bytes = zt::files::ReadFileIn(pending_, ParseFileName(jobPath), &error, kMaxJobFileBytes);
  if (!bytes) return "the job file cannot be read (" + zt::files::ErrorText(error) + ")";
  std::string why;
  auto job = ParseJobFile(*bytes, &why);
  if (!job) return why;
  try {
    renderer_.Render(*job, output);
  } catch (const zt::Error& e) {
    return e.Description();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// completedLine "" when the completed list holds the job already.
bool AudioSpooler::Finish(const std::string& line, const std::string& completedLine) {
  JobList completed(completed_ + kCompletedJobsFile);
  if (!completedLine.empty() && completed.Append(completedLine) != ListResult::kDone) {
    // Kept as the current job: the next start records it.
    zt::Report(false, "AudioSpooler: " + completed.Path() + ": " + completed.ErrorText());
    return false;
  }
  const std::string jobPath = InFolder(FieldAt(LineFields(line), 3), pending_);
  if (!jobPath.empty()) ::unlink(jobPath.c_str());
  JobList current(pending_ + kCurrentJobFile);
  if (current.Delete() != ListResult::kDone) {
    zt::Report(false, "AudioSpooler: " + current.Path() + ": " + current.ErrorText());
    return false;
  }
  return true;
}

bool AudioSpooler::RunNextJob(int* exitCode) {
  int code = kSpoolerDone;
  bool recovered = false;
  const std::string line = TakeJob(&recovered, &code);
  if (exitCode) *exitCode = code;
  if (line.empty()) return false;
  if (recovered) {
    const std::string output = InFolder(FieldAt(LineFields(line), 4), completed_);
    if (!output.empty()) zt::files::RemoveDeadWritersFiles(output);
  }
  if (recovered && AlreadyCompleted(line)) {
    if (!Finish(line, {})) {
      if (exitCode) *exitCode = kSpoolerQueueBusy;
      return false;
    }
    return true;
  }
  const std::string failure = Render(line);
  std::string completedLine = line + "|";
  completedLine += failure.empty() ? DateField() : FieldText("Failed: " + failure);
  completedLine += "|" + TimeField();
  if (!failure.empty()) completedLine += "|*";
  if (!Finish(line, completedLine)) {
    if (exitCode) *exitCode = kSpoolerQueueBusy;
    return false;
  }
  return true;
}

}  // namespace audiospooler
