// Zandrel Tessaly - GPL-3.0-or-later
// The libcurl module behind the HTTP layer: it links libcurl and nothing
// of the program's libraries, and hands over libcurl's calls in one table.
#include "platform/net/curlfunctions.h"

extern "C" __attribute__((visibility("default"))) const zt::net::CurlFunctions* zt_curl_functions() {
  static const zt::net::CurlFunctions functions = {
      curl_global_init,   curl_easy_init,    curl_easy_cleanup,  curl_easy_setopt,
      curl_easy_getinfo,  curl_easy_perform, curl_easy_strerror, curl_share_init,
      curl_share_setopt,  curl_share_cleanup, curl_slist_append, curl_slist_free_all,
  };
  return &functions;
}
