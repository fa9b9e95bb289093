// The offer's package URLs as mirrors of one package: each is tried in turn
// until one delivers it.
#pragma once

#include "collections.h"
#include "cstring.h"
#include "install/download_result.h"

#include <functional>

struct DownloadOutcome {
    int result = kUrlNotOpened;
    int httpStatus = 0;  // for kHttpError
};

// Fetches urls in order with fetch (given the URL's index) and stops at the
// first success. A local failure ends the list at once, since another
// server would not help. Returns the outcome of the last URL tried.
DownloadOutcome TryEachUrl(const CStringArray& urls,
                           const std::function<DownloadOutcome(int, const CString&)>& fetch);
