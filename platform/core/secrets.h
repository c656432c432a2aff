// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_SECRETS_H
#define PLATFORM_CORE_SECRETS_H

// Texts that must never reach a log: passwords and log-ins the user typed.
// Whoever receives such a text registers it for as long as it is held; the
// log writers pass every line through Redact.

#include <string>
#include <string_view>

namespace zt::secrets {

// Thread-safe.  A secret shorter than three bytes is replaced only where
// it stands as a word of its own (not inside a longer run of letters and
// digits), so it cannot blank out parts of ordinary words.
void Register(std::string_view secret);
void Forget(std::string_view secret);
void ForgetAll();

// The text with every registered secret replaced by "****".
std::string Redact(std::string_view text);

}  // namespace zt::secrets

#endif  // PLATFORM_CORE_SECRETS_H
