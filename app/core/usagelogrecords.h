// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_USAGELOGRECORDS_H
#define APP_CORE_USAGELOGRECORDS_H

// Records of the usage log as the sequential write and read statements
// wrote and read them.  Private to the usage log.

#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace UserLog::records {

inline constexpr int kMagic = 29830;
inline constexpr const char* kTitle = "Usage Log";

struct Field {
  enum Kind { kNumber, kText, kDate } kind = kText;
  std::string text;  // the text, or the number or date as written
  std::tm date{};
  long number = 0;
};

// Splits a line at commas outside quotes; false for a damaged line.
bool ParseLine(const std::string& line, std::vector<Field>& fields);

std::string FormatDate(const std::tm& t);
std::string HeaderLine(int version);
std::string EventLine(const std::tm& when, int code, const std::string& text1,
                      const std::string& text2);

// A version 2 event: date, code, text 1, text 2.
struct Event {
  std::tm when{};
  int code = 0;
  std::string text1, text2;
  std::string line;  // as read, without the line end
};

// Opens a log and reads its header; version is 0 for a foreign header.
class Reader {
 public:
  explicit Reader(const std::string& path);
  bool IsOpen() const { return in_.is_open(); }
  bool Empty() const { return empty_; }
  int Version() const { return version_; }
  // The next version 2 event; false at the end.  Damaged lines are skipped.
  bool Next(Event& e);
  // The next raw record (any version); false at the end.
  bool NextFields(std::vector<Field>& fields, std::string& line);

 private:
  std::ifstream in_;
  bool empty_ = true;
  int version_ = 0;
};

bool SameDay(const std::tm& a, const std::tm& b);

}  // namespace UserLog::records

#endif  // APP_CORE_USAGELOGRECORDS_H
