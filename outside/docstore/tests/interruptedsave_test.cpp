// Zandrel Tessaly - GPL-3.0-or-later
// A save that is killed, or runs out of disk, leaves the previous document
// whole.  A child process saves a large document and is killed at various
// moments; the parent then reopens the file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/docstore/storeerrors.h"
#include "outside/docstore/tests/docdump.h"
#include "platform/core/errors.h"
#include "platform/core/thread.h"
#include "platform/testing/testroots.h"

namespace zt::docstore {
namespace {

// Enough for a save that takes a while; the kill moments are placed
// inside a save measured on this machine.
constexpr int kPages = 8;
constexpr size_t kPictureBytes = 256 * 1024;
const char* const kPassword = "Kill test pw";

std::string Picture(char version, int page) {
  return testing::TinyTiff(0) + std::string(kPictureBytes, static_cast<char>(version + page % 7));
}

// Turns every page and the tag into the given version.
void SetVersion(Document& d, char version, const std::string& dir) {
  d.SetTag(std::string("v=") + version + ";");
  auto pages = d.RootSection()->Pages();
  while (pages->Count() < kPages) pages->Add();
  const std::string tif = dir + "/pic-" + std::to_string(::getpid()) + ".tif";
  for (int i = 1; i <= kPages; ++i) {
    zt::testing::WriteFile(tif, Picture(version, i));
    pages->Item(i)->CopyTextPictureToPage(tif, true);
    pages->Item(i)->SetTag(std::string("v=") + version + ";");
  }
}

// The version the whole file holds, or '?' when it mixes or fails.
char VersionOf(Pagivane& store, const std::string& path) {
  try {
    auto d = store.OpenDocument(path);
    if (!d) return '?';
    const std::string tag = d->Tag();
    if (tag.size() != 4) return '?';
    const char v = tag[2];
    auto pages = d->RootSection()->Pages();
    if (pages->Count() != kPages) return '?';
    for (int i = 1; i <= kPages; ++i) {
      auto p = pages->Item(i);
      const std::string file = p->CopyTextPictureFromPage();
      const bool same = zt::testing::ReadFile(file) == Picture(v, i);
      std::remove(file.c_str());
      if (p->Tag() != tag || !same) return '?';
    }
    return v;
  } catch (const Error&) {
    return '?';
  }
}

class InterruptedSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = zt::testing::MakeTempDir("kill");
    store.SetRequestPasswordHandler([](int16_t, std::string& pw, int16_t& cancel) {
      pw = kPassword;
      cancel = 0;
    });
  }

  // A version-A document at path, encrypted when asked.
  void MakeBase(const std::string& path, bool encrypted) {
    auto d = store.CreateDocument();
    SetVersion(*d, 'A', dir);
    auto w = store.NewDocumentForWriting(false, encrypted, encrypted ? kPassword : "", nullptr);
    w->SetFileName(path);
    w->Copy(*d);
    w->SaveFile();
    ASSERT_EQ(VersionOf(store, path), 'A');
  }

  // Runs save in a child after it turned work into version B, and kills it
  // delayUs after the save began.  Answers the child's exit status, or -1
  // when it was killed.
  int RunChild(const std::string& work, const std::function<void(Document&)>& save,
               int delayUs, rlim_t fileLimit = RLIM_INFINITY, int64_t* tookUs = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return -2;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      int code = 0;
      try {
        auto d = store.OpenDocument(work);
        SetVersion(*d, 'B', dir);
        if (fileLimit != RLIM_INFINITY) {
          ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails as on a full disk
          const rlimit lim{fileLimit, fileLimit};
          ::setrlimit(RLIMIT_FSIZE, &lim);
        }
        (void)!::write(fds[1], "s", 1);
        save(*d);
      } catch (const Error& e) {
        code = e.Number() == kErrWrite ? 10 : 11;
      } catch (...) {
        code = 12;
      }
      ::_exit(code);
    }
    ::close(fds[1]);
    char c = 0;
    (void)!::read(fds[0], &c, 1);
    ::close(fds[0]);
    const auto began = std::chrono::steady_clock::now();
    if (delayUs >= 0) {
      // The other process's save runs in real time.
      zt::SleepFor(delayUs / 1000, zt::RealClock());
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (tookUs)
      *tookUs = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - began)
                    .count();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Moments to kill save at: at once, and through one whole save of work
  // measured first (prepare makes work again before each run), to just
  // past its end.
  std::vector<int> KillMoments(const std::function<void()>& prepare,
                               const std::string& work,
                               const std::function<void(Document&)>& save) {
    prepare();
    int64_t took = 0;
    EXPECT_EQ(RunChild(work, save, -1, RLIM_INFINITY, &took), 0);
    std::vector<int> moments = {0};
    for (int eighths : {1, 2, 4, 6, 8, 9}) moments.push_back(static_cast<int>(took * eighths / 8));
    return moments;
  }

  std::string dir;
  Pagivane store;
};

TEST_F(InterruptedSaveTest, KilledFlushLeavesOldOrNewDocumentWhole) {
  // An unsynced commit is whole after a killed program too: only the
  // machine's crash may cut it.
  for (Document::Commit commit : {Document::Commit::kDurable, Document::Commit::kUnsynced}) {
    for (bool encrypted : {false, true}) {
      const std::string base = dir + "/base.znd";
      MakeBase(base, encrypted);
      const std::string work = dir + "/work.znd";
      const auto flush = [commit](Document& d) { d.Flush(commit); };
      const bool unsynced = commit == Document::Commit::kUnsynced;
      for (int delay : KillMoments([&] { store.CopyFile(base, work); }, work, flush)) {
        store.CopyFile(base, work);
        RunChild(work, flush, delay);
        // A working copy taken now is whole too.
        const std::string copy = dir + "/copy.znd";
        store.CopyFile(work, copy);
        const char c = VersionOf(store, copy);
        EXPECT_TRUE(c == 'A' || c == 'B')
            << "copy, delay " << delay << " encrypted " << encrypted << " unsynced " << unsynced;
        const char v = VersionOf(store, work);
        EXPECT_TRUE(v == 'A' || v == 'B')
            << "delay " << delay << " encrypted " << encrypted << " unsynced " << unsynced;
      }
    }
  }
}

TEST_F(InterruptedSaveTest, KilledSaveFileLeavesTheTargetWhole) {
  const std::string base = dir + "/base.znd";
  MakeBase(base, false);
  const std::string work = dir + "/work.zbk";
  const std::string target = dir + "/target.znd";
  const auto saveFile = [&](Document& d) {
    d.SetFileName(target);
    d.SaveFile();
  };
  const auto prepare = [&] {
    store.CopyFile(base, work);
    store.CopyFile(base, target);
  };
  for (int delay : KillMoments(prepare, work, saveFile)) {
    prepare();
    RunChild(work, saveFile, delay);
    const char v = VersionOf(store, target);
    EXPECT_TRUE(v == 'A' || v == 'B') << "delay " << delay;
    EXPECT_EQ(VersionOf(store, work), 'A') << "delay " << delay;
  }
}

TEST_F(InterruptedSaveTest, FullDiskFailsTheSaveAndKeepsTheDocument) {
  const std::string base = dir + "/base.znd";
  MakeBase(base, false);
  struct Case {
    const char* name;
    std::function<void(Document&)> save;
  };
  const std::string target = dir + "/target.znd";
  const Case cases[] = {
      {"flush", [](Document& d) { d.Flush(); }},
      {"unsynced flush", [](Document& d) { d.Flush(Document::Commit::kUnsynced); }},
      {"save file", [&](Document& d) {
         d.SetFileName(target);
         d.SaveFile();
       }},
  };
  for (const auto& c : cases) {
    const std::string work = dir + "/work.znd";
    store.CopyFile(base, work);
    store.CopyFile(base, target);
    // No file may grow past half the document: the journal of the change
    // and a new copy both need more, as on a disk that is nearly full.
    const rlim_t limit = kPages * kPictureBytes / 2;
    EXPECT_EQ(RunChild(work, c.save, -1, limit), 10) << c.name;
    EXPECT_EQ(VersionOf(store, work), 'A') << c.name;
    EXPECT_EQ(VersionOf(store, target), 'A') << c.name;
  }
}

}  // namespace
}  // namespace zt::docstore
