/*
 * Tests two parts of a package download. DownloadFailureText turns a result code, an HTTP status
 * and a path into the message the user sees. TryEachUrl walks a URL list through a fetch callback
 * and decides, from each result, whether to try the next URL or to stop.
 */
#include "install/download_result.h"
#include "install/mirror_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only kHttpError puts the status into the text. Both file failures name the path and share one
// text. The other codes are given status 0 and have texts of their own.
TEST(DownloadFailureText, NamesTheReasonOfTheLastUrl)
{
    struct Case {
        int result;
        int httpStatus;
        const char* text;
    } cases[] = {
        {kHttpError, 404, "電傳升級包失敗：伺服器回應 HTTP 404"},
        {kHttpError, 503, "電傳升級包失敗：伺服器回應 HTTP 503"},
        {kUrlNotOpened, 0, "電傳升級包失敗：無法連線到伺服器"},
        {kReadFailed, 0, "電傳升級包失敗：連線中斷"},
        {kTimedOut, 0, "電傳升級包失敗：伺服器沒有回應"},
        {kOffline, 0, "電傳升級包失敗：電腦沒有連上網路"},
        {kFileNotCreated, 0, "電傳升級包失敗：無法寫入 C:\\Bresmont\\temp\\a.zip"},
        {kFileNotWritten, 0, "電傳升級包失敗：無法寫入 C:\\Bresmont\\temp\\a.zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadFailureText(c.result, c.httpStatus, "C:\\Bresmont\\temp\\a.zip"), c.text) << c.result;
}

// Runs TryEachUrl over three URLs whose outcomes are given; returns the
// indices fetched and the outcome.
std::vector<int> Fetched(const std::vector<int>& results, DownloadOutcome& outcome)
{
    // Three URLs, so a test can see both stopping early and going on to the end.
    CStringArray urls;
    for (const char* url : {"http://a/p.zip", "http://b/p.zip", "http://c/p.zip"})
        urls.Add(url);
    std::vector<int> fetched;
    // The callback checks that the URL it is given matches its index, records the index, and
    // reports httpStatus 400 + index, so a test can tell whose status survived.
    outcome = TryEachUrl(urls, [&](int index, const CString& url) {
        EXPECT_EQ(url, urls[index]);
        fetched.push_back(index);
        return DownloadOutcome{results[static_cast<std::size_t>(index)], 400 + index};
    });
    return fetched;
}

// Server and connection failures move on to the next URL, while kFileNotWritten and
// kFileNotCreated end the list at once. The outcome is that of the last URL tried.
TEST(TryEachUrl, StopsAtTheFirstSuccessOrAtALocalFailure)
{
    struct Case {
        const char* what;
        std::vector<int> results;
        std::vector<int> fetched;
        int result;
    } cases[] = {
        {"first succeeds", {kDownloadOk, kDownloadOk, kDownloadOk}, {0}, kDownloadOk},
        {"second after a 404", {kHttpError, kDownloadOk, kHttpError}, {0, 1}, kDownloadOk},
        {"all fail: the last reason", {kHttpError, kTimedOut, kReadFailed}, {0, 1, 2}, kReadFailed},
        {"full disk ends the list", {kTimedOut, kFileNotWritten, kDownloadOk}, {0, 1}, kFileNotWritten},
        {"file not created ends it", {kFileNotCreated, kDownloadOk, kDownloadOk}, {0}, kFileNotCreated},
    };
    for (const Case& c : cases) {
        DownloadOutcome outcome;
        EXPECT_EQ(Fetched(c.results, outcome), c.fetched) << c.what;
        EXPECT_EQ(outcome.result, c.result) << c.what;
    }
    // Three 404s leave httpStatus 402, that is 400 + 2, so the status kept is the one from the
    // last URL.
    DownloadOutcome outcome;
    Fetched({kHttpError, kHttpError, kHttpError}, outcome);
    EXPECT_EQ(outcome.httpStatus, 402);
}

TEST(TryEachUrl, NoUrlIsNoSuccess)
{
    // With no URLs the callback must never run, which ADD_FAILURE would flag, and the result must
    // not be kDownloadOk.
    DownloadOutcome outcome = TryEachUrl(CStringArray(), [](int, const CString&) {
        ADD_FAILURE();
        return DownloadOutcome{kDownloadOk, 0};
    });
    EXPECT_NE(outcome.result, kDownloadOk);
}

}  // namespace
