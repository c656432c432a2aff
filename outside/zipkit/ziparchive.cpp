// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/zipkit/ziparchive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace zt::zipkit {
namespace {

namespace fs = std::filesystem;

// Wraps a libzip handle and keeps a budget of bytes that all extractions from one opened archive
// share. Extraction by name below a folder settles the path first and then goes through the plain
// extraction, which checks the declared sizes, copies in pieces and charges the budget. Additions
// and deletions stay pending in the handle until the commit, which also closes it. After that,
// listing gives nothing and a search gives -1, a further commit does nothing, and the other
// operations raise an error.
[[noreturn]] void Fail(const std::string& what) { zt::Raise(zt::errnum::kPathFileAccess, what); }

std::string Slashes(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

}  // namespace

// Judges the name one component at a time, so "a..b.txt" passes as a single part while
// "sub/../../a" fails at its second. Backslashes count as separators, which makes "..\a.txt" fail
// as well.
bool IsSafeItemName(const std::string& name) {
  if (name.empty()) return false;
  const std::string n = Slashes(name);
  if (n[0] == '/') return false;
  if (n.size() >= 2 && n[1] == ':') return false;  // a drive letter
  std::size_t start = 0;
  while (start <= n.size()) {
    const std::size_t end = n.find('/', start);
    const std::string part =
        n.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

struct ZipArchive::Impl {
  zip_t* za = nullptr;
  // Discarding drops pending changes without touching the file. Commit must null the pointer once
  // libzip has released the handle, or it would be released twice.
  ~Impl() {
    if (za) zip_discard(za);
  }
};

ZipArchive::ZipArchive(const std::string& path, Mode mode, uint64_t extractLimit)
    : impl_(std::make_unique<Impl>()), path_(path), extractLeft_(extractLimit) {
  int flags = 0;
  if (mode == Mode::kRead) flags = ZIP_RDONLY;
  if (mode == Mode::kCreate) flags = ZIP_CREATE;
  int err = 0;
  impl_->za = zip_open(path.c_str(), flags, &err);
  if (!impl_->za) {
    zip_error_t ze;
    // A failed open leaves no handle to ask, so the message is made from the bare code, and copied
    // before the error object that owns it is released.
    zip_error_init_with_code(&ze, err);
    const std::string text = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    Fail("The archive " + path + " cannot be opened: " + text);
  }
}

ZipArchive::~ZipArchive() = default;

ZipItem ZipArchive::Stat(int64_t index) const {
  if (!impl_->za) Fail("The archive " + path_ + " is closed");
  zip_stat_t st;
  zip_stat_init(&st);
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || zip_stat_index(impl_->za, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
    Fail("The archive " + path_ + " holds no item number " + std::to_string(index));
  }
  ZipItem item;
  item.index = index;
  // libzip flags which fields it could fill in; the others get an empty name or 0.
  item.name = (st.valid & ZIP_STAT_NAME) ? st.name : "";
  item.isFolder = !item.name.empty() && item.name.back() == '/';
  item.modified = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
  item.length = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
  item.compressedLength = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
  return item;
}

std::vector<ZipItem> ZipArchive::Items() const {
  std::vector<ZipItem> items;
  if (!impl_->za) return items;
  const zip_int64_t n = zip_get_num_entries(impl_->za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    // Deleted entries still count until the commit, so indexes do not shift. An item's place in
    // the returned list can therefore differ from its index field, which is the one to pass on.
    if (zip_stat_index(impl_->za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;  // deleted
    items.push_back(Stat(i));
  }
  return items;
}

int64_t ZipArchive::Find(const std::string& name) const {
  if (!impl_->za) return -1;
  return zip_name_locate(impl_->za, Slashes(name).c_str(), ZIP_FL_ENC_GUESS);
}

void ZipArchive::ExtractTo(int64_t index, const std::string& target) {
  const ZipItem item = Stat(index);
  if (item.isFolder) Fail("The item " + item.name + " of " + path_ + " is a folder");
  if (item.length > extractLeft_) {
    Fail("The item " + item.name + " of " + path_ + " is refused: its " +
         std::to_string(item.length) + " bytes are more than may be extracted from the archive");
  }
  // Dividing avoids the overflow that multiplying the stored size could cause. For 67108864 bytes
  // the quotient is 335544, so an item stored in fewer bytes than that is refused.
  if (item.length > kSmallItem && item.length / kMaxExpansion > item.compressedLength) {
    Fail("The item " + item.name + " of " + path_ + " is refused: its " + std::to_string(item.compressedLength) +
         " stored bytes would expand to " + std::to_string(item.length));
  }
  zip_file_t* zf = zip_fopen_index(impl_->za, static_cast<zip_uint64_t>(index), 0);
  if (!zf)
    Fail("The item " + item.name + " of " + path_ + " cannot be read: " + zip_strerror(impl_->za));
  zt::files::NewFile out;
  if (!out.Create(target, 0644)) {
    zip_fclose(zf);
    Fail("The file " + target + " cannot be written: " + zt::files::ErrorText(out.Error()));
  }
  // Never more than the item declares: its data may inflate far beyond.
  char buf[65536];
  bool ok = true;
  uint64_t written = 0;
  zip_int64_t got;
  bool longer = false;
  while ((got = zip_fread(zf, buf, sizeof buf)) > 0) {
    // Tested before writing, so the piece that would cross the declared length never reaches the
    // file.
    longer = written + static_cast<uint64_t>(got) > item.length;
    if (longer || !out.Write(std::string_view(buf, static_cast<size_t>(got)))) {
      ok = false;
      break;
    }
    written += static_cast<uint64_t>(got);
  }
  // Only a regular end of data counts as too short; a read error also fails, but without the
  // remark about length.
  const bool shorter = ok && got == 0 && written < item.length;
  if (got < 0 || shorter) ok = false;
  zip_fclose(zf);
  // Bytes written by a failed extraction are charged too, so repeated failures cannot get round
  // the limit.
  extractLeft_ -= std::min(written, extractLeft_);
  if (!ok || !out.Commit(false)) {
    Fail("The item " + item.name + " of " + path_ + " cannot be extracted to " + target +
         (longer || shorter ? ": its data does not have the length it declares" : ""));
  }
}

std::string ZipArchive::ExtractInto(int64_t index, const std::string& folder) {
  const ZipItem item = Stat(index);
  const auto target = IsSafeItemName(item.name) ? zt::files::ConfinedPath(folder, item.name)
                                                : std::nullopt;
  if (!target) {
    Fail("The item \"" + item.name + "\" of " + path_ +
         " is refused: its name leads outside the folder " + folder);
  }
  std::error_code ec;
  // An error here is not reported at once; it shows when the target cannot be created in the
  // missing folder.
  fs::create_directories(fs::path(*target).parent_path(), ec);
  ExtractTo(index, *target);
  return *target;
}

void ZipArchive::AddFile(const std::string& source, const std::string& itemName) {
  if (!impl_->za) Fail("The archive " + path_ + " is closed");
  const std::string name = Slashes(itemName);
  if (name.empty()) Fail("An item of " + path_ + " needs a name");
  // libzip reads the contents only at the commit, so the source file must stay in place until
  // then.
  zip_source_t* src = zip_source_file(impl_->za, source.c_str(), 0, -1);
  if (!src) Fail("The file " + source + " cannot be read: " + zip_strerror(impl_->za));
  if (zip_file_add(impl_->za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    // The archive takes over the source only when adding succeeds; after a failure it is still
    // ours to free.
    zip_source_free(src);
    Fail("The file " + source + " cannot be added to " + path_ + ": " + zip_strerror(impl_->za));
  }
}

void ZipArchive::Delete(int64_t index) {
  if (!impl_->za) Fail("The archive " + path_ + " is closed");
  if (index < 0 || zip_delete(impl_->za, static_cast<zip_uint64_t>(index)) != 0) {
    Fail("The item number " + std::to_string(index) + " of " + path_ + " cannot be deleted");
  }
}

void ZipArchive::Commit() {
  if (!impl_->za) return;
  if (zip_close(impl_->za) != 0) {
    // A failed close leaves the handle open, so it must be discarded here, after its message has
    // been copied.
    const std::string text = zip_strerror(impl_->za);
    zip_discard(impl_->za);
    impl_->za = nullptr;
    Fail("The archive " + path_ + " cannot be written: " + text);
  }
  impl_->za = nullptr;
}

}  // namespace zt::zipkit
