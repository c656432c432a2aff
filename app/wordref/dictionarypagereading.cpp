// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/dictionarypagereading.h"

#include <utility>
#include <vector>

#include "app/frameface/commandregistry.h"
#include "platform/core/errors.h"

namespace LexicalModule {
namespace {

// The size an HTML page's font sizes count from: its "size=3".
constexpr double kHtmlBaseFontSize = 12;

}  // namespace

DictionaryPageView::DictionaryPageView(zt::forms::Form& form, std::string name)
    : DefinitionView(form, std::move(name)) {}

// The flag is shared with each holder of Alive(), so it can still be read as false after the view
// is gone.
DictionaryPageView::~DictionaryPageView() { *alive_ = false; }

void DictionaryPageView::UseStoreColours(LookupStore& store) {
  SetPageColours(store.ColorRgb(store.BackgroundColorNumber()), store.ColorRgb(store.TextColorNumber()));
}

void DictionaryPageView::Show(const DictionaryPage& page, LookupStore& store) {
  const double size = page.html.empty() ? store.FontSize() : kHtmlBaseFontSize;
  SetFont(zt::forms::Font{store.FontName(), size});
  if (page.html.empty())
    SetPlainText(page.plainText);
  else
    SetPage(page.html, page.pictureFolder);
}

// A page as reading aloud sees it; nothing once the page is gone.
class DictionaryPageReading::GuardedPage final : public ReadablePage {
 public:
  // The view is held as a plain pointer, so each call must test the flag before using it.
  explicit GuardedPage(DictionaryPageView& view) : view_(&view), alive_(view.Alive()) {}
  bool Alive() const { return *alive_; }
  std::string Text() override { return Alive() ? view_->Text() : std::string(); }
  std::vector<zt::lexical::LanguageRun> Runs() override {
    return Alive() ? view_->Runs() : std::vector<zt::lexical::LanguageRun>();
  }
  void MarkWord(int32_t start, int32_t length, uint32_t colour, bool background) override {
    if (Alive()) view_->MarkRange(start, length, colour, background);
  }
  void ClearMark() override {
    if (Alive()) view_->ClearMark();
  }

 private:
  DictionaryPageView* view_;
  std::shared_ptr<const bool> alive_;
};

DictionaryPageReading::DictionaryPageReading(DefinitionReading& reading, PageReadingPorts& ports,
                                             LookupReading& documents)
    : reading_(reading), ports_(ports), documents_(documents) {}

DictionaryPageReading::~DictionaryPageReading() = default;

// Both tests are needed: after the last run the reading ends by itself, while page_ stays set
// until the next start or stop.
bool DictionaryPageReading::ReadsPage() const { return page_ && reading_.Reading(); }

// A page being read keeps the command even when another window is active, so the same command can
// stop it there.
bool DictionaryPageReading::Applies() { return ReadsPage() || ports_.ActivePage() != nullptr; }

void DictionaryPageReading::ReadingStopped() { StopPage(); }

void DictionaryPageReading::PauseOrResumeReadingCommand() {
  if (ReadsPage()) {
    StopPage();
    return;
  }
  DictionaryPageView* view = ports_.ActivePage();
  if (!view) return;
  // Done before page_ is set, so a ReadingStopped raised by this stop cannot end the new reading.
  documents_.StopReadingIfActive();
  // May replace the page of a finished reading. That is possible because reading_ no longer points
  // to it once Reading() is false.
  page_ = std::make_unique<GuardedPage>(*view);
  // A caret without a selection does not count: the page is then read from 0.
  const int32_t from = view->SelLength() > 0 ? view->SelStart() : 0;
  zt::Guard("DefinitionReading", [&] { reading_.Read(*page_, from); });
}

void DictionaryPageReading::Bookmark(int32_t mark) {
  if (!ReadsPage()) return;
  // With the view gone the reading is ended instead of moved on; clearing the mark then does
  // nothing.
  if (!page_->Alive()) return StopPage();
  reading_.Bookmark(mark);
}

void DictionaryPageReading::SpeechStopped() {
  if (!ReadsPage()) return;
  if (!page_->Alive()) return StopPage();
  reading_.SpeechStopped();
}

void DictionaryPageReading::StopPage() {
  if (!page_) return;
  // Stop still calls ClearMark through its pointer to the page, so the page may be released only
  // afterwards.
  zt::Guard("DefinitionReading", [&] { reading_.Stop(); });
  page_.reset();
}

void AddDictionaryPageCommands(app::CommandRegistry& commands, DictionaryPageReading& reading) {
  // The reading is both the context, whose Applies decides whether this handler is used, and the
  // handler's target. It is captured by reference and must outlive the registration.
  commands.AddInContext(
      app::CommandId::mnuReadStartReading, &reading,
      [&reading](const app::CommandCall&) { reading.PauseOrResumeReadingCommand(); });
}

}  // namespace LexicalModule
