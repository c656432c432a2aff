// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_ROOTS_H
#define PLATFORM_CORE_ROOTS_H

// The roots under which the program keeps its files.  Each can be moved by
// an environment variable, and tests always move them:
//
//   ZT_MACHINE_DIR      machine settings (default /var/lib/zandrel-tessaly;
//                       writable only by the administrator, as the
//                       teacher's locks live there)
//   ZT_COMMON_DATA_DIR  data shared by the users of the machine
//                       (default /var/lib/zandrel-tessaly/shared)
//   ZT_CONFIG_DIR       the user's settings ($XDG_CONFIG_HOME/zandrel-tessaly)
//   ZT_DATA_DIR         the user's data ($XDG_DATA_HOME/zandrel-tessaly)
//   ZT_DOCUMENTS_DIR    the user's documents (XDG documents folder)
//   ZT_TEMP_DIR         the temp folder (a private folder under $TMPDIR)
//   ZT_PROGRAM_DIR      the program folder (the executable's folder)
//   ZT_PROGRAM_DATA_DIR what ships with the program (master settings, the
//                       user folder template, the common files): found
//                       beside an installed program, else in the source
//                       tree the build came from
//
// A program run from its build tree finds that tree, and the source tree
// it was configured from, at run time: no path of the checkout is
// compiled in, so a clone in another folder compiles the same objects.

#include <string>
#include <vector>

namespace zt::roots {

std::string MachineDir();
std::string CommonDataDir();
std::string ConfigDir();
std::string DataDir();
std::string DocumentsDir();
// Created on first use with mode 0700; a folder owned by someone else is
// never used.
std::string TempDir();
std::string ProgramDir();
// The program's data folder (one that holds "Settings"), or "" when none of
// the candidates, in the order they are tried, is there.
std::string ProgramDataDir();
std::vector<std::string> ProgramDataCandidates();

// The build tree the running executable lies in (the nearest folder at or
// above it that holds CMakeCache.txt), or "" for an installed program.
std::string BuildTreeDir();
// The source tree that build tree was configured from, or "".
std::string SourceTreeDir();

// The desktop's folders of the user (not moved by the variables above):
// the base folders of XDG, and a folder named in user-dirs.dirs ("DESKTOP",
// "DOCUMENTS"), else ~/<fallback>.
std::string XdgConfigHome();
std::string XdgDataHome();
std::string XdgUserDir(const std::string& name, const std::string& fallback);

// The user's home folder ($HOME; /tmp when it is unset), which may not
// exist (an account whose home is gone or was never made).
std::string HomeDir();

// Creates the folder and its parents; false when it cannot be made.
bool EnsureDir(const std::string& path);

}  // namespace zt::roots

#endif  // PLATFORM_CORE_ROOTS_H
