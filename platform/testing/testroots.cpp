// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/testing/testroots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <linux/capability.h>  // the capabilities a root test child drops
#include <sys/syscall.h>
#include <unistd.h>  // getpid

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/tempnames.h"

namespace zt::testing {
namespace {

namespace fs = std::filesystem;

// The program's data too: a test that wants the shipped data names it.
constexpr int kRoots = 9;
constexpr const char* kVars[kRoots] = {"ZT_MACHINE_DIR", "ZT_COMMON_DATA_DIR", "ZT_CONFIG_DIR",
                                       "ZT_DATA_DIR",    "ZT_DOCUMENTS_DIR",   "ZT_TEMP_DIR",
                                       "HOME",           "XDG_CONFIG_HOME",    "ZT_PROGRAM_DATA_DIR"};
constexpr const char* kSub[kRoots] = {"machine", "common", "config", "data",       "documents",
                                      "temp",    "home",   "home/.config", "programdata"};

// The test main removes the folder after a passing run and keeps it after
// a failing one; a benchmark or tool has no test main, and its folder goes
// when the process ends.
std::atomic<bool> testMainRemoves{false};
void RemoveUnlessTheTestMainDoes() {
  if (!testMainRemoves) RemoveTestRoot();
}

std::string TestRootImpl() {
  static const bool removedAtExit = std::atexit(&RemoveUnlessTheTestMainDoes) == 0;
  (void)removedAtExit;
  const char* r = std::getenv("ZT_TEST_ROOT");
  std::string base = r && *r ? r : (fs::temp_directory_path() / "zt-tests").string();
  return base + "/" + std::to_string(::getpid());
}

void MoveRootsImpl(const std::string& base) {
  for (int i = 0; i < kRoots; ++i) {
    const std::string dir = base + "/" + kSub[i];
    fs::create_directories(dir);
    ::setenv(kVars[i], dir.c_str(), 1);
  }
}

// The print system's client is pointed at a CUPS server whose socket is
// in base, where none listens, with a configuration folder there that
// names no server, default queue or options: the process lists no
// printer and never prints on one of the machine's.
void MovePrintSystem(const std::string& base) {
  const std::string dir = base + "/cups";
  fs::create_directories(dir);
  ::setenv("CUPS_SERVER", (dir + "/cups.sock").c_str(), 1);
  ::setenv("CUPS_SERVERROOT", dir.c_str(), 1);
  for (const char* queue : {"PRINTER", "LPDEST"}) ::unsetenv(queue);
}

// Clears the capabilities that let root ignore file modes and owners.
bool DropModeOverrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN, CAP_LINUX_IMMUTABLE}) {
    data[cap / 32].effective &= ~(1u << (cap % 32));
    data[cap / 32].permitted &= ~(1u << (cap % 32));
    data[cap / 32].inheritable &= ~(1u << (cap % 32));
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

std::string MakeTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  const std::string dir = TestRootImpl() + "/" + tag + "-" + std::to_string(++counter);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

ScopedRoots::ScopedRoots() : base_(MakeTempDir("roots")) {
  for (int i = 0; i < kRoots; ++i) {
    const char* v = std::getenv(kVars[i]);
    had_[i] = v != nullptr;
    if (v) saved_[i] = v;
  }
  MoveRootsImpl(base_);
}

ScopedRoots::~ScopedRoots() {
  for (int i = 0; i < kRoots; ++i) {
    if (had_[i]) ::setenv(kVars[i], saved_[i].c_str(), 1);
    else ::unsetenv(kVars[i]);
  }
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string TestRootDir() { return TestRootImpl(); }
void MoveRootsTo(const std::string& base) {
  MoveRootsImpl(base);
  MovePrintSystem(base);
}
void RemoveTestRoot() {
  std::error_code ignored;
  fs::remove_all(TestRootImpl(), ignored);
}
void LeaveTestRootToTheTestMain() { testMainRemoves = true; }

std::string MoveRootsToFreshFolder(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = zt::temp::NewFolder(prefix, tmp && *tmp ? tmp : "/tmp");
  if (!base.empty()) MoveRootsTo(base);
  return base;
}

void WithoutWriteAccess(const std::string& dir, const std::function<void()>& body) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The folder and everything below it, folders last so they can be
  // walked while their files are changed.
  std::vector<fs::path> folders{dir};
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    if (entry.is_symlink()) continue;
    if (entry.is_directory()) folders.push_back(entry.path());
    else if (entry.is_regular_file()) ::chmod(entry.path().c_str(), 0444);
  }
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) ::chmod(it->c_str(), 0555);
  // Under root the tree also goes to another owner for the while: an owner
  // may give itself write access again, root without its overrides may not
  // on someone else's files.
  const bool root = ::geteuid() == 0;
  std::vector<fs::path> owned;
  if (root) {
    owned.push_back(dir);
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) owned.push_back(entry.path());
    for (const fs::path& p : owned) (void)::lchown(p.c_str(), 65534, 65534);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Root ignores file modes through its capabilities: the child keeps
    // its account (so it still reaches a build tree under a private
    // folder) and gives up only the capabilities that override modes and
    // owners.
    if (::geteuid() == 0 && !DropModeOverrides()) ::_exit(2);
    // Whatever happens, the child ends here and never runs the rest of
    // the suite.
    try {
      body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "WithoutWriteAccess: %s\n", e.what());
      ::_exit(1);
    } catch (...) {
      std::fprintf(stderr, "WithoutWriteAccess: a failure left the body\n");
      ::_exit(1);
    }
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (root) {
    for (const fs::path& p : owned) (void)::lchown(p.c_str(), 0, 0);
  }
  for (const fs::path& f : folders) ::chmod(f.c_str(), 0755);
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
    if (!entry.is_symlink() && entry.is_regular_file()) ::chmod(entry.path().c_str(), 0644);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace zt::testing

