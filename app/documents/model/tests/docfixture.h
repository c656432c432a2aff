// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_TESTS_DOCFIXTURE_H
#define APP_DOCUMENTS_MODEL_TESTS_DOCFIXTURE_H

// A document model of its own per test: a user folder, a temp folder,
// recorded notices (answered by the test), headless views, and files to
// open: pictures made by the image library, documents made by the store.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/frmopenfilepassword.h"
#include "app/documents/model/getfile.h"
#include "app/documents/model/headlessview.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/frameface/modeactions.h"
#include "app/network/networkface.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "outside/docstore/cryptoscheme.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace doctest {

// Writes a TIFF of pages pages, each width x height, 1 or 24 bits.
inline void WriteTiff(const std::string& path, int pages, int width = 64, int height = 48,
                      int bits = 1) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  for (int p = 0; p < pages; ++p) {
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits == 1 ? 1 : 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, bits == 1 ? 1 : 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, bits == 1 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(t, TIFFTAG_PAGENUMBER, p, pages);
    const int rowBytes = bits == 1 ? (width + 7) / 8 : width * 3;
    std::vector<uint8_t> row(static_cast<std::size_t>(rowBytes));
    for (int y = 0; y < height; ++y) {
      for (int i = 0; i < rowBytes; ++i) row[static_cast<std::size_t>(i)] = uint8_t((y * 7 + i + p) & 0xff);
      TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFWriteDirectory(t);
  }
  TIFFClose(t);
}

inline void WriteBmp(const std::string& path, int width, int height) {
  void* pixels = nullptr;
  ZNDImage::CIplImage* image = ZNDImage::CreateImage(24, width, height, &pixels);
  image->FillRect(0, 0, width / 2, height / 2, 0x00ff00);
  {
    ZNDImage::CDiskFile file(path, ZNDImage::CDiskFile::Mode::Create);
    image->SaveAsBMP(file);
  }
  image->Release();
}

// Writes a PDF of pages pages, 2 by 1 inches, each with a black bar
// whose width tells the page.
inline void WritePdf(const std::string& path, int pages) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (int p = 0; p < pages; ++p) {
    const int page = 3 + 2 * p;
    kids += std::to_string(page) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 72] /Contents " +
                      std::to_string(page + 1) + " 0 R >>");
    const std::string draw = "0 0 0 rg 10 10 " + std::to_string(20 + 10 * p) + " 20 re f";
    objects.push_back("<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw +
                      "\nendstream");
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t at : offsets) {
    std::string n = std::to_string(at);
    pdf += std::string(10 - n.size(), '0') + n + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  zt::testing::WriteFile(path, pdf);
}

inline std::vector<std::string> Matching(const std::string& folder, const char* pattern) {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (fnmatch(pattern, e->d_name, FNM_CASEFOLD) == 0) out.push_back(folder + "/" + e->d_name);
    closedir(d);
  }
  return out;
}

// The documents' services with each answer a function a test may set;
// an unset one gives the document model's own answer where it has one
// (what the document stores, the password prompt, the file dialog, a link
// opened as a file, the message for a book that cannot be read), else the
// null one.  The fixture hands them to its table (the later parts too:
// formats, conversion, server, prediction), and them the table.
struct FakeDocPorts final : NullDocPorts, NetworkModule::FrameNetwork, app::PredictionOff {
  app::Documents* docs = nullptr;
  std::function<bool(int16_t, app::DocContent)> documentHas;
  std::function<std::optional<std::string>(int)> askOpenPassword;
  std::function<std::string(int, const std::string&, int, const std::string&, const std::string&)>
      fileDialog;
  std::function<bool(int16_t, const std::shared_ptr<zt::docstore::Page>&, const std::string&)>
      readAddedPage;
  std::function<bool(int16_t)> isDocInFileQueue;
  int16_t underlyingTextEdited = 0;  // the document whose underlying text is edited; 0 none
  std::function<bool()> isServerLost;
  std::function<bool()> twoPageMode;
  std::function<bool(int16_t, const std::string&, const std::string&)> openDaisyBook;
  std::function<app::ConvertedDocument(const std::string&)> convertToRtf;

  bool DocumentHas(int16_t tag, app::DocContent what) override {
    return documentHas ? documentHas(tag, what) : app::StoredDocumentHas(*docs, tag, what);
  }
  std::optional<std::string> AskOpenPassword(int attempt) override {
    return askOpenPassword ? askOpenPassword(attempt) : fileModule::AskOpenPassword(attempt);
  }
  std::string FileDialog(int mode, const std::string& filter, int index, const std::string& path,
                         const std::string& folder) override {
    return fileDialog ? fileDialog(mode, filter, index, path, folder)
                      : GetFile::FileDialog(*docs, static_cast<int16_t>(mode), filter,
                                            static_cast<int16_t>(index), path, folder);
  }
  bool OpenURL(int16_t, const std::string& link) override {
    return fileModule::OpenFile(*docs, link) != 0;
  }
  bool ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                     const std::string& colourFile) override {
    return readAddedPage ? readAddedPage(tag, page, colourFile)
                         : NullDocPorts::ReadAddedPage(tag, page, colourFile);
  }
  bool IsDocInFileQueue(int16_t tag) override { return isDocInFileQueue && isDocInFileQueue(tag); }
  bool EditingUnderlyingText(int16_t tag) override {
    return underlyingTextEdited != 0 && tag == underlyingTextEdited;
  }
  void HandOn(app::Documents& table) {
    NullDocPorts::HandOn(table);
    table.later.server = this;
    table.later.prediction = this;
  }
  bool IsConnectedToServer() override { return false; }
  bool IsServerLost() const override { return isServerLost && isServerLost(); }
  bool GetNetworkAccountListOption() override { return false; }
  void GetServerRequests() override {}
  void LogOffOfServer(bool) override {}
  // Before a save question: prediction off, the main window back.
  int predictionOff = 0;
  int restoredFrame = 0;
  void TurnOffWordPrediction() override { ++predictionOff; }
  void RestoreIfMinimized() override { ++restoredFrame; }
  bool TwoPageMode() const override { return twoPageMode && twoPageMode(); }
  app::ConvertedDocument ConvertToRtf(app::Documents& table, const std::string& path) override {
    return convertToRtf ? convertToRtf(path) : NullDocPorts::ConvertToRtf(table, path);
  }
  // A text window saved as text: its box written in the target's kind, as
  // the formats write it.
  int16_t SaveAsTextFile(int16_t tag, const std::string& name) override {
    return WriteTextWindowAs(*docs, tag, name);
  }
  // The status texts shown, and the busy pointer as the program keeps it.
  std::vector<std::string> statuses;
  bool hourglass = false;
  void SetStatusText(const std::string& text) override { statuses.push_back(text); }
  bool IsMouseHourglass() override { return hourglass; }
  void ShowHourglass(bool on) override { hourglass = on; }
  // The page each navigator update found current.
  std::vector<int32_t> navigatorPages;
  void UpdateThumbnail(int16_t tag) override {
    navigatorPages.push_back(docs->Doc(tag)->CurrentPage()->PageNumber());
  }
  bool OpenDaisyBook(int16_t tag, const std::string& path, const std::string& caption) override {
    if (openDaisyBook) return openDaisyBook(tag, path, caption);
    zt::ShowNotice("The selected file type is not supported.", zt::mb::kOk | zt::mb::kExclamation);
    return false;
  }
};

class DocTest : public ::testing::Test {
 protected:
  DocTest()
      : dir_(zt::testing::MakeTempDir("docs")),
        user_(dir_ + "/user"),
        temp_(dir_ + "/temp"),
        docs_(services, Mkdirs(user_, temp_), temp_) {
    services.docs = &*docs_;
    services.HandOn(*docs_);
    notices.answer = [this](const zt::Notice& n) {
      if (!answers.empty()) {
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
      }
      return (n.style & 0xf) == zt::mb::kOk ? zt::mb::kAnswerOk : zt::mb::kAnswerYes;
    };
  }

  static const std::string& Mkdirs(const std::string& user, const std::string& temp) {
    ::mkdir(user.c_str(), 0700);
    ::mkdir(temp.c_str(), 0700);
    return user;
  }

  app::Documents& Docs() { return *docs_; }
  app::DocModel& Doc(int16_t tag) { return *Docs().Doc(tag); }
  app::HeadlessDocView& View(int16_t tag) {
    return static_cast<app::HeadlessDocView&>(Doc(tag).View());
  }

  // A document of n pages with pictures, written by the store.
  std::string MakeZnd(const std::string& name, int pages, const std::string& password = {},
                      const std::string& docTag = {}) {
    const std::string tiff = dir_ + "/page.tif";
    WriteTiff(tiff, 1, 64, 48);
    auto& store = Docs().Store();
    auto doc = password.empty() ? store.CreateDocument()
                                : store.NewDocumentForWriting(false, true, password, nullptr);
    for (int i = 1; i <= pages; ++i) {
      auto page = doc->RootSection()->Pages()->Add();
      page->CopyTextPictureToPage(tiff, false);
      page->SetTag("P=" + std::to_string(i));
    }
    if (!docTag.empty()) doc->SetTag(docTag);
    const std::string path = dir_ + "/" + name;
    doc->SetFileName(path);
    doc->SaveFile();
    return path;
  }

  int PageCount(int16_t tag) { return Doc(tag).CurrentSection->Pages()->Count(); }

  std::string dir_, user_, temp_;
  FakeDocPorts services;
  app::ScopedDocuments docs_;
  zt::testing::RecordedNotices notices;
  // The temp folder's ZND files but the empty documents that new picture
  // documents and spare working copies are copied from, which stay while
  // the documents do.
  std::vector<std::string> TempLeftovers() {
    std::vector<std::string> left = Matching(temp_, "ZND*");
    std::erase(left, docs_->emptyDocument);
    std::erase(left, docs_->spareTemplate);
    return left;
  }

  std::vector<int> answers;  // given to the next notices, then Yes / OK
};

}  // namespace doctest

#endif  // APP_DOCUMENTS_MODEL_TESTS_DOCFIXTURE_H
