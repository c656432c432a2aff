// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_ROUTERCOMMAND_H
#define ROUTER_ROUTERCOMMAND_H

// Commands as the router's settings hold them: a program and its
// arguments on one line, never run through a shell.  Words are apart by
// blanks; a word in double or single quotes may hold blanks, and outside
// single quotes a backslash keeps the next character as it is.  Nothing
// else is special: no variables, no patterns, no redirection.  "%s" in a
// word stands for the file, put in by plain replacement, so a "%" of any
// other kind stays as it is.

#include <sys/types.h>

#include <string>
#include <vector>

namespace router {

// The words of a command line; false in *ok for an unclosed quote.
std::vector<std::string> SplitCommandLine(const std::string& line, bool* ok = nullptr);
// A word as it must be written in a command line.
std::string QuoteWord(const std::string& word);
// The words with every "%s" replaced by path.
std::vector<std::string> CommandForFile(const std::string& line, const std::string& path);

// A command that can be used: it names its program by an absolute path and
// holds "%s".
bool IsUsableCommand(const std::string& line);
// The lower-case file name of the command's program ("" without one).
std::string ProgramFileOf(const std::string& line);
// Whether the command's program is there to be run.
bool ProgramExists(const std::string& line);

// Starts the command for path in a session of its own and does not wait
// for it; false, with the reason, when the program could not be started.
// *pid: the started program (zt::shell::StartedProgramExit tells how it
// ended).
bool LaunchCommand(const std::string& line, const std::string& path, std::string* error,
                   pid_t* pid = nullptr);
// Starts a program by its words, the same way.
bool LaunchWords(const std::vector<std::string>& words, std::string* error, pid_t* pid = nullptr);

}  // namespace router

#endif  // ROUTER_ROUTERCOMMAND_H
