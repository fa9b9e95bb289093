// The test "dorvane.exe" leaves a line per start in a file beside itself:
// <exe path>.ran, holding the working directory it was started in.
#pragma once

#include <string>

namespace uidriver {

inline std::string RunRecordPath(const std::string& exePath)
{
    return exePath + ".ran";
}

}  // namespace uidriver
