// The session token of the browser host: the secret that every request
// driving the session carries.
#ifndef RIRUDIR_APP_CADHOST_SERVE_TOKEN_H_
#define RIRUDIR_APP_CADHOST_SERVE_TOKEN_H_

#include <string>
#include <string_view>

namespace cadhost::serve {

// A new token: 128 bits from the kernel's random source, as 32 lower-case
// hexadecimal digits. Returns "" when the random source cannot be read.
std::string NewSessionToken();

// True when `given` equals `token`, compared in time that does not depend on
// where they differ. An empty token matches nothing.
bool TokenMatches(std::string_view given, std::string_view token);

}  // namespace cadhost::serve

#endif  // RIRUDIR_APP_CADHOST_SERVE_TOKEN_H_
