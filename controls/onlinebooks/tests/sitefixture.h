// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_TESTS_SITEFIXTURE_H
#define CONTROLS_ONLINEBOOKS_TESTS_SITEFIXTURE_H

// A control on the test's own loop, with the fake service behind it and a
// recorder of its events; the caches live in a folder of the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/booksites.h"
#include "controls/onlinebooks/tests/eventrecorder.h"
#include "controls/onlinebooks/tests/fakeservice.h"
#include "platform/core/eventloop.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"
#include "platform/testing/uiloop.h"

namespace bibliant::testing {

// Every service at a test address.
inline SiteTable TestTable() {
  SiteTable t;
  t.newsAndPatches = "ftp.maker.test/pub/zni";
  t.makerHome = "https://www.maker.test/";
  t.makerFtp = "ftp.maker.test";
  t.bookshare = "https://bookshare.test";
  t.bookshareSupport = "help@bookshare.test";
  t.manuzio = "https://manuzio.test";
  t.baen = "https://baen.test";
  t.baenSubscription = "https://subscribe.test";
  t.gutenberg = "https://gutenberg.test";
  t.gutenbergFiles = "https://files.gutenberg.test";
  t.accessible = "https://abc.test";
  t.accessWorld = "https://afb.test";
  t.galiano = "https://galiano.test";
  t.ibrc = "https://ibrc.test";
  t.webBraille = "https://nls.test";
  t.webBrailleZ3950 = "z3950.nls.test";
  t.tnauk = "https://tnauk.test";
  t.brailleForum = "https://acb.test";
  t.nfb = "https://nfb.test";
  return t;
}

class ControlFixture : public ::testing::Test {
 protected:
  ControlFixture() : cacheDir_(zt::testing::MakeTempDir("cache")) {
    ::setenv("ZT_CACHE_DIR", cacheDir_.c_str(), 1);
    service = std::make_shared<FakeService>();
    transport = service;
    control = std::make_unique<CBibliantCtrl>(Table(), service, &loop);
    control->SetUserMode(true);
    control->Advise(&events);
  }
  ~ControlFixture() override {
    for (const BookSitePtr& s : made_) s->DetachControl();
    control.reset();
    loop.RunPending();
    ::unsetenv("ZT_CACHE_DIR");
  }
  virtual SiteTable Table() { return TestTable(); }

  // Runs the loop until count completion events have come.
  bool WaitDone(int count = 1) {
    return zt::testing::RunLoopUntil(loop, [&] { return events.done >= count; }, 20000);
  }
  SiteContext Context() {
    SiteContext c;
    c.transport = transport;
    c.table = std::make_shared<const SiteTable>(Table());
    c.loop = &loop;
    return c;
  }
  BookSitePtr Site(std::shared_ptr<CBookSites> list, const std::string& name) {
    for (int32_t i = 1; i <= list->Count(); ++i) {
      BookSitePtr s;
      list->Item(i, s);
      if (s->SiteName() == name) return s;
    }
    ADD_FAILURE() << "no site " << name;
    return nullptr;
  }
  BookSitePtr BookSite(const std::string& name) {
    std::shared_ptr<CBookSites> list;
    control->BookSites(list);
    return Site(list, name);
  }
  BookSitePtr MagSite(const std::string& name) {
    std::shared_ptr<CBookSites> list;
    control->MagSites(list);
    return Site(list, name);
  }
  std::string CacheDir() const { return cacheDir_ + "/Online Books/"; }

  // A site of the control's kind made by the test.
  template <class S>
  std::shared_ptr<S> Make() {
    auto s = std::make_shared<S>(control.get(), Context());
    made_.push_back(s);
    return s;
  }
  // Builds the catalogue and waits for its completion.
  int32_t Build(const BookSitePtr& site) {
    const int before = events.done;
    if (!site->LookForBooks().Ok()) return -1;
    if (!WaitDone(before + 1)) return -2;
    return events.lastError;
  }
  // Fetches the book and waits; the local files are in events.lastFiles.
  int32_t FetchBook(const BookInfoPtr& book) {
    const int before = events.done;
    if (!book->Fetch().Ok()) return -1;
    if (!WaitDone(before + 1)) return -2;
    return events.lastError;
  }
  // Searches (or, for magazines, SearchMag) and waits.
  int32_t SearchSite(const BookSitePtr& site, const std::string& expression, bool magazines = false) {
    const int before = events.done;
    const BookStatus st = magazines ? site->SearchMag(expression) : site->Search(expression);
    if (!st.Ok()) return -1;
    if (!WaitDone(before + 1)) return -2;
    return events.lastError;
  }

  zt::EventLoop loop;
  zt::testing::ScopedUiLoop uiLoop{&loop};
  std::shared_ptr<FakeService> service;
  // What the sites made by the test talk through (the fake by default).
  std::shared_ptr<IBookTransport> transport;
  EventRecorder events;
  std::unique_ptr<CBibliantCtrl> control;

 private:
  std::string cacheDir_;
  std::vector<BookSitePtr> made_;
};

}  // namespace bibliant::testing

#endif  // CONTROLS_ONLINEBOOKS_TESTS_SITEFIXTURE_H
