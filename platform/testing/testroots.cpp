// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/testing/testroots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>  // getpid

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::string TestRootImpl() {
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
void MoveRootsTo(const std::string& base) { MoveRootsImpl(base); }

void WithoutWriteAccess(const std::string& dir, const std::function<void()>& body) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file()) ::chmod(entry.path().c_str(), 0444);
  ::chmod(dir.c_str(), 0555);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(dir.c_str(), 0755);
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file()) ::chmod(entry.path().c_str(), 0644);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace zt::testing

