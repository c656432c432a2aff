// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_CURLGLOBAL_H
#define PLATFORM_NET_CURLGLOBAL_H

// libcurl's process-wide set-up, done once before the first handle.

namespace zt::net {

void EnsureCurlGlobal();

}  // namespace zt::net

#endif  // PLATFORM_NET_CURLGLOBAL_H
