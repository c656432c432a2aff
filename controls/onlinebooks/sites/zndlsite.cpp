// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/zndlsite.h"

#include <algorithm>
#include <cstdio>

#include "controls/onlinebooks/textutilities.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace bibliant {

// Reads patch and news records from an FTP folder, turns them into catalogue items, and later
// downloads the file an item points to. A build lists the record files, parses each one and wraps
// its records in items that hold their own copy. A fetch takes the address from that copy, splits
// it into host, folder and file name, and saves the file over a new FTP session. Both thread
// methods set the error code of a step before trying it, so a failing step leaves its own code
// behind, and both check a stop flag between steps.
CZNDLInfo::CZNDLInfo(const BookSitePtr& site, const CPatchInfo& patch)
    : CBookInfo(site), patch_(std::make_unique<CPatchInfo>(patch)) {
  title_ = patch.productName + " " + patch.patchVersion;
  author_ = "Zandrel, Inc.";
  description_ = patch.description;
  language_ = 9;
}

// The record's description serves as title and description alike. Leaving patch_ null is what
// marks the item as news for the other methods.
CZNDLInfo::CZNDLInfo(const BookSitePtr& site, const CNewsInfo& news)
    : CBookInfo(site), news_(std::make_unique<CNewsInfo>(news)) {
  title_ = news.description;
  author_ = "Zandrel, Inc.";
  description_ = news.description;
  language_ = 9;
}

std::string CZNDLInfo::GetType() const { return patch_ ? "Patch" : "News"; }

// One of the two pointers is set, by whichever constructor ran, so a null patch_ means news_ can
// be dereferenced. The reference points into the held record and must not outlive this item.
const std::string& CZNDLInfo::Url() const { return patch_ ? patch_->url : news_->url; }

// Names match in any case. A patch returns before the news branch, where news_ would be null, so
// asking a patch for "date" gives an empty string, just as an unknown name does.
std::string CZNDLInfo::GetExtraProperty(std::string_view name) const {
  const std::string n = LowerAnsi(name);
  if (n == "productname") return patch_ ? patch_->productName : news_->productName;
  if (patch_) {
    if (n == "patchversion") return patch_->patchVersion;
    if (n == "upgradableversions") return patch_->UpgradableVersionsText();
    if (n == "patchid") return AfterLastSlash(patch_->url, true);
    return std::string();
  }
  if (n == "date") return news_->date;
  return std::string();
}

// Looks at item names alone. An item counts with at most one slash in its name: "manifest" and
// "kit/manifest" count, "kit/sub/manifest" does not.
bool CarriesSignedManifest(const std::string& path) {
  try {
    zt::zipkit::ZipArchive zip(path, zt::zipkit::ZipArchive::Mode::kRead,
                               zt::zipkit::kNothingExtracted);
    bool manifest = false, signature = false;
    for (const zt::zipkit::ZipItem& item : zip.Items()) {
      const std::string name = AfterLastSlash(item.name);
      // At the top, or in the one folder the archive was made of.
      if (item.isFolder || std::count(item.name.begin(), item.name.end(), '/') > 1) continue;
      manifest = manifest || name == "manifest";
      signature = signature || name == "manifest.sig";
    }
    return manifest && signature;
  } catch (const zt::Error&) {
    // Not a zip archive at all: no manifest.
    return false;
  }
}

CZNDLSite::CZNDLSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "Zandrel, Inc.") {}

std::string CZNDLSite::Location() const { return Table().makerHome; }

int32_t CZNDLSite::LookForBooksThread() {
  // The setting splits at its first slash: "host/pub/zni" gives the host "host" and the folder
  // "pub/zni". Without a slash the folder is empty and no ChangeDir is made.
  const std::string& setting = Table().newsAndPatches;
  const std::size_t slash = setting.find('/');
  const std::string host = setting.substr(0, slash);
  const std::string dir = slash == std::string::npos ? std::string() : setting.substr(slash + 1);

  // If no session opens, files stays empty, so the loop below never touches the null ftp pointer.
  int32_t result = kCannotCreateFtpSession;
  std::unique_ptr<IFtpSession> ftp = OpenFtp(host, &terminateLookForBooks_);
  std::vector<FtpEntry> files;
  uint32_t total = 0;
  if (ftp && !terminateLookForBooks_) {
    result = kCannotChangeFtpDirectory;
    if ((dir.empty() || ftp->ChangeDir(dir)) && !terminateLookForBooks_) {
      result = kCannotAccessIndex;
      if (std::optional<std::vector<FtpEntry>> listed = ftp->List("*.zni")) files = std::move(*listed);
      for (const FtpEntry& f : files) total += static_cast<uint32_t>(f.size);
    }
  }
  ReportLookForBooksProgress(0, total);
  // Kept outside the loop so that the files share one count, to be set against the total size of
  // them all.
  uint32_t count = 0;
  auto self = shared_from_this();
  for (const FtpEntry& f : files) {
    if (terminateLookForBooks_) break;
    std::string text;
    Progress progress;
    progress.kind = ProgressKind::kLookForBooks;
    progress.flag = &terminateLookForBooks_;
    progress.count = &count;
    progress.size = total;
    const ReadResult r = ReadPageWith(
        [&](TransferSink& sink) { return ftp->Retrieve(f.name, sink, &terminateLookForBooks_); }, text,
        progress);
    // If no file answers, or none was listed, result is still kCannotAccessIndex. One file read to
    // its end turns it to 0, and a later file that does not open leaves it at 0.
    if (!r.answered) continue;  // a file that does not open is skipped
    if (r.error != 0) return r.error;
    result = 0;
    CInfoArray records;
    records.Parse(text);
    for (const std::unique_ptr<CInfo>& rec : records.records) {
      if (const auto* p = dynamic_cast<const CPatchInfo*>(rec.get())) {
        AddBookInfo(std::make_shared<CZNDLInfo>(self, *p));
      } else if (const auto* n = dynamic_cast<const CNewsInfo*>(rec.get())) {
        AddBookInfo(std::make_shared<CZNDLInfo>(self, *n));
      }
    }
  }
  if (terminateLookForBooks_) result = kTerminatedByUser;
  return result;
}

int32_t CZNDLSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CZNDLInfo*>(&book);
  if (!info) return kCannotFindFile;
  std::string location = info->Url();
  const std::size_t scheme = location.find("//");
  if (scheme != std::string::npos) location = location.substr(scheme + 2);
  const std::size_t firstSlash = location.find('/');
  const std::size_t lastSlash = location.rfind('/');
  const std::string host = location.substr(0, firstSlash);
  const std::string dir = firstSlash == std::string::npos || lastSlash == firstSlash
                              ? std::string()
                              : location.substr(firstSlash + 1, lastSlash - firstSlash - 1);
  const std::string name = lastSlash == std::string::npos ? std::string() : location.substr(lastSlash + 1);

  int32_t result = kCannotCreateFtpSession;
  std::unique_ptr<IFtpSession> ftp = OpenFtp(host, &terminateFetch_);
  if (ftp && !terminateFetch_) {
    result = kCannotChangeFtpDirectory;
    if ((dir.empty() || ftp->ChangeDir(dir)) && !terminateFetch_) {
      // The size serves progress reports. If the listing fails or lacks the name it stays 0 and
      // the download is still tried.
      uint32_t size = 0;
      if (std::optional<std::vector<FtpEntry>> listed = ftp->List(name)) {
        for (const FtpEntry& e : *listed) {
          if (e.name == name) size = static_cast<uint32_t>(e.size);
        }
      }
      result = kFtpFileNotFound;
      if (!name.empty() && !terminateFetch_) {
        ReportFetchProgress(0, size);
        uint32_t count = 0;
        Progress progress;
        progress.kind = ProgressKind::kFetch;
        progress.flag = &terminateFetch_;
        progress.count = &count;
        progress.size = size;
        const ReadResult r = SaveWith(
            [&](TransferSink& sink) { return ftp->Retrieve(name, sink, &terminateFetch_); }, name, progress,
            0, SaveOptions());
        if (r.accepted) {
          result = r.error != 0 ? r.error : (r.path.empty() ? kCannotReadInternetFile : 0);
          // The check needs the complete file on disk, so it follows the download. A patch that
          // fails it is deleted before its path can reach files. News items skip the check.
          if (result == 0 && book.GetType() == "Patch" && !CarriesSignedManifest(r.path)) {
            ::remove(r.path.c_str());
            result = kUnsignedPatch;
          }
          if (result == 0) files.push_back(r.path);
        }
      }
    }
  }
  return FetchResult(files, result);
}

}  // namespace bibliant
