// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_WEBPAGE_H
#define PLATFORM_FORMS_WEBPAGE_H

// A read-only view of the program's own HTML pages (help, the how-to
// pages, picture pages): plain HTML and CSS, no scripts.  Links to local
// files are followed in the view; nothing is fetched from the network:
// a link or a picture elsewhere, or a file that cannot be read, is handed
// to NavigateError with its address and the view stays where it was.
//
//   auto& page = form.Add<WebPage>("Browser2");
//   page.NavigateError = [](const std::string& url) { log(url); };
//   page.Navigate("/usr/share/.../HowTo.html");

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/widgetcontrol.h"

namespace zt::forms {

class WebPage : public WidgetControl {
 public:
  WebPage(Form& form, std::string name, Control* container = nullptr);
  ~WebPage() override;

  // Shows a local HTML file; false (NavigateError raised) when it cannot
  // be read.
  bool Navigate(const std::string& path);
  // The file shown; empty before the first page.
  std::string Location() const;
  // The page's text as shown.
  std::string Text() const;
  // Follows a link of the page as a click does (href as written).
  void FollowLink(const std::string& href);

  std::function<void(const std::string& url)> NavigateError;

 private:
  struct View;
  std::unique_ptr<View> v_;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_WEBPAGE_H
