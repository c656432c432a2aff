// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_TESTROOTS_H
#define PLATFORM_TESTING_TESTROOTS_H

// Test support: every root of the program moved into a fresh folder, so no
// test touches the real home, settings or temp folders.  The test main
// moves them once for the whole program; a test that needs a clean slate
// makes a ScopedRoots.

#include <functional>
#include <string>

namespace zt::testing {

class ScopedRoots {
 public:
  ScopedRoots();
  ~ScopedRoots();
  ScopedRoots(const ScopedRoots&) = delete;
  ScopedRoots& operator=(const ScopedRoots&) = delete;

  // The folder that holds this test's roots.
  const std::string& Base() const { return base_; }

 private:
  std::string base_;
  std::string saved_[9];
  bool had_[9] = {};
};

// A fresh empty folder under the test root.
std::string MakeTempDir(const std::string& tag = "t");

// Writes bytes to a file, replacing it.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Runs body where dir and the files in it cannot be written: the folder
// is made read-only and body runs in a child process, which under root
// gives up the capabilities that ignore file modes (it keeps its account,
// so it reaches the test folders wherever the build tree is).  The child's
// failures fail the test, a failure thrown out of body included; the child
// always ends with body.  The modes are restored afterwards.
void WithoutWriteAccess(const std::string& dir, const std::function<void()>& body);

// The folder of this test process, and moving every root under a folder;
// the print system moves with them, to a server of the process's own
// that is not running, so a test meets no printer of the machine's.
std::string TestRootDir();
void MoveRootsTo(const std::string& base);
// The process's folder and all in it removed.  It is removed when the
// process ends normally, unless the test main (which keeps it after a
// failing run) said it takes care of it; a benchmark that ends with
// _Exit removes it itself first.
void RemoveTestRoot();
void LeaveTestRootToTheTestMain();
// For a tool or benchmark with no test main: every root moved into a fresh
// folder prefix + digits in the system's temp folder; its path, or "".
std::string MoveRootsToFreshFolder(const std::string& prefix);

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_TESTROOTS_H
