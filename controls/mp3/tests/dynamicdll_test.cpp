// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/dynamicdll.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/testing/testroots.h"

namespace ctlcommon {
namespace {

// Tests how CDynamicDLL finds and loads a shared library and how CDllFunction resolves a function
// from it, with the system's maths library as the real case. CountingDLL counts the calls of the
// two failure hooks, so a test can check that a failure is reported as well as returned.
// SystemLibm supplies an absolute path, or an empty string where none of its candidates exists.
class CountingDLL : public CDynamicDLL {
 public:
  using CDynamicDLL::CDynamicDLL;
  int loadFailed = 0;
  int procMissing = 0;

 protected:
  void OnLoadFailed() override { ++loadFailed; }
  void OnProcNotFound(const char*) override { ++procMissing; }
};

// Where the system keeps the maths library, for the path cases.
std::string SystemLibm() {
  for (const char* p : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                        "/lib64/libm.so.6", "/usr/lib64/libm.so.6", "/lib/libm.so.6"}) {
    if (std::filesystem::exists(p)) return p;
  }
  return "";
}

TEST(DynamicDllTest, LoadsByNameOrAbsolutePathAndRefusesTheRest) {
  struct Case {
    std::string name;
    bool loads;
  } cases[] = {
      {"libm.so.6", true},
      {SystemLibm(), !SystemLibm().empty()},
      {"libzt-no-such-library.so.0", false},
      {"/nonexistent/libm.so.6", false},
      {"./libm.so.6", false},  // relative: would search the current folder
      {"lib/libm.so.6", false},
      {"", false},
  };
  // Each case builds its own object, so the counters start at 0. Where SystemLibm finds nothing,
  // its case expects a refusal, like the empty name.
  for (const Case& c : cases) {
    CountingDLL dll(c.name);
    EXPECT_EQ(dll.Load(), c.loads) << c.name;
    EXPECT_EQ(dll.IsLoaded(), c.loads) << c.name;
    EXPECT_EQ(dll.loadFailed, c.loads ? 0 : 1) << c.name;
    EXPECT_EQ(dll.LoadError().empty(), c.loads) << c.name;
    if (!c.loads) {
      // Asking a library that did not load gives null and calls the hook once.
      EXPECT_EQ(dll.GetProc("cos"), nullptr);
      EXPECT_EQ(dll.procMissing, 1);
    }
  }
}

TEST(DynamicDllTest, BareNameIsNeverTakenFromTheCurrentFolder) {
  const std::string libm = SystemLibm();
  if (libm.empty()) GTEST_SKIP() << "no libm found";
  const std::string dir = zt::testing::MakeTempDir("cwd");
  std::filesystem::copy_file(libm, dir + "/libztlocalcopy.so");
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  CDynamicDLL bare("libztlocalcopy.so");
  const bool loadedBare = bare.Load();
  // Restored before the second load, which must work from the path alone.
  std::filesystem::current_path(saved);
  EXPECT_FALSE(loadedBare);
  CDynamicDLL absolute(dir + "/libztlocalcopy.so");
  // Proves that the copy itself can be loaded, so the refusal of the bare name came from the
  // search.
  EXPECT_TRUE(absolute.Load());
}

TEST(DynamicDllTest, NameChangesOnlyWhileUnloaded) {
  CDynamicDLL dll("libzt-no-such-library.so.0");
  EXPECT_FALSE(dll.Load());
  // A failed load leaves the object unloaded, so it can take another name and try again.
  EXPECT_TRUE(dll.SetLibraryName("libm.so.6"));
  EXPECT_TRUE(dll.Load());
  EXPECT_FALSE(dll.SetLibraryName("libc.so.6"));
  EXPECT_EQ(dll.LibraryName(), "libm.so.6");
}

TEST(DllFunctionTest, BindsOnceAndResolvesOnFirstUse) {
  CountingDLL dll("libm.so.6");
  CDllFunction cosine, missing, unbound;
  EXPECT_FALSE(unbound.Resolve());
  EXPECT_FALSE(cosine.Bind(nullptr, "cos"));
  EXPECT_FALSE(cosine.Bind(&dll, ""));
  // The two refused calls before left the function unbound, so this one still succeeds; the next
  // is refused and "cos" stays.
  EXPECT_TRUE(cosine.Bind(&dll, "cos"));
  EXPECT_FALSE(cosine.Bind(&dll, "sin"));
  EXPECT_EQ(cosine.Name(), "cos");
  auto fn = cosine.As<double (*)(double)>();
  ASSERT_NE(fn, nullptr);
  EXPECT_DOUBLE_EQ(fn(0.0), 1.0);

  ASSERT_TRUE(missing.Bind(&dll, "zt_no_such_function"));
  EXPECT_FALSE(missing.Resolve());
  EXPECT_EQ(missing.As<void (*)()>(), nullptr);
  // Resolve and As each look the name up again, as a failed lookup is not remembered.
  EXPECT_EQ(dll.procMissing, 2);
}

}  // namespace
}  // namespace ctlcommon
