// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_IMAGEFILTER_H
#define CONTROLS_SCANNER_IMAGEFILTER_H

// Image filters: objects with named properties that take pictures in and
// give one result picture out.  The control turns pages with the rotation
// filter; a host installs a filter of its own with SetImageFilter, and the
// scan thread then hands it the page strip by strip.  A filter may pass
// every output to a next filter, which then gives the result.
//
// Filters have no locks: one is used by one scan thread during a scan.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "controls/scanner/picture.h"

namespace capturon {

// A property value, as the automation values the host may set.
using FilterValue = std::variant<std::monostate, int32_t, double, bool, std::string>;

class CImageFilter {
 public:
  CImageFilter();
  virtual ~CImageFilter();
  CImageFilter(const CImageFilter&) = delete;
  CImageFilter& operator=(const CImageFilter&) = delete;

  // Names match without regard to case.
  void SetProperty(const std::string& name, FilterValue value);
  FilterValue GetProperty(const std::string& name) const;
  // An unset or unconvertible value gives the default; a set one is
  // clamped to [minimum, maximum].
  int32_t GetIntProperty(const std::string& name, int32_t defaultValue, int32_t minimum,
                         int32_t maximum) const;
  std::string GetStringProperty(const std::string& name, const std::string& defaultValue) const;

  // Takes a picture in; the caller keeps its picture.
  virtual void AddPicture(const CPicture& picture) = 0;
  // The first output with the lines of every later output appended, then
  // Reset; null when there is none.  With a next filter: its result.
  virtual std::unique_ptr<CPicture> GetResult();
  // Drops everything taken in and not given out yet.
  virtual void Reset();

  void SetNext(std::shared_ptr<CImageFilter> next) { next_ = std::move(next); }

 protected:
  // Hands an output on: to the next filter, or to the output list.
  void Emit(std::unique_ptr<CPicture> picture);

 private:
  std::map<std::string, FilterValue> properties_;  // by upper-case name
  std::vector<std::unique_ptr<CPicture>> outputs_;
  std::shared_ptr<CImageFilter> next_;
};

// Collects the pictures it takes into one and turns it by "Angle" (0, 90,
// 180 or 270 degrees clockwise) when the result is asked for.
class CRotateFilter : public CImageFilter {
 public:
  void AddPicture(const CPicture& picture) override;
  std::unique_ptr<CPicture> GetResult() override;
  void Reset() override;

 private:
  std::unique_ptr<CPicture> collected_;
};

// Emits a copy of each picture whose lines have the alignment
// "OutputAlignment".
class CAlignFilter : public CImageFilter {
 public:
  void AddPicture(const CPicture& picture) override;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_IMAGEFILTER_H
