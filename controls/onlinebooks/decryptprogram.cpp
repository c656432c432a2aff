// Zandrel Tessaly - GPL-3.0-or-later
// Running the outside decryption program of downloaded books.
#include <filesystem>
#include <string>

#include "controls/onlinebooks/bibliantctrl.h"
#include "platform/core/roots.h"
#include "platform/core/secrets.h"
#include "platform/shell/process.h"

namespace bibliant {

BookStatus CBibliantCtrl::DecryptBookshareFile(const std::string& inputFile, const std::string& outputFile,
                                               const std::string& password, int32_t msTimeout) {
  const std::string program =
      context_.table->decryptProgram.empty() ? zt::roots::ProgramDir() + "/Cipher" : context_.table->decryptProgram;
  // The password never goes on the command line, where every user of the
  // machine could read it: the program reads it from its standard input.
  zt::shell::ProcessOptions o;
  o.args = {program, "decrypt", inputFile, outputFile};
  o.input = password + "\n";
  o.timeoutMs = msTimeout > 0 ? msTimeout : 0;
  // Relative file names mean what they meant to the caller.
  std::error_code ec;
  o.workingDir = std::filesystem::current_path(ec).string();
  // Kept out of every log for the rest of the run.
  zt::secrets::Register(password);
  const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
  if (r.status == zt::shell::ProcessStatus::kTimedOut) return BookStatus::Error(kTimeoutExpired);
  if (!r.Succeeded()) return BookStatus::Error(kCannotRunDecryption);
  return BookStatus::Success();
}

}  // namespace bibliant
