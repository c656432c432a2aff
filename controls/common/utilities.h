// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_UTILITIES_H
#define CONTROLS_COMMON_UTILITIES_H

// Small helpers the controls share: fresh temporary file names, the text of
// the last system error, and a sorted list of strings.

#include <string>
#include <vector>

namespace ctlcommon {

// Reserves a fresh name "ZNDxxxx.<extension>" (".tmp" without one; xxxx
// four lower-case hex digits) in folder, or in the program's private temp
// folder when folder is empty: zt::temp::NewFile with the controls' name.
// Answers the full path, or "" when no name could be reserved.
std::string MakeUniqueTempFileName(const std::string& folder = std::string(),
                                   const std::string& extension = std::string());

// The system's text for the calling thread's last error (errno).
std::string GetLastErrorText();

// Strings kept in byte order and found by halving.
class CSortedStringArray {
 public:
  explicit CSortedStringArray(bool allowDuplicates = false) : allowDuplicates_(allowDuplicates) {}
  virtual ~CSortedStringArray() = default;

  // Kept sorted: inserts the string and answers its position; an equal
  // string already there (no duplicates) answers the position after it and
  // adds nothing.  Otherwise appends at the end.
  int Add(const std::string& s);
  // The index of the string (the first of equal ones with duplicates), or
  // -1; insertAt gets where it would go.
  int Find(const std::string& s, int* insertAt = nullptr) const;

  int GetSize() const { return static_cast<int>(strings_.size()); }
  const std::string& GetAt(int i) const { return strings_.at(static_cast<std::size_t>(i)); }
  void SetKeepSorted(bool keep) { keepSorted_ = keep; }
  bool IsSorted() const { return sorted_; }

 protected:
  // Ordinal byte order.
  virtual int Compare(const std::string& a, const std::string& b) const;

 private:
  bool allowDuplicates_;
  std::vector<std::string> strings_;
  bool keepSorted_ = true;
  bool sorted_ = true;
};

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_UTILITIES_H
