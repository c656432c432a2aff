// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_THUMBNAILS_MINIARA_H
#define OUTSIDE_THUMBNAILS_MINIARA_H

// The page thumbnail control of a document window: an icon view of the
// pages of a section, each page's thumbnail kept as PNG in the page's
// thumbnail stream so it is made once and saved with the document.
//
//   auto& thumbs = form.Add<Miniara>("Miniara");
//   thumbs.SetCaption("Page");
//   thumbs.SetThumbnailSize(50);
//   thumbs.SetPageNumberOffset(0);
//   if (!thumbs.ShowPages(section.pages(), current.PageNumber())) {
//     // make the missing thumbnails (TakeThumbnail), then ShowPages again
//   }
//
// The user's actions come back as three events, each with the number of
// a page of the section: PageChosen (double click, game-pad button 1),
// PageSelected (the selection moved to another page) and
// PageDeletionAsked (the Delete key).  They arrive on the UI thread after
// the window event that caused them, so a handler may refill the view.
// Members called by the program never raise them; Enter stays the form's
// (its default button), as on every control that is not a button.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "outside/thumbnails/thumbnaillist.h"
#include "platform/forms/widgetcontrol.h"

namespace zt::thumbnails {

class Miniara : public zt::forms::WidgetControl {
 public:
  Miniara(zt::forms::Form& form, std::string name, zt::forms::Control* container = nullptr);
  ~Miniara() override;

  // The thumbnail size in percent of the standard size.
  int16_t ThumbnailSize() const;
  void SetThumbnailSize(int16_t percent);
  // The page now shown in the window: selected and scrolled into view.
  void SetShownPage(int32_t pageNumber);
  // Fills the view with the pages' thumbnails and selects currentPage.
  // False: some pages with a picture have no thumbnail (or a damaged one,
  // now flagged as having none); the caller makes them and calls again.
  // Throws the store's errors (a released document).
  bool ShowPages(zt::docstore::PageCollection& pages, int32_t currentPage);
  // Game-pad input: a direction press (1 west, 3 north, 5 south, 7 east)
  // moves the selection; a press of button 1 chooses the selected page.
  void GamePadDirection(bool pressed, int32_t& direction);
  void GamePadButton(int32_t& button, bool& pressed);
  // The word before each page number ("Page").
  void SetCaption(const std::string& caption);
  // Added to each page's number in the labels.
  void SetPageNumberOffset(int32_t offset);
  // Takes picture as the page's thumbnail, written to its thumbnail
  // stream.  lowResColour tells a colour page shown at low resolution;
  // the thumbnail is scaled to its own size either way.
  void TakeThumbnail(const zt::gdi::Bitmap& picture, zt::docstore::Page& page,
                     int32_t lowResColour);
  // The page at index (1-based) lies below the confidence threshold.
  void MarkLowConfidencePage(int32_t index);
  // The page's confidence in whole percent, shown in its tool tip.
  void SetPageConfidence(int32_t index, int32_t confidence);

  std::function<void(int32_t pageNumber)> PageChosen;
  std::function<void(int32_t pageNumber)> PageSelected;
  std::function<void(int32_t pageNumber)> PageDeletionAsked;

  // What the view shows.
  const ThumbnailList& List() const;

 private:
  struct View;
  std::unique_ptr<View> v_;
};

}  // namespace zt::thumbnails

#endif  // OUTSIDE_THUMBNAILS_MINIARA_H
