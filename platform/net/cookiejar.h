// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_COOKIEJAR_H
#define PLATFORM_NET_COOKIEJAR_H

// The cookies of one site, shared by every request that names the jar,
// from any thread: a site's log-in lives on in its cookies from one request
// to the next.  Cookies live in memory only and go when the jar goes.
// Secure cookies are sent over https only.

#include <memory>
#include <string>
#include <vector>

namespace zt::net {

class CookieJar {
 public:
  CookieJar();
  ~CookieJar();
  CookieJar(const CookieJar&) = delete;
  CookieJar& operator=(const CookieJar&) = delete;

  // Forgets every cookie.
  void Clear();
  // The cookies held, one "name=value" each (for tests and diagnostics).
  std::vector<std::string> Cookies() const;

  // The libcurl share handle (used by the HTTP layer only).
  void* Handle() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::net

#endif  // PLATFORM_NET_COOKIEJAR_H
