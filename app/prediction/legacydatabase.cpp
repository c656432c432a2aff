// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/legacydatabase.h"

#include <cstdlib>

#include "platform/core/text.h"
#include "platform/shell/process.h"

namespace WPModule {

namespace {

// Reads the two tables of a legacy database by running mdb-export once for each and picking the
// wanted columns out of its text. Read finds the program, ExportTable captures one table's output,
// ParseExportedTable turns it into rows of strings, and Number makes integers of the
// probabilities. A missing program, failed run or missing column ends the read with false.
bool ExportTable(const std::string& program, const std::string& path, const std::string& table,
                 std::string& output) {
  zt::shell::ProcessOptions options;
  // -Q: texts without quotes; -d: a tab between fields (no word holds one).
  options.args = {program, "-Q", "-d", "\t", path, table};
  options.timeoutMs = 120000;
  options.maxOutputBytes = 256u << 20;
  const zt::shell::ProcessResult result = zt::shell::RunProcess(options);
  if (!result.Succeeded()) return false;
  output = result.output;
  return true;
}

// Trailing text, a negative value or an empty field gives 0: "12" is 12, "12a" and "-3" are 0.
int32_t Number(const std::string& text) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (!end || *end != '\0' || v < 0 || v > INT32_MAX) return 0;
  return static_cast<int32_t>(v);
}

}  // namespace

bool ParseExportedTable(const std::string& output, const std::vector<std::string>& columns,
                        std::vector<std::vector<std::string>>& rows) {
  auto lines = zt::text::Split(output, "\n");
  if (lines.empty()) return false;
  for (auto& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  const auto header = zt::text::Split(lines[0], "\t");
  // Header index of each wanted column: a header word1, word2, probability asked for probability,
  // word1 gives 2, 0.
  std::vector<std::size_t> at;
  for (const auto& name : columns) {
    std::size_t i = 0;
    while (i < header.size() && !zt::text::EqualsNoCase(header[i], name)) ++i;
    if (i == header.size()) return false;
    at.push_back(i);
  }
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    const auto fields = zt::text::Split(lines[n], "\t");
    std::vector<std::string> row;
    // A short row is filled up with empty strings, so Read can index every column it asked for.
    for (std::size_t i : at) row.push_back(i < fields.size() ? fields[i] : std::string());
    rows.push_back(std::move(row));
  }
  return true;
}

bool JetDatabaseReader::Read(const std::string& path, std::vector<Word>& words,
                             std::vector<Pair>& pairs) {
  const std::string program = zt::shell::FindProgram("mdb-export");
  if (program.empty()) return false;
  std::string output;
  std::vector<std::vector<std::string>> rows;
  if (!ExportTable(program, path, "Wordtable", output) ||
      !ParseExportedTable(output, {"word", "probability"}, rows))
    return false;
  for (const auto& r : rows) words.push_back({r[0], Number(r[1])});
  // ParseExportedTable appends, so the two-field word rows must go first; r[2] would lie past
  // their end.
  rows.clear();
  if (!ExportTable(program, path, "Twoword", output) ||
      !ParseExportedTable(output, {"word1", "word2", "probability"}, rows))
    return false;
  for (const auto& r : rows) pairs.push_back({r[0], r[1], Number(r[2])});
  return true;
}

}  // namespace WPModule
