// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/pagemarks.h"

#include "outside/docstore/page.h"
#include "outside/docstore/pagemarkitem.h"

namespace app {

// Reads and rewrites the Highlights collection of a store page as plain PageMarkValues, so callers
// work on copies and not on store items. Replace clears the collection before it adds, so a
// failure midway leaves it partly filled. ReadAllMarks takes the copy that a caller needs
// beforehand to put the old marks back.
StorePageMarks::StorePageMarks(std::shared_ptr<zt::docstore::Page> page) : page_(std::move(page)) {}

int32_t StorePageMarks::Count() { return page_->Highlights()->Count(); }

PageMarkValues StorePageMarks::Item(int32_t index) {
  const auto item = page_->Highlights()->Item(index);
  PageMarkValues v;
  v.TagType = item->TagType();
  v.Start = item->Start();
  v.Length = item->Length();
  v.color = item->Color();
  v.tag = item->Tag();
  v.TopLeft = item->TopLeft();
  v.HeightWidth = item->HeightWidth();
  v.HeightWidth2 = item->HeightWidth2();
  v.Description = item->Description();
  return v;
}

void StorePageMarks::Replace(const std::vector<PageMarkValues>& items) {
  const auto marks = page_->Highlights();
  marks->Clear();
  // A property left out reads 0 or "", so writing the zero values of the
  // kinds that leave them out stores the same item.
  for (const PageMarkValues& v : items) {
    const auto item = marks->Add();
    item->SetTagType(v.TagType);
    item->SetStart(v.Start);
    item->SetLength(v.Length);
    item->SetColor(v.color);
    item->SetTag(v.tag);
    item->SetTopLeft(v.TopLeft);
    item->SetHeightWidth(v.HeightWidth);
    item->SetHeightWidth2(v.HeightWidth2);
    item->SetDescription(v.Description);
  }
}

std::vector<PageMarkValues> ReadAllMarks(PageMarks& marks) {
  std::vector<PageMarkValues> items;
  const int32_t n = marks.Count();
  // A negative count cast to size_t would ask for a huge reservation; it reserves nothing instead,
  // and the loop below does not run.
  items.reserve(static_cast<size_t>(n > 0 ? n : 0));
  for (int32_t i = 1; i <= n; ++i) items.push_back(marks.Item(i));
  return items;
}

}  // namespace app
