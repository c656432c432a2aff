// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/module.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/testing/testroots.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// A real shared object under a name of its own, in a folder of the test's.
std::string CopyOfLibm(const std::string& dir, const std::string& name) {
  // The first of these paths that exists is copied; they are the usual places of the maths library
  // on x86-64 Linux.
  for (const char* lib : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                          "/lib64/libm.so.6", "/usr/lib64/libm.so.6"}) {
    if (fs::exists(lib)) {
      fs::copy_file(lib, dir + "/" + name, fs::copy_options::overwrite_existing);
      ::chmod((dir + "/" + name).c_str(), 0644);
      return dir + "/" + name;
    }
  }
  // An empty result means no library was found; the tests assert against it on their first copy.
  return {};
}

TEST(Module, OnlyFilesNobodyElseMayChangeAreLoaded) {
  const std::string dir = testing::MakeTempDir("module");
  ::chmod(dir.c_str(), 0755);
  const std::string lib = CopyOfLibm(dir, "libzt_safe.so");
  ASSERT_FALSE(lib.empty());
  // Write permission for anyone but the owner, on the file or on its folder, rules a module out.
  // 0664 fails by the group bit and 0646 by the one for others. A 0644 file in a 0775 folder fails
  // as well, since whoever may write to the folder can replace the file.
  struct Case {
    mode_t file, folder;
    bool safe;
  } cases[] = {{0644, 0755, true}, {0755, 0700, true}, {0664, 0755, false},
               {0646, 0755, false}, {0644, 0775, false}, {0644, 0777, false}};
  for (const Case& c : cases) {
    ::chmod(lib.c_str(), c.file);
    ::chmod(dir.c_str(), c.folder);
    EXPECT_EQ(SafeToLoad(lib), c.safe) << std::oct << c.file << " in " << c.folder;
  }
  ::chmod(dir.c_str(), 0755);
  EXPECT_FALSE(SafeToLoad(dir)) << "a folder is no module";
  EXPECT_FALSE(SafeToLoad(dir + "/missing.so"));
}

TEST(Module, ASymbolComesFromTheModuleBesideTheProgramAndFailuresSayWhy) {
  const std::string dir = testing::MakeTempDir("module");
  ::chmod(dir.c_str(), 0755);
  ASSERT_FALSE(CopyOfLibm(dir, "libzt_math.so").empty());
  // The pointer from getenv may not survive the setenv below, so the value is copied. Afterwards
  // before only tells whether the variable was set at all.
  const char* before = std::getenv("ZT_PROGRAM_DIR");
  const std::string saved = before ? before : "";
  ::setenv("ZT_PROGRAM_DIR", dir.c_str(), 1);
  // The cast gives the address the signature of cos, double to double; the compiler cannot check
  // that it fits.
  auto* cosine = reinterpret_cast<double (*)(double)>(ModuleSymbol("libzt_math.so", "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

  // Returns the text of the Error, or "no error" if nothing was thrown. That fallback contains
  // none of the words searched for below, so a missing exception fails the test.
  auto message = [&](const std::string& file, const char* symbol) {
    try {
      ModuleSymbol(file, symbol);
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), errnum::kComponentMissing);
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_NE(message("libzt_math.so", "no_such_symbol").find("no_such_symbol"), std::string::npos);
  EXPECT_NE(message("libzt_absent.so", "cos").find("libzt_absent.so"), std::string::npos);
  // A valid library whose mode is then opened to everyone, so that only the permission check can
  // refuse it.
  const std::string open = CopyOfLibm(dir, "libzt_open.so");
  ::chmod(open.c_str(), 0666);
  EXPECT_NE(message("libzt_open.so", "cos").find("others than its owner"), std::string::npos);
  if (before) ::setenv("ZT_PROGRAM_DIR", saved.c_str(), 1);
  else ::unsetenv("ZT_PROGRAM_DIR");
}

// The tree whose app folder holds the program's modules, found by a test
// program that lies elsewhere in it, and the sources it was built from.
TEST(Module, AProgramInTheBuildTreeFindsTheTreeAndItsSources) {
  const std::string build = roots::BuildTreeDir();
  ASSERT_FALSE(build.empty());
  // CMake writes its cache file at the top of a build tree, which makes it a good mark of the
  // right folder.
  EXPECT_TRUE(fs::exists(build + "/CMakeCache.txt"));
  EXPECT_TRUE(fs::exists(roots::SourceTreeDir() + "/platform/core/module.cpp"));
}

}  // namespace
}  // namespace zt
