// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_CURLFUNCTIONS_H
#define PLATFORM_NET_CURLFUNCTIONS_H

// The libcurl calls the HTTP layer makes, as the curl module hands them
// over: libcurl and its libraries live in that module, loaded on the first
// request or cookie jar, so the program starts without them.  Only this
// folder's .cpp files and the module include this (libcurl's types come
// with it).

#include <curl/curl.h>

namespace zt::net {

struct CurlFunctions {
  CURLcode (*globalInit)(long flags);
  CURL* (*easyInit)();
  void (*easyCleanup)(CURL* easy);
  CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
  CURLcode (*easyPerform)(CURL* easy);
  const char* (*easyStrerror)(CURLcode code);
  CURLSH* (*shareInit)();
  CURLSHcode (*shareSetopt)(CURLSH* share, CURLSHoption option, ...);
  CURLSHcode (*shareCleanup)(CURLSH* share);
  curl_slist* (*slistAppend)(curl_slist* list, const char* text);
  void (*slistFreeAll)(curl_slist* list);
};

// The module's one export, a C factory of the table above.
inline constexpr const char* kCurlModule = "libzt_net_curl.so";
inline constexpr const char* kCurlFactory = "zt_curl_functions";

// libcurl's calls, its process-wide set-up done once before the first
// handle.  Raises zt::Error (kComponentMissing) naming the module and the
// reason when the module cannot be loaded.
const CurlFunctions& Curl();

}  // namespace zt::net

#endif  // PLATFORM_NET_CURLFUNCTIONS_H
