// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/cookiejar.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

#include "platform/net/curlglobal.h"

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
    CURL* easy = curl_easy_init();
    if (!easy) return;
    curl_easy_setopt(easy, CURLOPT_SHARE, share);
    f(easy);
    curl_easy_cleanup(easy);
  }
};

CookieJar::CookieJar() : d_(std::make_unique<Impl>()) {
  EnsureCurlGlobal();
  d_->share = curl_share_init();
  if (!d_->share) throw std::bad_alloc();
  curl_share_setopt(d_->share, CURLSHOPT_LOCKFUNC, &Impl::Lock);
  curl_share_setopt(d_->share, CURLSHOPT_UNLOCKFUNC, &Impl::Unlock);
  curl_share_setopt(d_->share, CURLSHOPT_USERDATA, d_.get());
  curl_share_setopt(d_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CookieJar::~CookieJar() { curl_share_cleanup(d_->share); }

void CookieJar::Clear() {
  d_->WithHandle([](CURL* easy) { curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL"); });
}

std::vector<std::string> CookieJar::Cookies() const {
  std::vector<std::string> out;
  d_->WithHandle([&](CURL* easy) {
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return;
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
    curl_slist_free_all(list);
  });
  return out;
}

void* CookieJar::Handle() const { return d_->share; }

}  // namespace zt::net
