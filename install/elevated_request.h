// The command line of the elevated copy of the wizard: what the first copy
// passes (the installation folder and the chosen offer), and how the
// elevated copy reads it. Any program may start kelvarin.exe elevated with
// a command line of its choosing, so the reading trusts nothing it is given.
#pragma once

#include "catalogue/version_info.h"
#include "cstring.h"

#include <functional>

// The first word of the elevated copy's parameters.
constexpr char kElevatedUpgradeSwitch[] = "/elevated-upgrade";

// "/elevated-upgrade <folder> <id> <product> <version> <build> <urls>
// <extra>": the words separated by one blank, every byte outside
// [A-Za-z0-9] and "-._~:/\;=,+" written as %XX, so that blanks, quotes and
// code page 950 texts cross the command line unchanged. An empty word is "%".
CString ElevatedCopyParameters(const CString& folder, const CVersionInfo& offer);

enum class ElevatedRequest {
    kNone,           // an ordinary start: no elevated upgrade asked
    kAccepted,       // install the offer into the program's own folder
    kMalformed,      // the words are not as ElevatedCopyParameters writes them
    kForeignFolder,  // the folder is not the one holding this kelvarin.exe
    kNoKey,          // no package key is built in: nothing can be verified
    kNotSigned,      // the offer is not signed with the built-in key
};

// Reads the whole command line (program name first, quoted or not). An
// accepted request's offer is stored in *offer; the folder it names is only
// compared with ownFolder (case of single-byte letters and a trailing "\"
// ignored) and never used.
ElevatedRequest ReadElevatedRequest(const char* commandLine, const CString& ownFolder, bool keyBuiltIn,
                                    const std::function<bool(const CVersionInfo&)>& isSigned,
                                    CVersionInfo* offer);
