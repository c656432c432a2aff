// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/thumbnails/thumbnaillist.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "outside/thumbnails/tests/thumbnailfixture.h"
#include "platform/core/errors.h"

namespace zt::thumbnails {
namespace {

using testing::PagePicture;
using testing::StoredDocument;

// Checks how thumbnails are encoded, judged whole and decoded, and how the list fills, labels,
// marks and steps, without a form. Pictures go through EncodeThumbnail and back so that sizes can
// be compared, and broken bytes must be refused by the decoder and by the quicker check alike. The
// list tests fill from a small stored document, and some then change its streams, flags or pages
// and fill again, because the list takes up such changes in Fill. After Take the caller sets the
// page's flag, as done here.
TEST(Thumbnail, KeepsProportionsAndDecodesWhatItWrote) {
  const std::string png = EncodeThumbnail(PagePicture(3));
  const zt::gdi::Bitmap back = DecodeThumbnail(png);
  EXPECT_EQ(back.Height(), kStoredSide);
  EXPECT_EQ(back.Width(), 255 * kStoredSide / 330);
  // A small picture is kept at its size.
  EXPECT_EQ(DecodeThumbnail(EncodeThumbnail(zt::gdi::Bitmap(40, 30, 24))).Width(), 40);
  EXPECT_EQ(EncodeThumbnail(PagePicture(3)), png);
  EXPECT_THROW(EncodeThumbnail(zt::gdi::Bitmap()), zt::Error);
}

TEST(Thumbnail, DamagedBytesDecodeToNothing) {
  const std::string png = EncodeThumbnail(PagePicture(2));
  QByteArray large;
  QBuffer buffer(&large);
  buffer.open(QIODevice::WriteOnly);
  // A valid PNG one pixel wider than the limit, so the size check alone can refuse it.
  QImage(kStoredSide + 1, 10, QImage::Format_RGB32).save(&buffer, "PNG");
  // The cut at 30 bytes falls inside the header chunk, which ends at byte 33. The added "x" tests
  // that nothing may follow the end chunk.
  for (const std::string& bad :
       {std::string(), std::string("not a picture"), png.substr(0, png.size() / 2),
        png.substr(0, 30), png + "x", large.toStdString()}) {
    EXPECT_TRUE(DecodeThumbnail(bad).IsEmpty());
    EXPECT_FALSE(ThumbnailLooksWhole(bad));
  }
  EXPECT_TRUE(ThumbnailLooksWhole(png));
  // Offset 10 lies in the first chunk's length, 20 in the header's height, and size - 5 in the
  // type of the end chunk.
  for (std::size_t at : {std::size_t{10}, std::size_t{20}, png.size() / 2, png.size() - 5}) {
    std::string flipped = png;
    flipped[at] ^= 0x40;
    EXPECT_FALSE(ThumbnailLooksWhole(flipped)) << at;
  }
}

TEST(ThumbnailList, FillsFromTheStoreAndTellsMissingAndDamagedOnes) {
  StoredDocument d(4);
  ThumbnailList list;
  // False because the pages have pictures but no thumbnails yet; the entries and the selection are
  // there all the same.
  EXPECT_FALSE(list.Fill(d.Pages(), 2));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.SelectedPageNumber(), 2);
  for (int n = 1; n <= 4; ++n) {
    list.Take(PagePicture(n), *d.Page(n));
    d.Page(n)->SetContainsThumbnail(true);
  }
  EXPECT_EQ(list.Picture(3).Height(), kStoredSide);  // shown at once
  EXPECT_TRUE(list.Fill(d.Pages(), 1));

  // The signature is right but eight bytes follow it, fewer than the twelve of the smallest chunk.
  d.Page(3)->ThumbnailStream()->Write("\x89PNG\r\n\x1a\n damaged");
  EXPECT_FALSE(list.Fill(d.Pages(), 1));
  EXPECT_TRUE(list.Entry(3).png.empty());
  EXPECT_TRUE(list.Picture(3).IsEmpty());
  EXPECT_FALSE(d.Page(3)->ContainsThumbnail());  // so it is made again
  EXPECT_TRUE(d.Page(2)->ContainsThumbnail());
  // A flag without a stream is no thumbnail either.
  d.Page(3)->SetContainsThumbnail(false);
  list.Take(PagePicture(3), *d.Page(3));
  d.Page(3)->SetContainsThumbnail(true);
  EXPECT_TRUE(list.Fill(d.Pages(), 1));

  // A page without a picture can have no thumbnail and is not missing one.
  (void)d.Pages().Add();
  EXPECT_TRUE(list.Fill(d.Pages(), 1));
  EXPECT_TRUE(list.Entry(5).png.empty());
  d.Pages().Remove(5);

  // Pages removed from the document drop out of the next fill.
  d.Pages().Remove(1);
  // No page has the number 9, so nothing is selected. The remaining pages are numbered from 1
  // again.
  EXPECT_TRUE(list.Fill(d.Pages(), 9));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Selected(), 0);
  EXPECT_EQ(list.Entry(1).pageNumber, 1);
  EXPECT_THROW(list.Entry(4), zt::Error);
}

TEST(ThumbnailList, LabelsMarksAndSizes) {
  StoredDocument d(3);
  ThumbnailList list;
  list.Fill(d.Pages(), 1);
  EXPECT_EQ(list.Label(2), "Page 2");
  list.SetPageNumberOffset(10);
  list.SetCaption("Seite");
  EXPECT_EQ(list.Label(2), "Seite 12");
  list.SetCaption("");
  EXPECT_EQ(list.Label(1), "11");

  list.MarkLowConfidence(2);
  list.SetConfidence(2, 88);
  list.MarkLowConfidence(0);  // out of range: ignored
  list.SetConfidence(7, 50);
  EXPECT_TRUE(list.Entry(2).lowConfidence);
  EXPECT_EQ(list.Entry(2).confidence, 88);
  EXPECT_FALSE(list.Entry(1).lowConfidence);
  // -1 stands for a confidence that was never set.
  EXPECT_EQ(list.Entry(1).confidence, -1);
  list.Fill(d.Pages(), 1);
  EXPECT_FALSE(list.Entry(2).lowConfidence);  // a fill starts afresh

  const struct {
    int16_t percent, kept;
  } sizes[] = {{25, 25}, {140, 140}, {0, kMinPercent}, {-5, kMinPercent}, {1000, kMaxPercent}};
  for (const auto& s : sizes) {
    list.SetSizePercent(s.percent);
    EXPECT_EQ(list.SizePercent(), s.kept);
    EXPECT_EQ(list.ShownSide(), kShownSide * s.kept / 100);
  }
}

TEST(ThumbnailList, StepsOfTheSelection) {
  StoredDocument d(7);
  ThumbnailList list;
  list.Fill(d.Pages(), 0);
  // With no selection the direction does not matter; 7 would otherwise mean one step east.
  EXPECT_TRUE(list.Step(7, 3));  // nothing selected: the first page
  EXPECT_EQ(list.Selected(), 1);
  const struct {
    int32_t from, direction, columns, to;
    bool moved;
  } steps[] = {
      {1, 7, 3, 2, true},  {2, 1, 3, 1, true},  {1, 1, 3, 1, false}, {1, 5, 3, 4, true},
      {4, 3, 3, 1, true},  {2, 3, 3, 2, false}, {6, 5, 3, 6, false}, {5, 5, 0, 6, true},
      {7, 7, 3, 7, false}, {3, 9, 3, 3, false}, {4, 5, 3, 7, true},
  };
  // With three columns the pages lie as 1 2 3, 4 5 6 and 7. South from 4 reaches 7, but from 6 it
  // would be 9, so the selection stays. Zero columns count as one, and direction 9 is unknown.
  for (const auto& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.from << " dir " << s.direction);
    list.Select(s.from);
    EXPECT_EQ(list.Step(s.direction, s.columns), s.moved);
    EXPECT_EQ(list.Selected(), s.to);
  }
  ThumbnailList empty;
  EXPECT_FALSE(empty.Step(7, 3));
}

}  // namespace
}  // namespace zt::thumbnails
