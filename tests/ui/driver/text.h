// Window texts are code page 950 bytes; failure messages read better as UTF-8.
#pragma once

#include <string>

namespace uidriver {

std::string Utf8(const std::string& big5);

}  // namespace uidriver
