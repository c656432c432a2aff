// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace zt::registry {
namespace {

// Checks the registry through RegistryControl, against real SQLite files in a temporary tree:
// lookup by folded name, typed values, batches, enumeration, subtree deletion, access from several
// connections and processes, and the opening of old, read-only and damaged databases. The fixture
// collects reported messages in reports, so a test can tell a silent open from one that found
// damage. Many tests write through one RegistryControl, let it go out of scope and read through a
// new one, so that the result comes from the database and not from memory. Some change the file
// behind the registry's back, with raw SQLite calls or by overwriting bytes.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
  }
  // The reporter captures this, so it has to be dropped before the fixture is destroyed; a later
  // report would otherwise write into a dead vector.
  void TearDown() override { SetReporter(nullptr); }
  zt::testing::ScopedRoots roots;
  std::vector<std::string> reports;
};

TEST_F(RegistryTest, KeysAndValuesIgnoreCaseAndKeepTheirText) {
  RegistryControl reg;
  auto key = reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Zandrel Tessaly\\User");
  key.SetValue("DebugMessagesOn", "True");
  key.SetValue("Path", "C:\\x=y;z§°ÄΩ");
  // Differs from the created path in case and by a trailing backslash, and must still reach the
  // same key.
  auto again = reg.OpenKey(reg.MachineRoot(), "software\\zndl\\ZANDREL TESSALY\\user\\");
  EXPECT_EQ(again.Value("debugmessageson"), "True");
  EXPECT_EQ(again.Value("PATH"), "C:\\x=y;z§°ÄΩ");
  // Value gives an empty string for a missing name, so it can't tell missing from empty; HasValue,
  // Typed and ReadValue can.
  EXPECT_EQ(again.Value("Missing"), "");
  // Parents exist once a child was created.
  EXPECT_TRUE(reg.KeyExists(reg.MachineRoot(), "Software\\ZNDL"));
  // The two roots are apart.
  EXPECT_FALSE(reg.KeyExists(reg.CurrentUserRoot(), "SOFTWARE\\ZNDL"));
}

TEST_F(RegistryTest, OpenKeyNeverCreates) {
  RegistryControl reg;
  EXPECT_THROW(reg.OpenKey(reg.MachineRoot(), "SOFTWARE\\Nope"), Error);
  // The failed open must not have left the key behind as a side effect.
  EXPECT_FALSE(reg.KeyExists(reg.MachineRoot(), "SOFTWARE\\Nope"));
}

TEST_F(RegistryTest, UnnamedValueIntValueAndDelete) {
  RegistryControl reg;
  auto k = reg.CreateKey(reg.CurrentUserRoot(), "Software\\ZNDL\\tempfile");
  // The empty name is an ordinary value name here: it is the key's unnamed value.
  k.SetValue("", "/home/Ann/Read Me.znd");
  EXPECT_EQ(reg.OpenKey(reg.CurrentUserRoot(), "Software\\ZNDL\\tempfile").Value(""),
            "/home/Ann/Read Me.znd");
  k.SetValue("UseWord", "0");
  EXPECT_EQ(k.intValue("usEWord"), 0);
  // Unlike Value, intValue has no fallback for a missing name. It throws, so a stored 0 can't be
  // confused with an absent value.
  EXPECT_THROW(k.intValue("Absent"), Error);
  k.DeleteValue("UseWord");
  EXPECT_FALSE(k.HasValue("UseWord"));
}

TEST_F(RegistryTest, ValuesSurviveReopening) {
  {
    // The inner scope destroys this control before the next one opens, so the value read below has
    // to come from the file.
    RegistryControl reg;
    reg.CreateKey(reg.MachineRoot(), "A\\B").SetValue("v", "1");
  }
  RegistryControl reg;
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "a\\b").Value("V"), "1");
}

TEST_F(RegistryTest, ReadOnlyMachineRootReadsButRefusesWrites) {
  // Permission bits don't hold root back, so the modes set below would refuse nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  const std::string dir = roots.Base() + "/machine";
  {
    // The database has to be made while the folder is still writable. The folder loses its write
    // bit as well as the file, and gets it back at the end.
    RegistryControl reg;
    reg.CreateKey(reg.MachineRoot(), "K").SetValue("v", "kept");
  }
  ::chmod((dir + "/registry.db").c_str(), 0444);
  ::chmod(dir.c_str(), 0555);
  RegistryControl reg;
  EXPECT_FALSE(reg.CanWrite(reg.MachineRoot()));
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "K").Value("v"), "kept");
  EXPECT_THROW(reg.CreateKey(reg.MachineRoot(), "K2"), Error);
  ::chmod(dir.c_str(), 0755);
}

TEST_F(RegistryTest, ABatchOfValuesIsStoredWholeOrNotAtAll) {
  const std::string db = roots.Base() + "/batch.db";
  RegistryControl reg(db, roots.Base() + "/u.db");
  reg.SetValues(reg.MachineRoot(), {{"A\\B", "one", "1"}, {"C", "two", "2"}});
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "a\\b").Value("One"), "1");
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "c").Value("two"), "2");
  // A write that fails part-way (here a trigger of another program) leaves
  // the earlier writes of the batch unstored.
  sqlite3* raw = nullptr;
  // A second, raw connection adds the trigger while reg stays open. The trigger becomes part of
  // the database schema, so it also fires for inserts made by reg.
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TRIGGER poison BEFORE INSERT ON vals WHEN NEW.fold = 'poison' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  // The first write is accepted and the second hits the trigger. RAISE(ABORT) undoes just the
  // failing statement, so the old "1" comes back only if the whole transaction is rolled back. Key
  // D must vanish the same way.
  EXPECT_THROW(reg.SetValues(reg.MachineRoot(), {{"A\\B", "one", "changed"}, {"D", "poison", "x"}}),
               Error);
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "A\\B").Value("one"), "1");
  EXPECT_FALSE(reg.KeyExists(reg.MachineRoot(), "D"));
}

TEST_F(RegistryTest, MissingUnwritableRootReadsAsEmpty) {
  // Folders can't be created under /proc, even by root, so this path fails for any user and the
  // test needs no skip.
  RegistryControl reg("/proc/zt-no-such-dir/registry.db", roots.Base() + "/u.db");
  EXPECT_FALSE(reg.CanWrite(reg.MachineRoot()));
  EXPECT_FALSE(reg.KeyExists(reg.MachineRoot(), "SOFTWARE"));
  // Written as try and catch because the error number is checked too, which EXPECT_THROW can't do.
  // FAIL is reached when nothing was thrown.
  try {
    reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errnum::kPermissionDenied);
  }
}

TEST_F(RegistryTest, DamagedDatabaseIsLoggedAndReplaced) {
  const std::string db = roots.Base() + "/damaged.db";
  // One page of a repeated byte lacks the SQLite file header, so SQLite can't take it for a
  // database.
  zt::testing::WriteFile(db, std::string(4096, '\x5A'));
  RegistryControl reg(db, roots.Base() + "/u.db");
  EXPECT_TRUE(reg.CanWrite(reg.MachineRoot()));
  reg.CreateKey(reg.MachineRoot(), "K").SetValue("v", "new");
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "K").Value("v"), "new");
  // Exactly one report, although the registry was used several times: the replacement happens once
  // and later calls work on the new file.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("damaged settings database"), std::string::npos);
  bool keptAside = false;
  for (auto& e : std::filesystem::directory_iterator(roots.Base())) {
    // rfind with position 0 is a prefix test; the end of the name is left open. The |= keeps a
    // match found earlier while the loop goes on over other files.
    keptAside |= e.path().filename().string().rfind("damaged.db.damaged-", 0) == 0;
  }
  EXPECT_TRUE(keptAside);
}

TEST_F(RegistryTest, EmptyDatabaseFileIsAnEmptyRegistry) {
  const std::string db = roots.Base() + "/empty.db";
  // SQLite accepts a file of zero bytes as a database without tables, which makes this a different
  // case from a damaged one.
  zt::testing::WriteFile(db, "");
  RegistryControl reg(db, roots.Base() + "/u.db");
  EXPECT_FALSE(reg.KeyExists(reg.MachineRoot(), "SOFTWARE"));
  reg.CreateKey(reg.MachineRoot(), "SOFTWARE").SetValue("a", "b");
  EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "software").Value("A"), "b");
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  const std::string db = roots.Base() + "/shared.db";
  constexpr int kPerProcess = 150;
  pid_t kids[2];
  for (int p = 0; p < 2; ++p) {
    kids[p] = ::fork();
    ASSERT_GE(kids[p], 0);
    // The child opens its own control after the fork, since an SQLite connection must not be
    // carried across one. It catches everything and leaves through _exit, so that neither an
    // exception nor the fixture's destructors run on into the parent's test code; the exit code
    // carries the result.
    if (kids[p] == 0) {
      int failures = 0;
      // The second database differs for each process, so the two compete for the shared machine
      // root alone.
      RegistryControl reg(db, roots.Base() + "/u" + std::to_string(p) + ".db");
      for (int i = 0; i < kPerProcess; ++i) {
        try {
          reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Race")
              .SetValue("p" + std::to_string(p) + "_" + std::to_string(i), std::to_string(i));
        } catch (...) {
          ++failures;
        }
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t k : kids) {
    int status = 0;
    ::waitpid(k, &status, 0);
    // A child killed by a signal fails WIFEXITED, so a crash counts as a failure as well as a
    // non-zero exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegistryControl reg(db, roots.Base() + "/u.db");
  auto key = reg.OpenKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Race");
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kPerProcess; ++i) {
      // Both children have ended by now, and all 2 * 150 = 300 values must be there, each with its
      // own number.
      EXPECT_EQ(key.Value("p" + std::to_string(p) + "_" + std::to_string(i)), std::to_string(i));
    }
  }
}

TEST_F(RegistryTest, ReadsSeeWhatAnotherConnectionWrote) {
  const std::string db = roots.Base() + "/two.db";
  RegistryControl a(db, roots.Base() + "/ua.db");
  RegistryControl b(db, roots.Base() + "/ub.db");
  auto ka = a.CreateKey(a.MachineRoot(), "K");
  ka.SetValue("v", "1");
  EXPECT_EQ(a.ReadValue(a.MachineRoot(), "K", "v"), "1");
  // Reads the missing value before b creates it. Cache entries are optionals, so an absence can be
  // remembered too, and a stale one would show up in the first round below.
  EXPECT_EQ(a.ReadValue(a.MachineRoot(), "K", "w"), std::nullopt);
  for (int i = 0; i < 20; ++i) {
    b.CreateKey(b.MachineRoot(), "K").SetValue("v", std::to_string(i));
    b.CreateKey(b.MachineRoot(), "K").SetValue("w", "x" + std::to_string(i));
    // a has read both values before, so each round fails if it answers from memory without
    // noticing the commits of b. The changed case must lead to the same value.
    EXPECT_EQ(a.ReadValue(a.MachineRoot(), "k", "V"), std::to_string(i));
    EXPECT_EQ(a.ReadValue(a.MachineRoot(), "k", "W"), "x" + std::to_string(i));
  }
}


// A database as this program wrote it before values had types.
void WriteOldDatabase(const std::string& path) {
  // An ASSERT that fails here returns from this helper but doesn't stop the calling test.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE keys(fold TEXT PRIMARY KEY, path TEXT NOT NULL);"
                         "CREATE TABLE vals(key TEXT NOT NULL, fold TEXT NOT NULL,"
                         " name TEXT NOT NULL, data TEXT NOT NULL, PRIMARY KEY(key, fold))"
                         " WITHOUT ROWID;"
                         "INSERT INTO keys VALUES('software','SOFTWARE'),"
                         " ('software\\zndl','SOFTWARE\\ZNDL');"
                         "INSERT INTO vals VALUES('software\\zndl','usage','Usage','42'),"
                         " ('software\\zndl','','','default text');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(RegistryTest, TypedValuesKeepTheirTypeAndReadAsText) {
  struct Case {
    const char* name;
    TypedValue value;
    const char* text;  // what Value reads
  };
  // The length is given because the bytes begin with a NUL, at which a plain literal would end as
  // an empty string. 0xff can't occur in UTF-8, so the data must be kept as raw bytes.
  const std::string bytes("\0\xff\x80z", 4);
  const std::vector<Case> cases = {
      {"Sz", {ValueType::kString, "C:\\x"}, "C:\\x"},
      {"Expand", {ValueType::kExpandString, "%HOME%\\lists"}, "%HOME%\\lists"},
      {"Zero", TypedValue::Dword(0), "0"},
      {"Max", TypedValue::Dword(4294967295u), "4294967295"},
      {"Bytes", {ValueType::kBinary, bytes}, ""},
      {"EmptyBytes", {ValueType::kBinary, ""}, ""},
  };
  {
    RegistryControl reg;
    auto key = reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Typed");
    for (const Case& c : cases) key.SetTyped(c.name, c.value);
  }
  RegistryControl reg;
  auto key = reg.OpenKey(reg.MachineRoot(), "software\\zndl\\typed");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = key.Typed(c.name);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type, c.value.type);
    EXPECT_EQ(v->data, c.value.data);
    // The text of binary values isn't compared, so the empty text in those two cases is a mere
    // filler.
    if (c.value.type != ValueType::kBinary) {
      EXPECT_EQ(key.Value(c.name), c.text);
    }
    EXPECT_EQ(key.DwordValue(c.name).has_value(), c.value.type == ValueType::kDword);
  }
  EXPECT_EQ(key.DwordValue("Max"), 4294967295u);
  // 4294967295 has all 32 bits set, which read as a signed int is -1.
  EXPECT_EQ(key.intValue("Max"), -1);
  EXPECT_THROW(key.intValue("Bytes"), Error);
  EXPECT_FALSE(key.Typed("Missing"));
  // A string written over a number is a string.
  key.SetValue("Zero", "0");
  // The text "0" is the same as before, so the type is the one thing that shows the overwrite.
  EXPECT_EQ(key.Typed("Zero")->type, ValueType::kString);
  EXPECT_FALSE(key.DwordValue("Zero"));
  key.SetDword("Zero", 7);
  EXPECT_EQ(key.DwordValue("ZERO"), 7u);
}

TEST_F(RegistryTest, AMalformedNumberIsRefusedAndChangesNothing) {
  RegistryControl reg;
  auto key = reg.CreateKey(reg.MachineRoot(), "K");
  key.SetDword("n", 5);
  // Covers empty, signed, trailing and leading junk, and overflow. 4294967296 is one above the
  // largest 32-bit number and would wrap to 0; 99999999999 would wrap to 1215752191.
  for (const char* bad : {"", "-1", "4294967296", "12a", " 1", "99999999999"}) {
    try {
      key.SetTyped("n", TypedValue{ValueType::kDword, bad});
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), errnum::kInvalidCall) << bad;
    }
  }
  EXPECT_EQ(key.DwordValue("n"), 5u);
}

TEST_F(RegistryTest, EnumeratesValueAndDirectSubkeyNamesInFoldedOrder) {
  RegistryControl reg;
  const Root root = reg.CurrentUserRoot();
  // Top2 and Top] share the prefix of Top without being below it, and ] is the character right
  // after the backslash in ASCII, just past the range of Top's subkeys. Deep is a grandchild and
  // must not be listed. The _ and % are wildcards in an SQL LIKE.
  for (const char* path : {"Top\\beta", "Top\\Alpha\\Deep", "Top\\Gamma_%", "Top2\\x",
                           "Top]\\y", "Other"}) {
    reg.CreateKey(root, path);
  }
  auto top = reg.OpenKey(root, "TOP");
  top.SetValue("b", "2");
  top.SetDword("A", 1);
  top.SetValue("", "unnamed");

  std::vector<std::string> values;
  // The loop ends at an empty optional, not at an empty string, so the unnamed value at index 0
  // doesn't stop it.
  for (std::size_t i = 0; auto n = top.ValueName(i); ++i) values.push_back(*n);
  EXPECT_EQ(values, (std::vector<std::string>{"", "A", "b"}));
  // All of them at once: the same order, with their types.
  const auto all = top.TypedValues();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].first, "");
  EXPECT_EQ(all[0].second.data, "unnamed");
  EXPECT_EQ(all[1].first, "A");
  EXPECT_EQ(all[1].second.Number(), 1u);
  EXPECT_EQ(all[2].first, "b");
  EXPECT_EQ(all[2].second.type, ValueType::kString);
  EXPECT_TRUE(reg.OpenKey(root, "Other").TypedValues().empty());

  std::vector<std::string> keys;
  for (std::size_t i = 0; auto n = top.SubKeyName(i); ++i) keys.push_back(*n);
  // Order follows the folded names; sorted as written, Gamma_% would come before beta, since
  // capitals precede small letters in ASCII.
  EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "Gamma_%"}));
  EXPECT_EQ(top.SubKeyCount(), 3u);
  EXPECT_FALSE(top.SubKeyName(3));

  auto rootKey = reg.OpenKey(root, "");
  EXPECT_EQ(rootKey.SubKeyCount(), 4u);  // Other, Top, Top2, Top]
  EXPECT_EQ(rootKey.SubKeyName(0), "Other");
  auto deep = reg.OpenKey(root, "top\\alpha\\deep");
  EXPECT_EQ(deep.SubKeyCount(), 0u);
  EXPECT_FALSE(deep.ValueName(0));
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubtreeAndNothingBeside) {
  RegistryControl reg;
  const Root root = reg.MachineRoot();
  reg.CreateKey(root, "Dev\\A\\B").SetValue("v", "1");
  reg.CreateKey(root, "Dev").SetValue("w", "2");
  // Neighbours that a deletion by bare prefix, or by a range one character too wide, would take
  // along with Dev.
  for (const char* beside : {"Devices", "Dev x", "Dev]", "Dev]x"}) {
    reg.CreateKey(root, beside).SetValue("kept", beside);
  }
  EXPECT_EQ(reg.ReadValue(root, "Dev\\A\\B", "v"), "1");  // now in the read cache
  EXPECT_TRUE(reg.DeleteKey(root, "dev"));
  EXPECT_FALSE(reg.KeyExists(root, "Dev"));
  EXPECT_FALSE(reg.KeyExists(root, "Dev\\A\\B"));
  EXPECT_EQ(reg.ReadValue(root, "Dev\\A\\B", "v"), std::nullopt);
  // Made again, the key holds nothing of the old one.
  EXPECT_EQ(reg.CreateKey(root, "Dev").SubKeyCount(), 0u);
  EXPECT_EQ(reg.ReadValue(root, "Dev", "w"), std::nullopt);
  for (const char* beside : {"Devices", "Dev x", "Dev]", "Dev]x"}) {
    EXPECT_EQ(reg.ReadValue(root, beside, "kept"), beside);
  }
  EXPECT_FALSE(reg.DeleteKey(root, "Nope"));
  // A lone backslash leaves no key name, so it stands for the root itself, which can't be deleted.
  // A missing key merely returns false.
  EXPECT_THROW(reg.DeleteKey(root, "\\"), Error);
  EXPECT_TRUE(reg.KeyExists(root, "Devices"));
}

TEST_F(RegistryTest, OldDatabaseGainsTypesAndKeepsItsValues) {
  const std::string db = roots.Base() + "/old.db";
  WriteOldDatabase(db);
  {
    RegistryControl reg(db, roots.Base() + "/u.db");
    auto key = reg.OpenKey(reg.MachineRoot(), "Software\\ZNDL");
    EXPECT_EQ(key.Value("usage"), "42");
    EXPECT_EQ(key.intValue("Usage"), 42);
    EXPECT_EQ(key.Typed("Usage")->type, ValueType::kString);
    EXPECT_EQ(key.Value(""), "default text");
    key.SetDword("Count", 3);
  }
  RegistryControl reg(db, roots.Base() + "/u.db");
  auto key = reg.OpenKey(reg.MachineRoot(), "Software\\ZNDL");
  EXPECT_EQ(key.DwordValue("Count"), 3u);
  EXPECT_EQ(key.Value("Usage"), "42");
  // Adding the type column is a normal upgrade and must not be reported as damage.
  EXPECT_TRUE(reports.empty());
}

TEST_F(RegistryTest, OldDatabaseThatCannotBeWrittenReadsAsStrings) {
  const std::string dir = roots.Base() + "/machine";
  WriteOldDatabase(dir + "/registry.db");
  zt::testing::WithoutWriteAccess(dir, [&] {
    RegistryControl reg;
    EXPECT_FALSE(reg.CanWrite(reg.MachineRoot()));
    auto key = reg.OpenKey(reg.MachineRoot(), "SOFTWARE\\ZNDL");
    EXPECT_EQ(key.Value("Usage"), "42");
    EXPECT_EQ(key.Typed("Usage")->type, ValueType::kString);
    // Index 0 is the unnamed value, whose empty folded name sorts before usage.
    EXPECT_EQ(key.ValueName(1), "Usage");
    EXPECT_EQ(key.TypedValues().at(1).second.type, ValueType::kString);
    EXPECT_EQ(reg.OpenKey(reg.MachineRoot(), "Software").SubKeyName(0), "ZNDL");
    EXPECT_THROW(key.SetDword("Count", 1), Error);
  });
  // Written again, it is migrated and keeps its values.
  RegistryControl reg;
  auto key = reg.OpenKey(reg.MachineRoot(), "SOFTWARE\\ZNDL");
  // A typed write needs the type column, so this succeeds only once the old table has been
  // migrated.
  key.SetDword("Count", 1);
  EXPECT_EQ(key.Value("Usage"), "42");
}

// Overwrites the index of the key table: the check at open fails, while
// every row can still be read from the tables.
void DamageKeyIndex(const std::string& db) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // SQLite makes this index itself for a text primary key; rootpage is the number of its first
  // page.
  sqlite3_prepare_v2(raw,
                     "SELECT rootpage FROM sqlite_master WHERE name LIKE 'sqlite_autoindex_keys%'",
                     -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  const int page = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(raw);
  std::string bytes = zt::testing::ReadFile(db);
  // Page numbers start at 1, so page 3 would cover bytes 8192 to 12287. The arithmetic expects
  // pages of 4096 bytes, and the check makes sure that the page lies within the file.
  ASSERT_GE(bytes.size(), static_cast<std::size_t>(page) * 4096);
  // Replaces the page with one of equal length, so the other pages keep their offsets and stay
  // readable.
  bytes.replace(static_cast<std::size_t>(page - 1) * 4096, 4096, std::string(4096, '\x7f'));
  zt::testing::WriteFile(db, bytes);
}

TEST_F(RegistryTest, DamagedDatabasesKeepTheTypesOfWhatTheyRecover) {
  const std::string typedDb = roots.Base() + "/typed.db";
  {
    RegistryControl reg(typedDb, roots.Base() + "/u.db");
    auto key = reg.CreateKey(reg.MachineRoot(), "Software\\ZNDL");
    key.SetDword("n", 9);
    key.SetTyped("b", {ValueType::kBinary, std::string("\0\1", 2)});
  }
  const std::string oldDb = roots.Base() + "/old.db";
  WriteOldDatabase(oldDb);
  for (const std::string& db : {typedDb, oldDb}) {
    SCOPED_TRACE(db);
    // Each round expects exactly one report, so those of the round before have to go.
    reports.clear();
    DamageKeyIndex(db);
    RegistryControl reg(db, roots.Base() + "/u.db");
    auto key = reg.OpenKey(reg.MachineRoot(), "Software\\ZNDL");
    if (db == typedDb) {
      EXPECT_EQ(key.DwordValue("n"), 9u);
      const auto bytes = key.Typed("b");
      ASSERT_TRUE(bytes);
      EXPECT_EQ(bytes->type, ValueType::kBinary);
      // The NUL in front shows that recovery copies binary data by its length.
      EXPECT_EQ(bytes->data, std::string("\0\1", 2));
    } else {
      // This database has no type column to recover from, so its values must come back as strings.
      const auto usage = key.Typed("Usage");
      ASSERT_TRUE(usage);
      EXPECT_EQ(usage->type, ValueType::kString);
      EXPECT_EQ(usage->data, "42");
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("damaged settings database"), std::string::npos);
  }
}

TEST(RegistryPath, Normalises) {
  // Outer backslashes are dropped and doubled ones become one, while the case is kept.
  EXPECT_EQ(NormaliseKeyPath("\\SOFTWARE\\\\ZNDL\\"), "SOFTWARE\\ZNDL");
  EXPECT_EQ(NormaliseKeyPath(""), "");
}

}  // namespace
}  // namespace zt::registry
