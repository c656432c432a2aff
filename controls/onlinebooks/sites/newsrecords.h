// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_NEWSRECORDS_H
#define CONTROLS_ONLINEBOOKS_SITES_NEWSRECORDS_H

// The records of the maker's news and patch files (".zni"): a patch of a
// product, or a news item.
//
//   <patch href="ftp.maker/pub/patches/r601.zip" product="Reader" version="6.01">
//   <description>Fixes ...</description>
//   <upgrades>6.0</upgrades>
//   </patch>
//   <news href="http://..." product="Reader" date="20030512">
//   <description>Version 6.01 is out.</description>
//   </news>

#include <memory>
#include <string>
#include <vector>

namespace bibliant {

class CInfo {
 public:
  virtual ~CInfo() = default;
  // The record in its file form.
  virtual std::string ToText() const = 0;
  // The columns of a list of records of this kind, and this record's cells.
  virtual std::vector<std::string> ListColumns() const = 0;
  virtual std::vector<std::string> ListRow() const = 0;
};

class CPatchInfo : public CInfo {
 public:
  std::string productName;
  std::string patchVersion;
  std::string description;
  std::string url;
  std::vector<std::string> upgradableVersions;

  std::string ToText() const override;
  std::vector<std::string> ListColumns() const override;
  std::vector<std::string> ListRow() const override;
  std::string UpgradableVersionsText() const;
};

class CNewsInfo : public CInfo {
 public:
  std::string productName;
  std::string date;  // yyyymmdd
  std::string description;
  std::string url;

  std::string ToText() const override;
  std::vector<std::string> ListColumns() const override;
  std::vector<std::string> ListRow() const override;
};

// The records of one file, in file order.
class CInfoArray {
 public:
  virtual ~CInfoArray() = default;
  // Appends a record for every patch or news element at the top level;
  // other elements and records that cannot be read are skipped.
  void Parse(const std::string& text);
  std::vector<std::unique_ptr<CInfo>> records;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_NEWSRECORDS_H
