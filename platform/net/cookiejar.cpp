// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/cookiejar.h"


#include <mutex>
#include <stdexcept>

#include "platform/core/errors.h"
#include "platform/net/curlfunctions.h"

namespace zt::net {

struct CookieJar::Impl {
  CURLSH* share = nullptr;
  // One lock per kind of shared data libcurl asks for; only cookies and
  // the share's own bookkeeping are shared here.
  std::mutex locks[CURL_LOCK_DATA_LAST];

  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Impl*>(user)->locks[data].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Impl*>(user)->locks[data].unlock();
  }

  // An easy handle bound to the share, for the cookie list operations.
  template <typename F>
  void WithHandle(F&& f) const {
    if (!share) return;
    CURL* easy = Curl().easyInit();
    if (!easy) return;
    Curl().easySetopt(easy, CURLOPT_SHARE, share);
    f(easy);
    Curl().easyCleanup(easy);
  }
};

CookieJar::CookieJar() : d_(std::make_unique<Impl>()) {
  try {
    Curl();
  } catch (const Error&) {
    return;  // no libcurl: the jar stays empty and every request reports why
  }
  d_->share = Curl().shareInit();
  if (!d_->share) throw std::bad_alloc();
  Curl().shareSetopt(d_->share, CURLSHOPT_LOCKFUNC, &Impl::Lock);
  Curl().shareSetopt(d_->share, CURLSHOPT_UNLOCKFUNC, &Impl::Unlock);
  Curl().shareSetopt(d_->share, CURLSHOPT_USERDATA, d_.get());
  Curl().shareSetopt(d_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CookieJar::~CookieJar() {
  if (d_->share) Curl().shareCleanup(d_->share);
}

void CookieJar::Clear() {
  d_->WithHandle([](CURL* easy) { Curl().easySetopt(easy, CURLOPT_COOKIELIST, "ALL"); });
}

std::vector<std::string> CookieJar::Cookies() const {
  std::vector<std::string> out;
  d_->WithHandle([&](CURL* easy) {
    curl_slist* list = nullptr;
    if (Curl().easyGetinfo(easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return;
    for (curl_slist* p = list; p; p = p->next) {
      // Netscape format: domain, flag, path, secure, expiry, name, value.
      std::string line = p->data;
      std::vector<std::string> fields;
      std::size_t start = 0;
      for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
      }
      fields.push_back(line.substr(start));
      if (fields.size() >= 7) out.push_back(fields[5] + "=" + fields[6]);
    }
    Curl().slistFreeAll(list);
  });
  return out;
}

void* CookieJar::Handle() const { return d_->share; }

}  // namespace zt::net
