/*
 * Tries the URLs in array order and stops at success or a local failure; an empty list returns the
 * default kUrlNotOpened outcome.
 */
#include "mirror_list.h"

DownloadOutcome TryEachUrl(const CStringArray& urls,
                           const std::function<DownloadOutcome(int, const CString&)>& fetch)
{
    DownloadOutcome outcome;
    for (int index = 0; index < urls.GetSize(); ++index) {
        outcome = fetch(index, urls[index]);
        if (outcome.result == kDownloadOk || IsLocalFailure(outcome.result))
            break;
    }
    return outcome;
}
