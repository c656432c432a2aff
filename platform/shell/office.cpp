// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/shell/office.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/text.h"

namespace zt::shell {
namespace {

namespace fs = std::filesystem;

// A profile that runs no macro, whatever a document holds.
constexpr const char* kProfileSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Misc\">"
    "<prop oor:name=\"FirstRun\" oor:op=\"fuse\"><value>false</value></prop></item>\n"
    "</oor:items>\n";

// A file: URL of a local path.
std::string FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char ch : path) {
    // Unsigned, because a plain char may be negative for bytes above 127, and b >> 4 would then
    // index outside kHex.
    const auto b = static_cast<unsigned char>(ch);
    // Slashes stay as they are, so the path keeps its folders. The ranges are spelled out and do
    // not depend on the locale.
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                       b == '/' || b == '-' || b == '_' || b == '.' || b == '~';
    if (plain) {
      url += ch;
    } else {
      url += '%';
      // High half first, then low: a space (0x20) becomes %20, and the two UTF-8 bytes of "é"
      // become %C3%A9.
      url += kHex[b >> 4];
      url += kHex[b & 15];
    }
  }
  return url;
}

// Resolves against this program's current folder. That must happen before the suite starts, since
// OfficeJob runs it in its private folder, where a relative name would point elsewhere. On an
// error the path comes back unchanged.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.string();
}

}  // namespace

std::string OfficeProgram() {
  // A variable that is set and not empty decides alone: if it names nothing executable the result
  // is "", with no fallback to PATH's soffice. An empty value counts as unset.
  if (const char* p = std::getenv("ZT_OFFICE_PROGRAM"); p && *p) return FindProgram(p);
  std::string program = FindProgram("soffice");
  return program.empty() ? FindProgram("libreoffice") : program;
}

bool OfficeAvailable() { return !OfficeProgram().empty(); }

std::vector<std::string> OfficeArgs(const std::string& profileDir,
                                    const std::vector<std::string>& action,
                                    const std::string& source) {
  std::string program = OfficeProgram();
  // Keeps args[0] filled when no suite is found, so the command line has the same shape either
  // way.
  if (program.empty()) program = "soffice";
  std::vector<std::string> args = {program,        "-env:UserInstallation=" + FileUrl(profileDir),
                                   "--headless",   "--invisible",
                                   "--norestore",  "--nologo",
                                   "--nodefault",  "--nolockcheck"};
  args.insert(args.end(), action.begin(), action.end());
  args.push_back(Absolute(source));
  return args;
}

// A folder that already exists is accepted, so the call can be repeated on the same profile; the
// settings file is written anew each time. The chain stops at the first step that fails, and errno
// is read right after its own mkdir.
bool MakeOfficeProfile(const std::string& profileDir) {
  return (::mkdir(profileDir.c_str(), 0700) == 0 || errno == EEXIST) &&
         (::mkdir((profileDir + "/user").c_str(), 0700) == 0 || errno == EEXIST) &&
         zt::files::ReplaceFile(profileDir + "/user/registrymodifications.xcu", kProfileSettings,
                                nullptr, 0600) == zt::files::ReplaceResult::kOk;
}

OfficeResult OfficeConvert(const std::string& source, const std::string& filter,
                           const std::string& outDir, int64_t timeoutMs, const OfficeWait& wait) {
  OfficeResult result;
  if (!OfficeAvailable()) {
    result.error = "the office suite is not installed";
    return result;
  }
  // The job's private folder goes when this function returns, so the suite's output has to be read
  // before that. The converted file is in outDir and stays.
  OfficeJob job;
  if (!job.Start({"--convert-to", filter, "--outdir", outDir}, source)) {
    result.error = "the office suite could not be started: " + job.Error();
    return result;
  }
  // Most conversions end within this: no one waits visibly for them.
  constexpr int64_t kQuietMs = 1500;
  Child& c = job.Process();
  // The quiet wait is part of the time limit, not added to it: 180000 leaves 178500 for the second
  // wait, while 1000 is used up here and leaves 0.
  const int64_t quiet = std::min(kQuietMs, timeoutMs);
  bool ended = c.Wait(quiet);
  if (!ended && wait) {
    // The callback's answer only sets cancelled. Whether the suite ended is asked of the child
    // itself, so a callback that returns true because time ran out still leads to timedOut.
    result.cancelled = !wait(c, source, timeoutMs - quiet);
    ended = !c.Running();
  } else if (!ended) {
    ended = c.Wait(timeoutMs - quiet);
  }
  // ended stays false after this, so a run that had to be stopped is reported as failed below.
  if (!ended) c.Terminate(2000);
  // What the launcher left running in its group goes too.
  c.EndGroup();
  result.exitCode = c.ExitCode();
  result.timedOut = !ended && !result.cancelled;
  const std::string output = zt::files::ReadFile(job.OutputFile()).value_or(std::string());
  // "docx:MS Word 2007 XML" gives "docx"; "rtf" has no colon and is taken whole. With the source
  // /a/report.v2.odt the file looked for is report.v2.docx, as stem() cuts only the last
  // extension.
  const std::string ext = filter.substr(0, filter.find(':'));
  const std::string produced = outDir + "/" + fs::path(source).stem().string() + "." + ext;
  // The file decides, not the exit code, which only appears in the message. A file left by a run
  // that did not end is not accepted, as it may be incomplete.
  if (!ended || !zt::files::IsRegularFile(produced)) {
    result.error = result.cancelled ? "the conversion of " + source + " was cancelled"
                   : result.timedOut
                       ? "the office suite did not finish converting " + source + " in time"
                       : "the office suite could not convert " + source + " (exit code " +
                             std::to_string(result.exitCode) + ")";
    if (!output.empty()) result.error += ": " + zt::text::Right(output, 400);
    return result;
  }
  result.ok = true;
  result.produced = produced;
  return result;
}

// A Child exists from the beginning, so Process() has an object to return even before Start.
OfficeJob::OfficeJob() : child_(std::make_unique<Child>()) {}
// Members are destroyed in reverse order of declaration, so child_ must stay declared after
// folder_.
OfficeJob::~OfficeJob() = default;

// Empty until the first Start has made the folder.
std::string OfficeJob::OutputFile() const { return folder_ ? folder_->Path() + "/output.txt" : std::string(); }

bool OfficeJob::Start(const std::vector<std::string>& action, const std::string& source) {
  child_ = std::make_unique<Child>();  // an earlier run ends before its folder goes
  folder_ = std::make_unique<PrivateFolder>("office-");
  error_.clear();
  const std::string profile = folder_->Path() + "/profile";
  // Ok() is tested first, so no profile is made under the path of a folder that failed.
  if (!folder_->Ok() || !MakeOfficeProfile(profile)) {
    error_ = "no private profile for the office suite";
    return false;
  }
  ChildOptions o;
  o.args = OfficeArgs(profile, action, source);
  o.environment = {"HOME=" + folder_->Path(), "TMPDIR=" + folder_->Path()};
  o.workingDir = folder_->Path();
  o.outputFile = OutputFile();
  if (!child_->Start(o)) {
    error_ = child_->Error();
    return false;
  }
  return true;
}

}  // namespace zt::shell
