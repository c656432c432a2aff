// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "outside/docstore/sealedfile.h"
#include "outside/docstore/sqlitedb.h"
#include "outside/docstore/storeerrors.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/tempnames.h"

namespace zt::docstore::detail {
namespace {

// Decides whether a file is a plain or a sealed document, and creates, writes and copies files for
// the rest of the store. ClassifyPath gathers the head and the size of a file and leaves the
// verdict to ClassifyFile. An atomic write goes through CreateBeside, then Write, then Commit, and
// the target name is only taken over in that last step. Error codes from the platform helpers
// become raised store errors here, with the path in the message.
constexpr char kSqliteMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                   'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// Reads the number with its highest byte first, as the SQLite header stores it: bytes 00 00 01 02
// give 258. The cast to uint8_t keeps bytes above 127 from being sign-extended into the higher
// ones. The caller must make sure that s holds at + 4 bytes.
uint32_t Be32(std::string_view s, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

[[noreturn]] void RaiseErrno(int32_t number, const std::string& what) {
  Raise(number, what + ": " + std::strerror(errno));
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  if (!files::WriteAll(fd, bytes)) RaiseErrno(kErrWrite, "Cannot write \"" + path + "\"");
}

}  // namespace

// The order of the tests picks the error: a wrong signature or application id means a foreign
// file, while a right signature with an incomplete header or too few pages means a damaged
// document.
FileKind ClassifyFile(std::string_view head, uint64_t fileSize, const std::string& path) {
  if (LooksSealed(head)) return FileKind::kSealed;
  // The size is tested first so that memcmp does not read past a short head.
  if (head.size() < 16 || std::memcmp(head.data(), kSqliteMagic, 16) != 0) {
    Raise(kErrNotStoreFile, "\"" + path + "\" is not a document of this program.");
  }
  // The SQLite header is 100 bytes long, and the fields read below reach up to byte 95, so this
  // test also guards those reads.
  if (head.size() < 100) Raise(kErrDamaged, "The document \"" + path + "\" is damaged.");
  // Any other program's SQLite database gets this far too; the application id at offset 68 tells
  // it apart.
  if (Be32(head, 68) != kApplicationId) {
    Raise(kErrNotStoreFile, "\"" + path + "\" is not a document of this program.");
  }
  // The page size is two bytes, high byte first: 0x10 0x00 gives 4096. The largest size, 65536,
  // does not fit in 16 bits, so SQLite stores it as 1.
  uint32_t pageSize = (static_cast<uint8_t>(head[16]) << 8) | static_cast<uint8_t>(head[17]);
  if (pageSize == 1) pageSize = 65536;
  const uint32_t pages = Be32(head, 28);
  // The page count in the header is valid when the change counter matches
  // the version-valid-for number (always so for files this store writes).
  // A save cut off by a crash leaves a journal that restores the file when
  // it is opened, so its size tells nothing until then.
  const bool journal = ::access((path + "-journal").c_str(), F_OK) == 0;
  // The product is taken in 64 bits, as 2,000,000 pages of 4096 bytes already exceed 32 bits. Only
  // a file that is too small is refused: 10 pages of 4096 need 40960 bytes, so one of 36864 raises
  // the error and a longer one passes.
  if (!journal && Be32(head, 24) == Be32(head, 92) &&
      static_cast<uint64_t>(pages) * pageSize > fileSize) {
    Raise(kErrDamaged, "The document \"" + path + "\" is incomplete (cut short).");
  }
  return FileKind::kPlain;
}

FileKind ClassifyPath(const std::string& path) {
  int err = 0;
  const int fd = files::OpenRegular(path, &err);
  if (fd < 0) {
    if (err == EINVAL || err == EISDIR)
      Raise(kErrNotStoreFile, "\"" + path + "\" is not a document of this program.");
    Raise(err == ENOENT ? errnum::kFileNotFound : errnum::kPathFileAccess,
          "Cannot open \"" + path + "\": " + files::ErrorText(err));
  }
  // The database opens a journal beside it: one that is no regular file
  // (a FIFO would block the open for good) makes the document unreadable.
  struct stat journal {};
  // A missing journal makes stat fail, which is the normal case and passes. The descriptor is a
  // plain int, so it has to be closed by hand before raising.
  if (::stat((path + "-journal").c_str(), &journal) == 0 && !S_ISREG(journal.st_mode)) {
    ::close(fd);
    Raise(kErrDamaged, "The document \"" + path + "\" cannot be opened: its journal \"" + path +
                           "-journal\" is not a file.");
  }
  // The size is asked of the open descriptor, not of the path, so it belongs to the same file as
  // the bytes read below even if the path is replaced meanwhile.
  struct stat st {};
  ::fstat(fd, &st);
  char head[100];
  ssize_t n = 0;
  // A read interrupted by a signal is simply repeated; pread names its offset, so it starts at
  // byte 0 again. A file shorter than 100 bytes gives a smaller n, which ClassifyFile judges.
  do {
    n = ::pread(fd, head, sizeof head, 0);
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n < 0) RaiseErrno(errnum::kPathFileAccess, "Cannot read \"" + path + "\"");
  return ClassifyFile(std::string_view(head, static_cast<size_t>(n)),
                      static_cast<uint64_t>(st.st_size), path);
}

std::string ReadWholeFile(const std::string& path) {
  int err = 0;
  auto bytes = files::ReadFile(path, &err);
  if (!bytes) {
    Raise(err == ENOENT ? errnum::kFileNotFound : errnum::kPathFileAccess,
          "Cannot read \"" + path + "\": " + files::ErrorText(err));
  }
  // Without the move the whole content would be copied, since *bytes is not itself a local
  // variable.
  return std::move(*bytes);
}

files::NewFile CreateBeside(const std::string& target) {
  files::NewFile file;
  if (!file.Create(target)) {
    Raise(kErrWrite, "Cannot write in the folder of \"" + target + "\": " +
                         files::ErrorText(file.Error()));
  }
  return file;
}

void Commit(files::NewFile& file) {
  // The name is taken before the commit, so the message does not depend on what file holds after a
  // failure.
  const std::string target = file.Target();
  if (!file.Commit()) {
    Raise(kErrWrite, "Cannot write \"" + target + "\": " + files::ErrorText(file.Error()));
  }
}

void WriteFileAtomically(const std::string& target, std::string_view bytes) {
  files::NewFile file = CreateBeside(target);
  if (!file.Write(bytes)) {
    Raise(kErrWrite, "Cannot write \"" + target + "\": " + files::ErrorText(file.Error()));
  }
  Commit(file);
}

void CopyFileAtomically(const std::string& source, const std::string& target) {
  // A document whose last save was cut off is first restored from its
  // journal, so that the copy is whole.
  if (::access((source + "-journal").c_str(), F_OK) == 0 &&
      ClassifyPath(source) == FileKind::kPlain) {
    Db db = Db::OpenFile(source, false);
    // SQLite puts off reading the file until a statement needs it, and rolls back a leftover
    // journal at that point. This small query forces that, and db is closed at the end of the
    // block, before the copy starts.
    Stmt(db.Handle(), "PRAGMA user_version").Step();
  }
  int err = 0;
  if (!files::CopyFile(source, target, &err)) {
    // CopyFile can fail on either side. If the source is no regular file, the error names the
    // source; otherwise it is reported as a failure to write the target.
    if (!files::IsRegularFile(source)) {
      Raise(err == ENOENT ? errnum::kFileNotFound : errnum::kPathFileAccess,
            "Cannot open \"" + source + "\": " + files::ErrorText(err));
    }
    Raise(kErrWrite, "Cannot write \"" + target + "\": " + files::ErrorText(err));
  }
}

std::string WriteTempFile(std::string_view ext, std::string_view bytes) {
  std::string path;
  int error = 0;
  const int fd = zt::temp::CreateFile("ZND", "." + std::string(ext), {}, &path, 6, &error);
  if (fd < 0) {
    // CreateFile reports through error, but RaiseErrno takes its text from errno, so the code is
    // handed over first.
    errno = error;
    RaiseErrno(kErrWrite, "Cannot make a temporary file");
  }
  // Until the path is returned nobody else knows of the file, so a failed write must close and
  // delete it here before the error goes on.
  try {
    WriteAll(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  ::close(fd);
  return path;
}

bool SameFile(const std::string& a, const std::string& b) { return files::SameFile(a, b); }

}  // namespace zt::docstore::detail
