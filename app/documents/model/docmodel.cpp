// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/docmodel.h"

#include <algorithm>
#include <utility>

#include "app/documents/model/filemodule.h"
#include "outside/docstore/document.h"

namespace app {

// Keeps the state of one open document and tells its observers what changed as a mask of bits.
// Setters store the new value before they call Notify, so an observer that reads the model back
// sees the new state. Notify sends at once or, inside a NoticeBatch, gathers the bits for the next
// picture or the batch's end. ShowPicture relies on the view answering during the notice itself.
// StoreMarks and LoadMarks call the observers directly and are not held by a batch.
DocModel::DocModel(int16_t tag, std::unique_ptr<DocView> view, std::function<int()> untitledNumber)
    : tag_(tag), untitledNumber_(std::move(untitledNumber)), view_(std::move(view)) {
  // The view hears first: the others see the picture it shows.
  AddObserver(view_.get());
}

DocModel::~DocModel() = default;

void DocModel::AddObserver(DocEvents* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void DocModel::RemoveObserver(DocEvents* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Within a batch, kDirty (2) and then kCurrentPage (4) leave 6 in held_, and a following kPicture
// (2048) goes out as 2054 and empties it. A notice with an exclude goes out at once and leaves
// held_ alone, since the excluded observer would otherwise miss the waiting bits.
void DocModel::Notify(uint32_t what, DocEvents* exclude) {
  if (batches_ > 0 && !(what & docchange::kPicture) && !exclude) {
    held_ |= what;
    return;
  }
  if (!exclude) what |= std::exchange(held_, 0u);
  // A copy: an observer may unsubscribe while it is told.
  const std::vector<DocEvents*> observers = observers_;
  for (DocEvents* o : observers)
    if (o != exclude) o->DocumentChanged(*this, what);
}

DocModel::NoticeBatch::NoticeBatch(DocModel& doc) : doc_(doc) { ++doc_.batches_; }

DocModel::NoticeBatch::~NoticeBatch() {
  // Batches nest: the end of the outermost one sends, unless a picture has already carried the
  // held bits.
  if (--doc_.batches_ == 0 && doc_.held_ != 0) doc_.Notify(0);
}

DocModel::ZoomAfterWords::ZoomAfterWords(DocModel& doc) : doc_(doc) { ++doc_.zoomAfterWords_; }

DocModel::ZoomAfterWords::~ZoomAfterWords() { --doc_.zoomAfterWords_; }

bool DocModel::ShowPicture(const std::string& path, int32_t page, bool firstDisplay) {
  picture_ = {path, page, firstDisplay, zoomAfterWords_ > 0};
  // Success is assumed before the notice. Only PictureNotShown, called during it, turns this to
  // false, so a view that stays silent counts as having shown the picture.
  pictureShown_ = true;
  pictureProblem_ = nullptr;
  const DisplayKind before = display_;
  uint32_t what = docchange::kPicture;
  if (display_ != DisplayKind::kPicture) {
    // Set here and not through SetDisplay, which would send a notice of its own ahead of the
    // picture.
    display_ = DisplayKind::kPicture;
    what |= docchange::kDisplayKind;
  }
  Notify(what);
  if (pictureShown_) return true;
  // The kind shown stays what it was.
  SetDisplay(before);
  if (pictureProblem_) std::rethrow_exception(std::exchange(pictureProblem_, nullptr));
  return false;
}

void DocModel::PictureNotShown(std::exception_ptr why) {
  pictureShown_ = false;
  pictureProblem_ = std::move(why);
}

// Goes past Notify so that a batch cannot delay it: StoredDocumentHas reads the pages' marks
// straight afterwards.
void DocModel::StoreMarks() {
  const std::vector<DocEvents*> observers = observers_;
  for (DocEvents* o : observers) o->StoreMarks(*this);
}

void DocModel::LoadMarks() {
  const std::vector<DocEvents*> observers = observers_;
  for (DocEvents* o : observers) o->LoadMarks(*this);
}

namespace {

uint32_t LayerChange(ReadingLayer layer) {
  return layer == ReadingLayer::kSpokenWord ? docchange::kSpokenWordMarks : docchange::kReadingUnitMarks;
}

}  // namespace

const std::vector<ReadingMark>& DocModel::ReadingMarks(ReadingLayer layer) const {
  return layer == ReadingLayer::kSpokenWord ? spokenWord_ : readingUnit_;
}

void DocModel::AddReadingMark(ReadingLayer layer, const ReadingMark& mark) {
  (layer == ReadingLayer::kSpokenWord ? spokenWord_ : readingUnit_).push_back(mark);
  Notify(LayerChange(layer));
}

void DocModel::ClearReadingMarks(ReadingLayer layer) {
  (layer == ReadingLayer::kSpokenWord ? spokenWord_ : readingUnit_).clear();
  Notify(LayerChange(layer));
}

void DocModel::SetZNDLFile(std::shared_ptr<zt::docstore::Document> file) {
  file_ = std::move(file);
  Notify(docchange::kDocument);
}

void DocModel::SetCurrentPage(std::shared_ptr<zt::docstore::Page> page) {
  if (page == currentPage_) return;
  currentPage_ = std::move(page);
  Notify(docchange::kCurrentPage);
}

void DocModel::SetDisplay(DisplayKind kind) {
  if (kind == display_) return;
  display_ = kind;
  Notify(docchange::kDisplayKind);
}

void DocModel::SetFileReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  Notify(docchange::kReadOnly);
}

void DocModel::MarkDirty() {
  ++dirtyCount_;
  Notify(docchange::kDirty);
}

void DocModel::MarkExtraDirty() {
  dirtyCount_ += 5;
  Notify(docchange::kDirty);
}

void DocModel::MarkClean() {
  // IsDirty reads all three, so one left set would keep the document changed.
  dirtyCount_ = 0;
  bPreventDirty = false;
  bEncryptDirty = false;
  Notify(docchange::kDirty);
}

bool DocModel::ApplyCaption(const std::string& fileName) {
  std::string caption;
  if (fileName.empty()) {
    // Asking untitledNumber_ uses up a number, so a window already called "Untitled: 3" must not
    // ask again.
    if (untitled_ && !caption_.empty()) return false;  // keeps its number
    caption = "Untitled: " + std::to_string(untitledNumber_());
  } else {
    caption = fileModule::FileNameFromPath(fileName);
  }
  untitled_ = fileName.empty();
  // Two paths can give the same caption: untitled_ is up to date by now, but no notice goes out
  // and SetCaption does not mark the document changed.
  if (caption == caption_) return false;
  const bool hadCaption = !caption_.empty();
  caption_ = caption;
  Notify(docchange::kCaption);
  return hadCaption;
}

void DocModel::SetCaption(const std::string& fileName) {
  // The first caption of a new window is no change of the document.
  if (ApplyCaption(fileName)) MarkDirty();
}

void DocModel::SetCaptionClean(const std::string& fileName) { ApplyCaption(fileName); }

bool DocModel::bIsUntitled() const {
  if (FormFileIsZNDLFile && file_) return file_->FileName().empty();
  return untitled_;
}

void DocModel::MarkUntitled() {
  untitled_ = true;
  // For an own document bIsUntitled goes by this name, so the flag alone would not do.
  if (FormFileIsZNDLFile && file_) file_->SetFileName("");
}

std::string DocModel::GetMyFileName() const {
  if (file_ && !file_->FileName().empty()) return file_->FileName();
  return strFormFile;
}

}  // namespace app
