// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/thumbnails/miniara.h"

#include <QAbstractListModel>
#include <QColor>
#include <QKeyEvent>
#include <QListView>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <vector>

#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "platform/core/errors.h"

namespace zt::thumbnails {
namespace {

// Added below the picture in each grid cell for the label, while the gap is added both ways: a
// side of 100 gives cells of 114 by 148.
constexpr int kLabelHeight = 34;
constexpr int kGap = 14;
const QColor kLowConfidence(200, 0, 0);

// The list as a Qt model; pixmaps are made when first drawn.
class PageModel : public QAbstractListModel {
 public:
  // The model keeps a reference, so the list must outlive it. View declares the list before the
  // model and therefore destroys it after.
  explicit PageModel(ThumbnailList& list) : list_(list) {}

  int rowCount(const QModelIndex& parent) const override {
    // Only the root has rows. A flat list must report none below an item.
    return parent.isValid() ? 0 : list_.Count();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= list_.Count()) return {};
    // Qt counts rows from 0 and ThumbnailList from 1; the conversion recurs wherever the two meet.
    const int32_t i = index.row() + 1;
    const ThumbnailEntry& e = list_.Entry(i);
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(list_.Label(i));
      case Qt::DecorationRole:
        return Pixmap(index.row());
      case Qt::ForegroundRole:
        return e.lowConfidence ? QVariant(kLowConfidence) : QVariant();
      case Qt::ToolTipRole:
        // A negative confidence gives no tooltip, so 0 is still shown as a real value.
        return e.confidence >= 0
                   ? QString::fromStdString(list_.Label(i) + ": " + std::to_string(e.confidence) +
                                            "% recognised")
                   : QVariant();
      default:
        return {};
    }
  }

  void Reset() {
    beginResetModel();
    // The cache has one slot per entry and is indexed without a check, so this must run whenever a
    // fill may have changed the count, before the view draws again.
    pixmaps_.assign(static_cast<std::size_t>(list_.Count()), QPixmap());
    endResetModel();
  }
  void RowChanged(int32_t index) {
    // Callers pass their index on unchecked; one outside 1 to Count is ignored here.
    if (index < 1 || index > list_.Count()) return;
    // An empty pixmap marks the row as not drawn yet, so the next paint makes it anew from the
    // list.
    pixmaps_[static_cast<std::size_t>(index) - 1] = QPixmap();
    const QModelIndex at = this->index(index - 1);
    emit dataChanged(at, at);
  }
  // For changes that leave the number of rows as it is. Unlike Reset it does not reset the model,
  // so the view keeps its selection.
  void AllChanged() {
    std::fill(pixmaps_.begin(), pixmaps_.end(), QPixmap());
    if (list_.Count() > 0) emit dataChanged(index(0), index(list_.Count() - 1));
  }

 private:
  QPixmap Pixmap(int row) const {
    // A reference into the mutable cache, so that this const method can store what it makes.
    QPixmap& cached = pixmaps_[static_cast<std::size_t>(row)];
    if (!cached.isNull()) return cached;
    const ThumbnailEntry& e = list_.Entry(row + 1);
    const int side = list_.ShownSide();
    QImage shown;
    const zt::gdi::Bitmap picture = list_.Picture(row + 1);
    if (!picture.IsEmpty()) {
      // This QImage only borrows the pixels of the bitmap, so the picture must stay alive until
      // the scaled copy is made.
      const QImage stored(picture.Pixels(), picture.Width(), picture.Height(),
                          static_cast<qsizetype>(picture.Stride()), QImage::Format_RGB32);
      shown = stored.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
      // Not made yet: a blank sheet of Letter proportions.
      shown = QImage(side * 17 / 22, side, QImage::Format_RGB32);
      shown.fill(QColor(235, 235, 235));
    }
    QPainter painter(&shown);
    // The frame is painted into the cached pixmap, so a change of the low-confidence mark shows
    // only after the row's pixmap is dropped.
    painter.setPen(e.lowConfidence ? QPen(kLowConfidence, 4) : QPen(QColor(128, 128, 128), 1));
    // With a one-pixel pen drawRect reaches one pixel past the given width and height, so without
    // the adjustment the right and bottom edges would be lost.
    painter.drawRect(shown.rect().adjusted(0, 0, -1, -1));
    painter.end();
    cached = QPixmap::fromImage(shown);
    return cached;
  }

  ThumbnailList& list_;
  mutable std::vector<QPixmap> pixmaps_;
};

class ThumbView : public QListView {
 public:
  std::function<void(QKeyEvent*)> onKey;
  std::function<void(const QModelIndex&)> onDoubleClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && event->button() == Qt::LeftButton && onDoubleClick) {
      // The page becomes current first, so if it was not so already, its PageSelected is queued
      // before PageChosen.
      setCurrentIndex(at);
      onDoubleClick(at);
      event->accept();
      return;
    }
    QListView::mouseDoubleClickEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (onKey) onKey(event);
    // Qt hands over key events as accepted, so onKey has to ignore those it does not use;
    // otherwise arrow keys would never reach the list view.
    if (!event->isAccepted()) QListView::keyPressEvent(event);
  }
};

}  // namespace

struct Miniara::View {
  Miniara* owner = nullptr;
  ThumbView* widget = nullptr;
  ThumbnailList list;
  std::unique_ptr<PageModel> model;
  // Set while the program moves the selection: no PageSelected then.
  bool programMoves = false;

  // Pixmaps are cached at the old size, so a change of size ends by dropping them all.
  void LayOut() {
    const int side = list.ShownSide();
    widget->setIconSize(QSize(side, side));
    widget->setGridSize(QSize(side + kGap, side + kLabelHeight + kGap));
    model->AllChanged();
  }

  void ShowSelection() {
    // setCurrentIndex emits currentChanged before it returns, so the flag must be up around the
    // whole move.
    programMoves = true;
    const int32_t s = list.Selected();
    // Zero means that nothing is selected; rows in the list count from 1.
    if (s > 0) {
      const QModelIndex at = model->index(s - 1);
      widget->setCurrentIndex(at);
      widget->scrollTo(at);
    } else {
      widget->clearSelection();
    }
    programMoves = false;
  }

  int Columns() const {
    const int cell = widget->gridSize().width();
    // At least one column even before the view has a width. A viewport of 500 with cells of 114
    // gives 4.
    return cell > 0 ? std::max(1, widget->viewport()->width() / cell) : 1;
  }

  // The events reach the window's code after the window event that caused
  // them, so a handler may refill the view.
  void Post(std::function<void(int32_t)> Miniara::*event, int32_t pageNumber, const char* name) {
    if (pageNumber <= 0) return;
    // The widget is the context of the queued call, so Qt drops the call if the widget is
    // destroyed first.
    QMetaObject::invokeMethod(
        widget,
        [this, event, pageNumber, name] {
          // The handler is looked up on delivery, not when posting, so one that was cleared in
          // between is not called.
          if (owner->*event) owner->Fire([&] { (owner->*event)(pageNumber); }, name);
        },
        Qt::QueuedConnection);
  }
};

Miniara::Miniara(zt::forms::Form& form, std::string name, zt::forms::Control* container)
    : WidgetControl(form, std::move(name), new ThumbView, container), v_(std::make_unique<View>()) {
  // The lambdas below capture this reference. It stays valid because the View is on the heap and
  // lives as long as the control.
  View& v = *v_;
  v.owner = this;
  v.widget = static_cast<ThumbView*>(OwnWidget());
  v.model = std::make_unique<PageModel>(v.list);
  v.widget->setViewMode(QListView::IconMode);
  v.widget->setMovement(QListView::Static);
  v.widget->setResizeMode(QListView::Adjust);
  v.widget->setFlow(QListView::LeftToRight);
  v.widget->setWrapping(true);
  v.widget->setUniformItemSizes(true);
  v.widget->setWordWrap(true);
  v.widget->setSelectionMode(QAbstractItemView::SingleSelection);
  v.widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view gets its selection model from setModel, so the connection below has to come after
  // this line.
  v.widget->setModel(v.model.get());
  v.LayOut();

  QObject::connect(v.widget->selectionModel(), &QItemSelectionModel::currentChanged, v.widget,
                   [&v](const QModelIndex& current, const QModelIndex&) {
                     // The current index is invalid when there is no current row, as after a model
                     // reset, and then there is no page to report.
                     if (v.programMoves || !current.isValid()) return;
                     // The list must take the new selection first, since the page number posted
                     // next is read from it.
                     v.list.Select(current.row() + 1);
                     v.Post(&Miniara::PageSelected, v.list.SelectedPageNumber(), "PageSelected");
                   });
  v.widget->onDoubleClick = [&v](const QModelIndex& at) {
    // The number comes from the entry clicked, not from the list's selection.
    v.Post(&Miniara::PageChosen, v.list.Entry(at.row() + 1).pageNumber, "PageChosen");
  };
  v.widget->onKey = [&v](QKeyEvent* event) {
    // Ignored by default so that other keys go on to the list view; only Delete is accepted again
    // below.
    event->ignore();
    // Enter stays the form's, as on every control that is not a button.
    if (event->key() == Qt::Key_Delete) {
      // This only asks. The entry stays until the window's code acts and fills or changes the
      // view.
      v.Post(&Miniara::PageDeletionAsked, v.list.SelectedPageNumber(), "PageDeletionAsked");
      event->accept();
    }
  };
}

Miniara::~Miniara() {
  // The view goes with the control's widget; it must not keep a model
  // that is gone.
  v_->widget->setModel(nullptr);
}

int16_t Miniara::ThumbnailSize() const { return v_->list.SizePercent(); }

void Miniara::SetThumbnailSize(int16_t percent) {
  // LayOut reads the side in pixels from the list, so the percentage has to be set before it.
  v_->list.SetSizePercent(percent);
  v_->LayOut();
}

void Miniara::SetShownPage(int32_t pageNumber) {
  v_->list.SelectPageNumber(pageNumber);
  // The move is marked as the program's own, so setting the page from code raises no PageSelected.
  v_->ShowSelection();
}

bool Miniara::ShowPages(zt::docstore::PageCollection& pages, int32_t currentPage) {
  const bool complete = v_->list.Fill(pages, currentPage);
  // The model must know the new rows before the selection is shown, because ShowSelection asks it
  // for an index.
  v_->model->Reset();
  v_->ShowSelection();
  return complete;
}

void Miniara::GamePadDirection(bool pressed, int32_t& direction) {
  // Step needs the number of columns to move by a whole row. When it returns false, nothing is
  // redrawn or reported.
  if (!pressed || !v_->list.Step(direction, v_->Columns())) return;
  v_->ShowSelection();
  // ShowSelection silences the view's own signal, so this move by the user has to be posted by
  // hand.
  v_->Post(&Miniara::PageSelected, v_->list.SelectedPageNumber(), "PageSelected");
}

void Miniara::GamePadButton(int32_t& button, bool& pressed) {
  // Button 1 does for the selected page what a double click does for the page under the mouse.
  if (pressed && button == 1)
    v_->Post(&Miniara::PageChosen, v_->list.SelectedPageNumber(), "PageChosen");
}

void Miniara::SetCaption(const std::string& caption) {
  v_->list.SetCaption(caption);
  v_->model->AllChanged();
}

void Miniara::SetPageNumberOffset(int32_t offset) {
  v_->list.SetPageNumberOffset(offset);
  v_->model->AllChanged();
}

void Miniara::TakeThumbnail(const zt::gdi::Bitmap& picture, zt::docstore::Page& page,
                            int32_t /*lowResColour*/) {
  v_->list.Take(picture, page);
  // The entries hold weak references, so the page is found by its address. An entry whose page is
  // gone locks to null and cannot match.
  for (int32_t i = 1; i <= v_->list.Count(); ++i)
    if (v_->list.Entry(i).page.lock().get() == &page) v_->model->RowChanged(i);
}

void Miniara::MarkLowConfidencePage(int32_t index) {
  // Set before RowChanged, because the redraw it asks for reads the mark from the list.
  v_->list.MarkLowConfidence(index);
  v_->model->RowChanged(index);
}

void Miniara::SetPageConfidence(int32_t index, int32_t confidence) {
  v_->list.SetConfidence(index, confidence);
  v_->model->RowChanged(index);
}

const ThumbnailList& Miniara::List() const { return v_->list; }

}  // namespace zt::thumbnails
