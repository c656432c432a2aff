// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/webpage.h"

#include <QTextBrowser>
#include <QUrl>

#include "platform/core/files.h"

namespace zt::forms {
namespace {

// Pictures and style sheets load from local files only.
class PageBrowser : public QTextBrowser {
 public:
  // Told of each address that loadResource turns down; WebPage's constructor connects it to
  // NavigateError.
  std::function<void(const QUrl&)> refused;
  QVariant loadResource(int type, const QUrl& url) override {
    // An address without a scheme is relative and passes on to QTextBrowser. One such as https: is
    // neither local nor relative and yields an empty variant.
    if (!url.isLocalFile() && !url.scheme().isEmpty()) {
      if (refused) refused(url);
      return {};
    }
    return QTextBrowser::loadResource(type, url);
  }
};

}  // namespace

struct WebPage::View {
  PageBrowser* widget = nullptr;
  // The path of the last page read successfully, and the base against which FollowLink resolves
  // links.
  std::string location;
};

WebPage::WebPage(Form& form, std::string name, Control* container)
    : WidgetControl(form, std::move(name), new PageBrowser, container), v_(std::make_unique<View>()) {
  v_->widget = static_cast<PageBrowser*>(OwnWidget());
  // With this off, a click only emits anchorClicked, so FollowLink alone decides what happens.
  v_->widget->setOpenLinks(false);
  v_->widget->setOpenExternalLinks(false);
  v_->widget->setReadOnly(true);
  v_->widget->refused = [this](const QUrl& url) {
    if (NavigateError) NavigateError(url.toString().toStdString());
  };
  QObject::connect(v_->widget, &QTextBrowser::anchorClicked,
                   [this](const QUrl& url) { FollowLink(url.toString().toStdString()); });
}

WebPage::~WebPage() = default;

bool WebPage::Navigate(const std::string& path) {
  const std::optional<std::string> html = zt::files::ReadFile(path, nullptr, 16u << 20);
  if (!html) {
    if (NavigateError) NavigateError(path);
    return false;
  }
  v_->location = path;
  QTextDocument* doc = v_->widget->document();
  // Relative addresses in the page resolve against this base, so it is set before setHtml brings
  // in the new content.
  doc->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  v_->widget->setHtml(QString::fromUtf8(html->data(), static_cast<qsizetype>(html->size())));
  return true;
}

std::string WebPage::Location() const { return v_->location; }

std::string WebPage::Text() const { return v_->widget->toPlainText().toStdString(); }

void WebPage::FollowLink(const std::string& href) {
  const QUrl base = QUrl::fromLocalFile(QString::fromStdString(v_->location));
  // From /help/a.html, "b.html#x" becomes /help/b.html with the fragment x, while "#x" keeps the
  // path of a.html.
  const QUrl url = base.resolved(QUrl(QString::fromStdString(href)));
  if (url.isLocalFile()) {
    // A fragment within the shown page only scrolls. A link to the same file without a fragment
    // goes on to Navigate and reads it again.
    if (url.path() == base.path() && url.hasFragment()) {
      v_->widget->scrollToAnchor(url.fragment());
      return;
    }
    // The anchor belongs to the new page, so scrolling waits for a successful load.
    if (Navigate(url.toLocalFile().toStdString()) && url.hasFragment())
      v_->widget->scrollToAnchor(url.fragment());
    return;
  }
  if (NavigateError) NavigateError(url.toString().toStdString());
}

}  // namespace zt::forms
