// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/usagelogrecords.h"

#include <cstdio>
#include <cstdlib>

namespace UserLog::records {
namespace {

// Accepts a date alone or a date with a full time, since FormatDate leaves out the time at
// midnight. A date alone therefore reads as 00:00:00.
bool ParseDate(const std::string& s, std::tm& t) {
  t = std::tm{};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  const int n = std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &se);
  if (n != 3 && n != 6) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 60) return false;
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = se;
  // With -1, mktime works out for itself whether daylight saving time applies.
  t.tm_isdst = -1;
  // mktime may normalise what it is given, so it works on a copy. The result keeps the fields as
  // written and takes over only the two derived ones, which SameDay and the weekday names need.
  std::tm copy = t;
  std::mktime(&copy);  // fills the day of the year and of the week
  t.tm_yday = copy.tm_yday;
  t.tm_wday = copy.tm_wday;
  return true;
}

}  // namespace

bool ParseLine(const std::string& line, std::vector<Field>& fields) {
  fields.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  // Letting i reach n runs the loop once more after a trailing comma; the empty field then fails
  // the number test, and the line counts as damaged.
  while (i <= n) {
    while (i < n && line[i] == ' ') ++i;
    Field f;
    if (i < n && line[i] == '"') {
      // There is no escape for a quote inside a text, so the next one closes it.
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      f.kind = Field::kText;
      f.text = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else if (i < n && line[i] == '#') {
      const std::size_t close = line.find('#', i + 1);
      if (close == std::string::npos) return false;
      f.kind = Field::kDate;
      f.text = line.substr(i + 1, close - i - 1);
      if (!ParseDate(f.text, f.date)) return false;
      i = close + 1;
    } else {
      const std::size_t comma = line.find(',', i);
      f.text = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
      while (!f.text.empty() && f.text.back() == ' ') f.text.pop_back();
      char* end = nullptr;
      f.number = std::strtol(f.text.c_str(), &end, 10);
      // The whole field has to be a number: "12a" leaves end on the "a" and fails.
      if (f.text.empty() || *end != '\0') return false;
      f.kind = Field::kNumber;
      // Stops on the comma, so that the shared check below steps over it for all three kinds of
      // field.
      i = comma == std::string::npos ? n : comma;
    }
    fields.push_back(std::move(f));
    while (i < n && line[i] == ' ') ++i;
    if (i >= n) break;
    if (line[i] != ',') return false;
    ++i;
  }
  return !fields.empty();
}

std::string FormatDate(const std::tm& t) {
  char buf[40];
  if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0) {
    std::snprintf(buf, sizeof buf, "#%04d-%02d-%02d#", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  } else {
    std::snprintf(buf, sizeof buf, "#%04d-%02d-%02d %02d:%02d:%02d#", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  }
  return buf;
}

std::string HeaderLine(int version) {
  return std::to_string(kMagic) + ",\"" + kTitle + "\"," + std::to_string(version) + "\r\n";
}

// Puts the texts in as they are. A double quote inside one would end its field early and make
// ParseLine refuse the record, which is why logged texts go through FieldText first.
std::string EventLine(const std::tm& when, int code, const std::string& text1,
                      const std::string& text2) {
  return FormatDate(when) + "," + std::to_string(code) + ",\"" + text1 + "\",\"" + text2 + "\"\r\n";
}

// A file that cannot be opened and one without a single byte both stay empty with version 0. The
// header line is consumed here, so the first record read is the one below it.
Reader::Reader(const std::string& path) : in_(path, std::ios::binary) {
  if (!in_.is_open()) return;
  std::vector<Field> f;
  std::string line;
  if (!std::getline(in_, line)) return;
  empty_ = false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (ParseLine(line, f) && f.size() >= 3 && f[0].kind == Field::kNumber && f[0].number == kMagic &&
      f[1].kind == Field::kText && f[1].text == kTitle && f[2].kind == Field::kNumber) {
    version_ = static_cast<int>(f[2].number);
  }
}

// A last line without a line end is still returned. The two outputs hold a record only when the
// result is true.
bool Reader::NextFields(std::vector<Field>& fields, std::string& line) {
  while (std::getline(in_, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (ParseLine(line, fields)) return true;
  }
  return false;
}

// Fields beyond the fourth are ignored, and e keeps its former value when the end is reached.
bool Reader::Next(Event& e) {
  std::vector<Field> f;
  std::string line;
  while (NextFields(f, line)) {
    if (f.size() < 4 || f[0].kind != Field::kDate || f[1].kind != Field::kNumber) continue;
    e.when = f[0].date;
    e.code = static_cast<int>(f[1].number);
    e.text1 = f[2].text;
    e.text2 = f[3].text;
    e.line = line;
    return true;
  }
  return false;
}

bool SameDay(const std::tm& a, const std::tm& b) { return a.tm_yday == b.tm_yday; }

}  // namespace UserLog::records
