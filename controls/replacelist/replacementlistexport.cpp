// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/replacementlistexport.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "controls/replacelist/cswaplexctrl.h"
#include "controls/replacelist/fileio.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace swaplex {
namespace {

// Converts between the entries of a replacement list and lines of Windows-1252 text. An export
// walks the open list, turns each entry into a sorted row and hands the finished text to the file
// writer in one piece. An import goes the other way: it reads the whole file, cuts it into lines
// at each CR, splits a line into fields and passes the fields to Add, with FastAdd on meanwhile.
// File errors and failure codes of the control leave as thrown errors.
constexpr std::string_view kLineEnd = "\r\n";

// Form feed is not blank here, though it is white space elsewhere.
bool IsBlank(char b) { return b == ' ' || b == '\t' || b == '\n' || b == '\v' || b == '\r'; }

[[noreturn]] void RaiseFileError(int error, bool writing) {
  // ENOENT has two meanings: a file being written need not exist yet, so there it points at the
  // path, while for a read it is the file itself that is missing.
  if (error == ENOENT && writing) zt::Raise(zt::errnum::kPathNotFound, "Path not found");
  if (error == ENOENT) zt::Raise(zt::errnum::kFileNotFound, "File not found");
  if (error == ENOSPC) zt::Raise(61, "Disk full");
  zt::Raise(zt::errnum::kPathFileAccess, "Path/File access error");
}

// Puts FastAdd back however the import ends.
class FastAddScope {
 public:
  // The old setting is read before the body turns FastAdd on, so a list that already had it on
  // keeps it on afterwards.
  explicit FastAddScope(CSwaplexCtrl& list) : list_(list), was_(list.FastAdd()) {
    list_.FastAdd(true);
  }
  ~FastAddScope() { list_.FastAdd(was_); }
  FastAddScope(const FastAddScope&) = delete;
  FastAddScope& operator=(const FastAddScope&) = delete;

 private:
  CSwaplexCtrl& list_;
  bool was_;
};

}  // namespace

std::string PronunciationExportHeader(std::string_view languageName, std::string_view engineName) {
  return "ZNDL PRON V1; Language: " + std::string(languageName) +
         "; Speech Engine: " + std::string(engineName);
}

std::string CorrectionExportHeader(std::string_view languageName) {
  return "ZNDL CORR V1; Language: " + std::string(languageName);
}

// The fields are views into line, so its bytes must outlive them. "dr Doctor Who N" gives first
// "dr", middle "Doctor Who" and last "N".
ExportLineFields SplitExportLine(std::string_view line) {
  ExportLineFields fields;
  std::size_t begin = 0;
  while (begin < line.size() && IsBlank(line[begin])) ++begin;
  if (begin == line.size()) return fields;
  std::size_t firstEnd = begin;
  while (firstEnd < line.size() && !IsBlank(line[firstEnd])) ++firstEnd;
  fields.first = line.substr(begin, firstEnd - begin);

  std::size_t end = line.size();
  while (end > 0 && IsBlank(line[end - 1])) --end;
  std::size_t lastBegin = end;
  while (lastBegin > 0 && !IsBlank(line[lastBegin - 1])) --lastBegin;
  // A line of one field has no last field of its own.
  if (lastBegin <= begin) return fields;
  fields.last = line.substr(lastBegin, end - lastBegin);
  fields.hasLast = true;

  // With only two fields, as in "dr N", nothing lies between them: middle stays empty while
  // hasLast is still true.
  std::size_t midBegin = firstEnd, midEnd = lastBegin;
  while (midBegin < midEnd && IsBlank(line[midBegin])) ++midBegin;
  while (midEnd > midBegin && IsBlank(line[midEnd - 1])) --midEnd;
  fields.middle = line.substr(midBegin, midEnd - midBegin);
  return fields;
}

std::string FormatReplacementListExport(std::string_view header, std::vector<ReplItem> items) {
  // The editors' rows: "word A replacement" for a case-sensitive entry,
  // "word B replacement" otherwise, sorted without regard to case.
  struct Row {
    // The folded row text. " A " and " B " come right after the find text, which puts the
    // case-sensitive entry of a word first.
    std::string key;
    // Points into items, which must not grow or be reordered while the rows are in use.
    const ReplItem* item;
  };
  std::vector<Row> rows;
  rows.reserve(items.size());
  for (const ReplItem& item : items)
    rows.push_back(
        {zt::text::Fold(item.StrToFind + (item.CaseSensitive ? " A " : " B ") + item.Replacement),
         &item});
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // Rows that differ only in case have equal keys; the unfolded find text then decides, so
    // "NASA" comes before "Nasa".
    if (a.key != b.key) return a.key < b.key;
    return a.item->StrToFind < b.item->StrToFind;
  });

  std::string out = zt::text::ToCp1252(header);
  out.append(kLineEnd);
  for (const Row& row : rows) {
    out += zt::text::ToCp1252(row.item->StrToFind);
    out.push_back(' ');
    out += zt::text::ToCp1252(row.item->Replacement);
    out.push_back(' ');
    out.push_back(row.item->CaseSensitive ? 'Y' : 'N');
    out.append(kLineEnd);
  }
  return out;
}

ImportResult AddReplacementListExport(CSwaplexCtrl& list, std::string_view bytes) {
  ImportResult result;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Only a CR ends a line. A lone LF counts as a blank inside it, so "a b N\nc d Y" is one line
    // with the middle "b N\nc d".
    const std::size_t cr = bytes.find('\r', pos);
    const std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
    const std::string_view line = bytes.substr(pos, end - pos);
    // Without a CR this moves pos past the end of bytes, which ends the loop after the last line.
    pos = end + 1;
    if (cr != std::string_view::npos && pos < bytes.size() && bytes[pos] == '\n') ++pos;

    const ExportLineFields fields = SplitExportLine(line);
    // "ZNDL" marks a header only until an entry line has been taken; after that it is read as an
    // ordinary find text.
    if (fields.first == "ZNDL" && result.linesTaken == 0) continue;
    if (fields.first.empty() || !fields.hasLast || (fields.last != "Y" && fields.last != "N"))
      continue;
    // Counted before Add runs, so a refused entry raises linesTaken but not entriesAdded.
    ++result.linesTaken;
    int32_t added = kAdded;
    RaiseIfFailed(list.Add(zt::text::FromCp1252(fields.first), zt::text::FromCp1252(fields.middle),
                           fields.last == "Y", added));
    if (added == kAdded) ++result.entriesAdded;
  }
  return result;
}

int32_t ExportReplacementList(CSwaplexCtrl& list, std::string_view header,
                              const std::string& path) {
  std::vector<ReplItem> items;
  std::optional<ReplItem> item;
  // All entries are collected before the file is touched, so a failure during the walk leaves the
  // file as it was. An empty item ends the walk.
  RaiseIfFailed(list.FirstReplItem(item));
  while (item) {
    items.push_back(std::move(*item));
    RaiseIfFailed(list.NextReplItem(item));
  }
  // Taken here because items is moved from in the call below.
  const auto count = static_cast<int32_t>(items.size());
  int error = 0;
  if (fileio::ReplaceFileContents(path, FormatReplacementListExport(header, std::move(items)),
                                  &error) != fileio::WriteResult::kOk)
    RaiseFileError(error, true);
  return count;
}

ImportResult ImportReplacementList(CSwaplexCtrl& list, const std::string& path) {
  std::string bytes;
  if (const int error = fileio::ReadRegularFile(path, bytes); error != 0)
    RaiseFileError(error, false);
  // Switched on only after the file has been read, and put back even when Add fails and the import
  // throws.
  FastAddScope fastAdd(list);
  return AddReplacementListExport(list, bytes);
}

}  // namespace swaplex
