// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_SHELL_OFFICE_H
#define PLATFORM_SHELL_OFFICE_H

// The office suite (LibreOffice), the one converter of word-processor
// files: run headless by argument list, each run with a fresh profile in a
// private folder (its home and temp folder too) whose macros are switched
// off whatever a document holds, and a time limit on the process clock.
//
//   PrivateFolder out;
//   OfficeResult r = OfficeConvert(source, "docx:MS Word 2007 XML", out.Path(), 180000);
//   if (r.ok) ... r.produced ("<out>/<source's stem>.docx")

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell/child.h"
#include "platform/shell/process.h"

namespace zt::shell {

// The suite's program: $ZT_OFFICE_PROGRAM when set, else soffice or
// libreoffice found in PATH; "" when there is none.
std::string OfficeProgram();
bool OfficeAvailable();

// The command line of one run: the program, the profile folder, the
// headless options, the action's words ({"--convert-to", filter,
// "--outdir", folder}) and the source.  A relative source is made
// absolute, so a name that starts with "-" is never taken for an option.
std::vector<std::string> OfficeArgs(const std::string& profileDir,
                                    const std::vector<std::string>& action,
                                    const std::string& source);

// Makes profileDir a profile with the macros switched off; false when it
// cannot be written.
bool MakeOfficeProfile(const std::string& profileDir);

struct OfficeResult {
  bool ok = false;
  std::string produced;  // the converted file
  std::string error;     // why not, in words, with the end of the suite's output
  int exitCode = -1;
  bool timedOut = false;   // the suite did not finish in the time given
  bool cancelled = false;  // the wait gave up on it (the user cancelled)
};

// How a caller waits for a conversion under way, with the window's events
// running and a way for the user to give up: it returns once job (the
// conversion of source) has ended or timeoutMs (what is left of the
// conversion's time) has passed, true, or false when the user gave up on
// it (it is then ended).  It is called after the suite has run for a
// moment without ending.  Null: the caller's thread waits.
using OfficeWait = std::function<bool(Child& job, const std::string& source, int64_t timeoutMs)>;

// Converts source with the export filter ("docx:MS Word 2007 XML", "rtf")
// into outDir, waiting up to timeoutMs; ok when the suite made the file
// named after the source's stem with the filter's extension.  The suite's
// whole group ends with the conversion, whatever ends it.
OfficeResult OfficeConvert(const std::string& source, const std::string& filter,
                           const std::string& outDir, int64_t timeoutMs,
                           const OfficeWait& wait = nullptr);

// A run the caller waits for or ends while it goes on (printing to a
// queue): its private folder lives as long as the object.
class OfficeJob {
 public:
  OfficeJob();
  ~OfficeJob();
  OfficeJob(const OfficeJob&) = delete;
  OfficeJob& operator=(const OfficeJob&) = delete;

  // Starts the suite on source with the action's words; false, with the
  // reason in Error(), when it did not start.
  bool Start(const std::vector<std::string>& action, const std::string& source);
  Child& Process() { return *child_; }
  const std::string& Error() const { return error_; }
  // Where its standard output and error go, in its private folder.
  std::string OutputFile() const;

 private:
  // The child goes before its folder.
  std::unique_ptr<PrivateFolder> folder_;
  std::unique_ptr<Child> child_;
  std::string error_;
};

}  // namespace zt::shell

#endif  // PLATFORM_SHELL_OFFICE_H
