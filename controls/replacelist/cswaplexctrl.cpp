// Zandrel Tessaly - GPL-3.0-or-later
// The list half of the control: opening, saving, adding, removing and
// enumerating entries.
#include "controls/replacelist/cswaplexctrl.h"

#include <unistd.h>  // unlink

#include <algorithm>
#include <cerrno>
#include <new>

#include "controls/replacelist/fileio.h"
#include "controls/replacelist/punctuation.h"
#include "controls/replacelist/swaplexstate.h"
#include "controls/replacelist/tokenreader.h"
#include "platform/core/text.h"

namespace swaplex {
namespace {

// Nothing is thrown across the control's boundary.
template <typename F>
HResult Boundary(F&& body) noexcept {
  // Allocation failure needs its own handler ahead of the catch-all, which would report it as
  // kUnexpected.
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (...) {
    // The control's boundary: the failure becomes its error code.
    return kUnexpected;
  }
}

// Counted in characters: Add looks up a replacement of 127, but skips the test for one of 128.
constexpr std::size_t kReplacementTestLimit = 128;

}  // namespace

// The case flag leads the key, so one word can be held twice: "Tom" becomes "Ntom" without case
// sensitivity and "YTom" with it. NextReplItem and the list file reader rely on that first
// character.
std::u32string EntryKey(std::u32string_view strToFind, bool caseSensitive) {
  std::u32string key;
  key.reserve(strToFind.size() + 1);
  key.push_back(caseSensitive ? U'Y' : U'N');
  if (caseSensitive) {
    key.append(strToFind);
  } else {
    for (char32_t c : strToFind) key.push_back(zt::text::ToLower(c));
  }
  return key;
}

// Counts how many entries share each replacement. The counts describe one list only, so Load calls
// this again after it has swapped the list.
void CSwaplexCtrl::Impl::BuildReplacementIndex() {
  replacementIndex.clear();
  replacementIndex.rehash(BucketCount(static_cast<int64_t>(list.entries.size())));
  for (const auto& entry : list.entries) ++replacementIndex[entry.second];
}

void CSwaplexCtrl::Impl::IndexReplacement(const std::u32string& replacement, int32_t delta) {
  if (!fastAdd) return;
  if (delta > 0) {
    replacementIndex[replacement] += delta;
    return;
  }
  // A replacement is erased when its count reaches zero, because Add asks only whether it is
  // present. With two entries replaced by "x", the first removal leaves 1 and the second erases
  // it.
  auto it = replacementIndex.find(replacement);
  if (it != replacementIndex.end() && (it->second += delta) <= 0) replacementIndex.erase(it);
}

CSwaplexCtrl::CSwaplexCtrl() : impl_(std::make_unique<Impl>()) {
  impl_->list.entries.rehash(BucketCount(0));
}

CSwaplexCtrl::~CSwaplexCtrl() = default;

const std::string& CSwaplexCtrl::FileName() const { return impl_->fileName; }
void CSwaplexCtrl::FileName(std::string fileName) { impl_->fileName = std::move(fileName); }

int32_t CSwaplexCtrl::Count() const {
  return impl_->IsOpen() ? static_cast<int32_t>(impl_->list.entries.size()) : 0;
}

bool CSwaplexCtrl::IsDirty() const { return impl_->dirty; }
bool CSwaplexCtrl::SAPIString() const { return impl_->sapiString; }
void CSwaplexCtrl::SAPIString(bool on) { impl_->sapiString = on; }
bool CSwaplexCtrl::FastAdd() const { return impl_->fastAdd; }

void CSwaplexCtrl::FastAdd(bool on) {
  if (on == impl_->fastAdd) return;
  impl_->fastAdd = on;
  try {
    if (on) {
      impl_->BuildReplacementIndex();
    } else {
      impl_->replacementIndex = {};
    }
  } catch (const std::bad_alloc&) {
    // Without the index Add scans the entries, with the same answers.
    impl_->fastAdd = false;
    impl_->replacementIndex = {};
  }
}

namespace {

// Loads path into the control.  A missing file is an empty list when
// missingIsEmpty is set; any other failure to read it is 101.
HResult Load(CSwaplexCtrl::Impl& s, std::string_view fileName, bool missingIsEmpty,
             int32_t& count) {
  const std::string path(fileName);
  std::string bytes;
  // An empty name counts as a missing file without a look at the disk. The test below then refuses
  // it even for CreateReplList, since an empty FileName means that no list is open.
  const int error = path.empty() ? ENOENT : fileio::ReadRegularFile(path, bytes);
  // Filled aside, so a file that cannot be read leaves the control's list alone.
  ListData list;
  if (error != 0) {
    // Only a file that is not there starts a new list: an existing file
    // that cannot be read must not be replaced by an empty list on Save.
    if (!missingIsEmpty || error != ENOENT || path.empty())
      return ControlError(kCannotOpenForInput);
    list.entries.rehash(BucketCount(0));
  } else {
    std::optional<ListData> parsed = ParseListFile(bytes);
    if (!parsed) {
      s.list = ListData{};
      s.replacementIndex.clear();
      s.fileName.clear();
      s.dirty = false;
      return ControlError(kCannotLoad);
    }
    list = std::move(*parsed);
  }
  s.list = std::move(list);
  s.fileName = path;
  s.dirty = false;
  s.enumeration.clear();
  s.enumNext = 0;
  if (s.fastAdd) s.BuildReplacementIndex();
  count = static_cast<int32_t>(s.list.entries.size());
  return kOk;
}

}  // namespace

HResult CSwaplexCtrl::OpenReplList(std::string_view fileName, int32_t& count) {
  count = 0;
  return Boundary([&] {
    if (impl_->IsOpen()) return ControlError(kAlreadyOpen);
    return Load(*impl_, fileName, false, count);
  });
}

HResult CSwaplexCtrl::CreateReplList(std::string_view fileName, bool deleteExisting,
                                     int32_t& count) {
  count = 0;
  return Boundary([&] {
    // Refused before anything is deleted, so a refused call loses no file.
    if (impl_->IsOpen()) return ControlError(kAlreadyOpen);
    // With the file gone, Load takes the missing-file path and starts an empty list; nothing is on
    // disk under that name until Save.
    if (deleteExisting && !fileName.empty()) ::unlink(std::string(fileName).c_str());
    return Load(*impl_, fileName, true, count);
  });
}

HResult CSwaplexCtrl::Save(int32_t& count) {
  count = 0;
  return Boundary([&] {
    if (!impl_->IsOpen()) return ControlError(kNotOpen);
    const std::string bytes = SerializeListFile(impl_->list);
    switch (fileio::ReplaceFileContents(impl_->fileName, bytes)) {
      case fileio::WriteResult::kCannotCreate:
        return ControlError(kCannotOpenForOutput);
      case fileio::WriteResult::kCannotWrite:
        return ControlError(kCannotSave);
      case fileio::WriteResult::kOk:
        break;
    }
    // Cleared only after a complete write, so a changed list whose save failed still counts as
    // changed.
    impl_->dirty = false;
    count = static_cast<int32_t>(impl_->list.entries.size());
    return kOk;
  });
}

// Resets the list, its index and the enumeration, but leaves SAPIString and FastAdd as set.
// Clearing the file name is what makes the control count as closed.
HResult CSwaplexCtrl::Close(int32_t& result) {
  result = 0;
  return Boundary([&] {
    if (!impl_->IsOpen()) return ControlError(kNotOpen);
    impl_->list = ListData{};
    impl_->list.entries.rehash(BucketCount(0));
    impl_->replacementIndex.clear();
    impl_->enumeration.clear();
    impl_->enumNext = 0;
    impl_->fileName.clear();
    impl_->dirty = false;
    return kOk;
  });
}

// A refused entry is no failure: the call returns kOk and the reason stands in result. With "x"
// replaced by "y" in the list, adding "y" as a find text gives kFindIsReplacement. Read the
// HResult first, because result is already kAdded when no list is open.
HResult CSwaplexCtrl::Add(std::string_view strToFind, std::string_view replacement,
                          bool caseSensitive, int32_t& result) {
  result = kAdded;
  return Boundary([&] {
    Impl& s = *impl_;
    if (!s.IsOpen()) return ControlError(kNotOpen);
    const std::u32string find = zt::text::Decode(strToFind);
    std::u32string repl = zt::text::Decode(replacement);
    if (find == repl) {
      result = kSameAsReplacement;
      return kOk;
    }
    if (repl.size() < kReplacementTestLimit) {
      const UndoubledToken word(repl, s.sapiString);
      if (s.LookupWord(word.Text())) {
        result = kReplacementIsFound;
        return kOk;
      }
    }
    // Both branches compare the find text exactly as given, even for a case-insensitive entry:
    // "Tom" is not taken for the replacement "tom".
    const bool isReplacement =
        s.fastAdd ? s.replacementIndex.count(find) != 0
                  : std::any_of(s.list.entries.begin(), s.list.entries.end(),
                                [&](const auto& entry) { return entry.second == find; });
    if (isReplacement) {
      result = kFindIsReplacement;
      return kOk;
    }
    // The maxima can only grow here and Remove does not lower them, so they may exceed what the
    // present entries need.
    const PunctuationCounts counts = CountPunctuation(find);
    s.list.maxLeadingPunctuation = std::max(s.list.maxLeadingPunctuation, counts.leading);
    s.list.maxTrailingPunctuation = std::max(s.list.maxTrailingPunctuation, counts.trailing);
    s.list.maxCoreLength = std::max(s.list.maxCoreLength, counts.core);

    // When the key exists, try_emplace changes nothing, and repl, passed as an lvalue, is still
    // whole to be moved in below.
    auto [it, inserted] = s.list.entries.try_emplace(EntryKey(find, caseSensitive), repl);
    if (!inserted) {
      // The old replacement must leave the index before it is overwritten. Changing "x" from "y"
      // to "z" lowers the count of "y" here and raises that of "z" below.
      s.IndexReplacement(it->second, -1);
      it->second = std::move(repl);
    }
    s.IndexReplacement(it->second, +1);
    s.dirty = true;
    return kOk;
  });
}

HResult CSwaplexCtrl::Remove(std::string_view strToFind, bool caseSensitive) {
  return Boundary([&] {
    Impl& s = *impl_;
    if (!s.IsOpen()) return ControlError(kNotOpen);
    auto it = s.list.entries.find(EntryKey(zt::text::Decode(strToFind), caseSensitive));
    if (it == s.list.entries.end()) return kOk;
    // Done before the erase, which destroys the replacement text that is passed here.
    s.IndexReplacement(it->second, -1);
    s.list.entries.erase(it);
    s.dirty = true;
    return kOk;
  });
}

HResult CSwaplexCtrl::FirstReplItem(std::optional<ReplItem>& item) {
  item.reset();
  return Boundary([&] {
    Impl& s = *impl_;
    if (!s.IsOpen()) return ControlError(kNotOpen);
    s.enumeration.clear();
    s.enumNext = 0;
    if (s.list.entries.empty()) return kOk;
    // A snapshot of the keys: entries removed meanwhile are skipped, and
    // the map may rehash under Add without disturbing the walk.
    s.enumeration.reserve(s.list.entries.size());
    for (const auto& entry : s.list.entries) s.enumeration.push_back(entry.first);
    // Gives an order that does not depend on hashing. As the flag leads each key, the
    // case-insensitive entries come before the case-sensitive ones.
    std::sort(s.enumeration.begin(), s.enumeration.end());
    return NextReplItem(item);
  });
}

HResult CSwaplexCtrl::NextReplItem(std::optional<ReplItem>& item) {
  item.reset();
  return Boundary([&] {
    Impl& s = *impl_;
    if (!s.IsOpen()) return ControlError(kNotOpen);
    while (s.enumNext < s.enumeration.size()) {
      const std::u32string& key = s.enumeration[s.enumNext++];
      // The replacement is read from the map now, so a change made since FirstReplItem shows,
      // while an entry added since then under a new key does not appear.
      auto it = s.list.entries.find(key);
      if (it == s.list.entries.end()) continue;
      item = ReplItem{zt::text::Encode(std::u32string_view(key).substr(1)),
                      zt::text::Encode(it->second), key[0] == U'Y'};
      return kOk;
    }
    // At the end the snapshot is emptied, so further calls give nothing until FirstReplItem runs
    // again.
    s.enumeration = {};
    s.enumNext = 0;
    return kOk;
  });
}

}  // namespace swaplex
