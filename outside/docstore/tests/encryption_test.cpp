// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "outside/docstore/cryptoscheme.h"
#include "outside/docstore/document.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/docstore/storeerrors.h"
#include "outside/docstore/tests/docdump.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"
#include "platform/testing/testroots.h"

namespace zt::docstore {
namespace {

using testing::Dump;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// Puts all three names into one string, so a single comparison covers a whole scheme, whether
// against a literal or between a reopened document and the store's own list.
std::string Display(const CryptoScheme& s) {
  return s.Provider() + ", " + s.LongAlgorithmName() + " (" + s.ShortAlgorithmName() + ")";
}

// A test fills answers, opens a file, and reads from attempts how often it was asked for a
// password. Nothing here empties attempts between opens, so a test that opens more than once
// clears it first.
class EncryptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = zt::testing::MakeTempDir("crypt");
    // Answers the request from the list of passwords, one per attempt;
    // past the end it answers nothing.
    store.SetRequestPasswordHandler([this](int16_t attempt, std::string& pw, int16_t& cancel) {
      // Recorded before the lookup, so a request that gets no answer is counted too.
      attempts.push_back(attempt);
      // Attempts count from 1: with two answers, attempt 2 takes answers[1], and attempt 3 leaves
      // pw and cancel untouched.
      if (static_cast<size_t>(attempt) <= answers.size()) {
        pw = answers[static_cast<size_t>(attempt - 1)];
        cancel = 0;
      }
    });
  }

  // Puts a different readable phrase in the document tag, a page tag, the OCR stream and a mark,
  // so that a search of the sealed bytes can tell which of them leaked.
  std::shared_ptr<Document> Content() {
    auto d = store.CreateDocument();
    d->SetTag("Secret document tag;");
    auto p = d->RootSection()->Pages()->Add();
    p->SetTag("PlainWordsOfThePage;");
    p->OCRStream()->Write("recognised words of the page");
    auto m = p->Highlights()->Add();
    m->SetDescription("a private note");
    return d;
  }

  // Writes doc encrypted to path the way the program does: a writer, Copy,
  // SaveFile.
  void WriteEncrypted(Document& doc, const std::string& path, const std::string& pw,
                      int32_t scheme = 1) {
    auto s = store.EncryptionSchemes(scheme);
    s->SetKeyLength(0);  // the program may pass a length off the grid
    // Password and scheme belong to the writer from here on; Copy brings over the content and
    // leaves them alone.
    auto w = store.NewDocumentForWriting(false, true, pw, s);
    w->SetFileName(path);
    w->Copy(doc);
    w->SaveFile();
  }

  // Gives 0 when no Error is thrown, which includes an open that returns null. The message is kept
  // from the last Error, not reset.
  int32_t OpenError(const std::string& path) {
    try {
      store.OpenDocument(path);
    } catch (const Error& e) {
      message = e.Description();
      return e.Number();
    }
    return 0;
  }

  std::string dir, message;
  Pagivane store;
  std::vector<std::string> answers;
  std::vector<int16_t> attempts;
};

TEST_F(EncryptionTest, SchemesNameWhatIsUsed) {
  const auto& all = store.EncryptionSchemes();
  ASSERT_EQ(all.Count(), 2);
  EXPECT_EQ(Display(*all.Item(1)), "OpenSSL, AES-256 GCM, key from scrypt (AES-256-GCM/scrypt)");
  EXPECT_EQ(Display(*all.Item(2)),
            "OpenSSL, AES-256 GCM, key from PBKDF2-HMAC-SHA256 (AES-256-GCM/PBKDF2)");
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(all.Item(i)->MinKeyLength(), 256);
    EXPECT_EQ(all.Item(i)->MaxKeyLength(), 256);
    EXPECT_EQ(all.Item(i)->KeyLengthIncrement(), 0);
  }
  // Schemes are numbered from 1, so 0 and 3 are the nearest numbers outside the two there are.
  for (int32_t bad : {0, 3}) {
    EXPECT_THROW(store.EncryptionSchemes(bad), Error);
  }
}

TEST_F(EncryptionTest, EachSchemeRoundTripsWithTheRightPassword) {
  for (int32_t scheme : {1, 2}) {
    auto d = Content();
    const std::string path = dir + "/s" + std::to_string(scheme) + ".znd";
    WriteEncrypted(*d, path, "Pass word 1", scheme);
    const std::string bytes = ReadFile(path);
    // "SQLite format" begins the header of a plain SQLite database; its absence shows that the
    // database as a whole is sealed, not just the texts in it.
    for (const char* plain : {"Secret document tag", "PlainWordsOfThePage", "recognised words",
                              "private note", "SQLite format"}) {
      EXPECT_EQ(bytes.find(plain), std::string::npos) << plain;
    }
    // In the first round answers is still empty here, so the check passes with no password to be
    // had.
    EXPECT_TRUE(store.CheckStoreFile(path, 1));
    answers = {"Pass word 1"};
    attempts.clear();
    auto back = store.OpenDocument(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(attempts, (std::vector<int16_t>{1}));
    EXPECT_EQ(Dump(*back), Dump(*d));
    ASSERT_NE(back->EncryptionScheme(), nullptr);
    EXPECT_EQ(Display(*back->EncryptionScheme()), Display(*store.EncryptionSchemes(scheme)));
    // WriteEncrypted passed 0, yet the file reports 256, the one length the scheme offers.
    EXPECT_EQ(back->EncryptionScheme()->KeyLength(), 256);
  }
}

TEST_F(EncryptionTest, WrongPasswordsAskAgainThenFailWithoutHint) {
  auto d = Content();
  const std::string path = dir + "/w.znd";
  WriteEncrypted(*d, path, "Pass word 1");
  answers = {"pass word 1", "Pass word 1"};  // case matters
  ASSERT_NE(store.OpenDocument(path), nullptr);
  EXPECT_EQ(attempts, (std::vector<int16_t>{1, 2}));

  // The right password stands fourth and is never reached: the store gives up after three
  // attempts.
  answers = {"x1x", "x2x", "x3x", "Pass word 1"};
  attempts.clear();
  EXPECT_EQ(OpenError(path), kErrWrongPassword);
  EXPECT_EQ(attempts, (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(message, "The password is not correct.");
  // Typed passwords never reach a log.
  EXPECT_EQ(secrets::Redact("pw x2x"), "pw ****");
}

TEST_F(EncryptionTest, CancelOrNoAnswerOpensNothing) {
  auto d = Content();
  const std::string path = dir + "/c.znd";
  WriteEncrypted(*d, path, "Pass word 1");
  answers = {};  // the handler leaves the answer as the store set it
  EXPECT_EQ(store.OpenDocument(path), nullptr);
  // The right password comes together with a cancel here, and the cancel wins.
  store.SetRequestPasswordHandler([](int16_t, std::string& pw, int16_t& cancel) {
    pw = "Pass word 1";
    cancel = -1;
  });
  EXPECT_EQ(store.OpenDocument(path), nullptr);
  store.SetRequestPasswordHandler(nullptr);
  EXPECT_EQ(store.OpenDocument(path), nullptr);
}

TEST_F(EncryptionTest, OpenedDocumentKeepsItsPasswordAndWriterFalseRemovesIt) {
  auto d = Content();
  const std::string path = dir + "/k.znd";
  // Scheme 2 is used so that a later save falling back to scheme 1 would show in the algorithm
  // name.
  WriteEncrypted(*d, path, "Pass word 1", 2);
  answers = {"Pass word 1"};
  auto open = store.OpenDocument(path);
  open->RootSection()->Pages()->Add()->SetTag("added;");
  open->Flush();
  // A flush with nothing new leaves the sealed file as it is: it is
  // written whole, never again for nothing.
  struct stat before {}, after {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  open->Flush();
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // A new file put in place of the old one would have another inode number.
  EXPECT_EQ(after.st_ino, before.st_ino);
  open->SetTempFileName(dir + "/k2.zbk");
  open->SaveFile();
  // Covers both ways of writing, the flush into the bound file and the save to another path.
  for (const std::string& p : {path, dir + "/k2.zbk"}) {
    attempts.clear();
    auto back = store.OpenDocument(p);
    ASSERT_NE(back, nullptr) << p;
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_EQ(back->RootSection()->Pages()->Item(2)->Tag(), "added;");
    EXPECT_EQ(back->EncryptionScheme()->ShortAlgorithmName(), "AES-256-GCM/PBKDF2");
  }
  auto plain = store.NewDocumentForWriting(false, false, "", nullptr);
  plain->SetFileName(dir + "/plain.znd");
  // The source is encrypted, but the writer was made without encryption, so the result opens
  // without a request.
  plain->Copy(*open);
  plain->SaveFile();
  attempts.clear();
  auto back = store.OpenDocument(dir + "/plain.znd");
  EXPECT_TRUE(attempts.empty());
  EXPECT_EQ(back->EncryptionScheme(), nullptr);
  EXPECT_EQ(Dump(*back), Dump(*open));
  EXPECT_THROW(store.NewDocumentForWriting(false, true, "", nullptr), Error);
}

TEST_F(EncryptionTest, ChangedOrCutSealedFilesAreRefused) {
  auto d = Content();
  const std::string path = dir + "/t.znd";
  WriteEncrypted(*d, path, "Pass word 1");
  const std::string good = ReadFile(path);
  struct Case {
    const char* name;
    std::string bytes;
    int32_t error;
    bool asks;
  };
  std::string flipped = good;
  flipped[good.size() / 2] ^= 1;
  std::string salt = good;
  // The salt goes into the key derivation, so even the right password yields another key, which
  // can't be told from a wrong password.
  salt[30] ^= 1;
  std::string cost = good;
  cost[12] = 0x7f;  // an absurd derivation cost
  std::string dearer = good;
  dearer[15] = 20;  // 2^20 rounds of scrypt: more than this store ever writes
  // The last field tells whether a password is requested before the refusal. A bad cost or length
  // is found first, so no key is derived at an absurd cost.
  const Case cases[] = {
      // The right password opens the key, so a changed byte is damage.
      {"content changed", flipped, kErrDamaged, true},
      {"salt changed", salt, kErrWrongPassword, true},
      {"cost out of range", cost, kErrDamaged, false},
      {"cost above what the store writes", dearer, kErrDamaged, false},
      {"cut short", good.substr(0, good.size() - 1), kErrDamaged, false},
      {"header only", good.substr(0, 76), kErrDamaged, false},
  };
  // Three answers are needed because the changed salt makes each attempt fail. With fewer, a
  // request would go unanswered and the open would return null instead of raising
  // kErrWrongPassword.
  answers = {"Pass word 1", "Pass word 1", "Pass word 1"};
  for (const auto& c : cases) {
    const std::string p = dir + "/case.znd";
    WriteFile(p, c.bytes);
    attempts.clear();
    EXPECT_EQ(OpenError(p), c.error) << c.name;
    EXPECT_EQ(!attempts.empty(), c.asks) << c.name;
    // CheckStoreFile is held only to the faults that opening finds without a password.
    if (!c.asks) {
      EXPECT_FALSE(store.CheckStoreFile(p, 1)) << c.name;
    }
  }
}

}  // namespace
}  // namespace zt::docstore
