// DownloadFile against the test server on 127.0.0.1, with and without a
// window that owns the progress page's bar (1012) and rate line (1014):
// what is stored, how failures are told apart, and continued downloads.
#include "install/download_worker.h"

#include <commctrl.h>
#include "unused_local_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kRateId = 1014;
const int kProgressId = 1012;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ServerRoot() { return Env("KELVARIN_TEST_ROOT"); }

std::string UrlOnPort(const std::string& port, const std::string& pathAndQuery)
{
    return "http://127.0.0.1:" + port + "/" + pathAndQuery;
}

std::string Url(const std::string& pathAndQuery)
{
    return UrlOnPort(Env("KELVARIN_TEST_PORT"), pathAndQuery);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Bytes that differ from chunk to chunk, so that a lost or repeated chunk shows.
std::string Body(std::size_t size)
{
    std::string body(size, '\0');
    unsigned value = 12345;
    for (char& byte : body) {
        value = value * 1103515245u + 12345u;
        byte = static_cast<char>(value >> 16);
    }
    return body;
}

// A stand-in for the progress page: a window with the bar and the rate line.
class PageWindow {
public:
    PageWindow()
    {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        m_window = CreateWindowExA(0, "STATIC", "page", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200,
                                   nullptr, nullptr, nullptr, nullptr);
        CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 20, m_window,
                        reinterpret_cast<HMENU>(kProgressId), nullptr, nullptr);
        CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 40, 300, 20, m_window,
                        reinterpret_cast<HMENU>(kRateId), nullptr, nullptr);
        SendDlgItemMessageA(m_window, kProgressId, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    }
    ~PageWindow() { DestroyWindow(m_window); }

    HWND Handle() const { return m_window; }
    int Bar() const { return static_cast<int>(SendDlgItemMessageA(m_window, kProgressId, PBM_GETPOS, 0, 0)); }
    std::string RateLine() const
    {
        char text[128] = {};
        GetDlgItemTextA(m_window, kRateId, text, sizeof text);
        return text;
    }

private:
    HWND m_window;
};

class DownloadFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ServerRoot().empty()) << "run under tools/with-test-server";
        m_outDir = ServerRoot() + "\\out";
        CreateDirectoryA(m_outDir.c_str(), nullptr);
        WriteAll(ServerRoot() + "\\package.zip", m_body);
    }

    std::string Target(const std::string& name) const { return m_outDir + "\\" + name; }

    // DownloadFile with the short time-out of these tests.
    static int Download(HWND window, const std::string& url, const std::string& target, int* httpStatus = nullptr)
    {
        int status = 0;
        return DownloadFile(window, kRateId, kProgressId, url.c_str(), target.c_str(), kTimeoutMs,
                            httpStatus ? httpStatus : &status);
    }

    // The Range and If-Range headers of the requests for path, in order.
    static std::vector<std::string> RangesAsked(const std::string& pathAndQuery)
    {
        std::vector<std::string> asked;
        std::istringstream log(ReadAll(ServerRoot() + "\\ranges.log"));
        std::string line;
        while (std::getline(log, line)) {
            if (line.compare(0, pathAndQuery.size() + 2, "/" + pathAndQuery + " ") == 0)
                asked.push_back(line.substr(pathAndQuery.size() + 2));
        }
        return asked;
    }

    static const DWORD kTimeoutMs = 2000;
    const std::string m_body = Body(5 * 16384 + 1000);  // 81 KB, not a whole number of chunks
    std::string m_outDir;
};

TEST_F(DownloadFileTest, StoresBodiesAsTheServerSendsThem)
{
    struct Case {
        const char* query;   // appended to the package URL
        int result;
        std::size_t stored;  // bytes of the body that end up in the file
        int bar;
        const char* lineStart;
    } cases[] = {
        {"", kDownloadOk, 5 * 16384 + 1000, 100, "80 KB / 80 KB @ "},
        {"?nolength=1", kDownloadOk, 5 * 16384 + 1000, 0, "80 KB / 0 KB @ "},
        {"?rate=400", kDownloadOk, 5 * 16384 + 1000, 100, "80 KB / 80 KB @ "},
        {"?cut=40000", kReadFailed, 40000, 48, "39 KB / 80 KB @ "},
        // Reads wait for whole chunks: what came of the third is lost.
        {"?stall=40000", kTimedOut, 32768, 39, "32 KB / 80 KB @ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        for (bool withWindow : {false, true}) {
            PageWindow page;
            std::string target = Target("package.zip");
            WriteAll(target, Body(200000));  // an earlier, longer file is truncated
            DeleteFileA((target + ".resume").c_str());
            int result = Download(withWindow ? page.Handle() : nullptr, Url(std::string("package.zip") + c.query),
                                  target);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(ReadAll(target), m_body.substr(0, c.stored));
            // A finished download leaves no record behind; a broken one
            // leaves what it takes to continue it.
            EXPECT_EQ(Exists(target + ".resume"), result != kDownloadOk);
            if (!withWindow) {
                EXPECT_EQ(page.Bar(), 0);
                EXPECT_EQ(page.RateLine(), "");
                continue;
            }
            // The page ends on the figures of the last chunk received.
            EXPECT_EQ(page.Bar(), c.bar);
            EXPECT_EQ(page.RateLine().rfind(c.lineStart, 0), 0u) << page.RateLine();
            EXPECT_EQ(page.RateLine().substr(page.RateLine().size() - 5), " KB/s");
        }
    }
}

TEST_F(DownloadFileTest, FirstChunkRateUsesTenMilliseconds)
{
    WriteAll(ServerRoot() + "\\one.zip", Body(16384));
    PageWindow page;
    ASSERT_EQ(Download(page.Handle(), Url("one.zip"), Target("one.zip")), kDownloadOk);
    EXPECT_EQ(page.RateLine(), "16 KB / 16 KB @ 1600.0 KB/s");
    EXPECT_EQ(page.Bar(), 100);
}

TEST_F(DownloadFileTest, EmptyBodySucceedsWithoutDisplay)
{
    WriteAll(ServerRoot() + "\\empty.zip", "");
    PageWindow page;
    std::string target = Target("empty.zip");
    WriteAll(target, "old");
    EXPECT_EQ(Download(page.Handle(), Url("empty.zip"), target), kDownloadOk);
    EXPECT_TRUE(Exists(target));
    EXPECT_EQ(ReadAll(target), "");
    EXPECT_EQ(page.RateLine(), "");
}

TEST_F(DownloadFileTest, AnErrorStatusIsAFailureAndStoresNothing)
{
    for (int status : {404, 500, 302}) {
        SCOPED_TRACE(status);
        std::string target = Target("error.zip");
        int httpStatus = 0;
        std::string query = status == 404 ? "missing.zip" : "package.zip?status=" + std::to_string(status);
        EXPECT_EQ(Download(nullptr, Url(query), target, &httpStatus), kHttpError);
        EXPECT_EQ(httpStatus, status);
        EXPECT_FALSE(Exists(target));
    }
}

TEST_F(DownloadFileTest, FailuresReportTheirCode)
{
    // Exactly the longest URL the worker keeps, and one character more.
    std::string longest = Url("package.zip?pad=");
    longest += std::string(kMaxDownloadText - longest.size(), 'x');
    std::string tooLong = longest + "x";
    // A creatable file whose path is one character over the limit.
    std::string longTarget = Target(std::string(kMaxDownloadText - m_outDir.size(), 'a'));

    struct Case {
        const char* what;
        std::string url;
        std::string target;
        int result;
    } cases[] = {
        {"longest URL", longest, Target("long.zip"), kDownloadOk},
        {"URL over the limit", tooLong, Target("too-long.zip"), kUrlNotOpened},
        {"target path over the limit", Url("package.zip?deep=1"), longTarget, kUrlNotOpened},
        {"no server", UrlOnPort(std::to_string(UnusedLocalPort()), "package.zip"), Target("refused.zip"), kUrlNotOpened},
        {"not http", "ftp://127.0.0.1/package.zip", Target("ftp.zip"), kUrlNotOpened},
        {"no answer before the time-out", Url("package.zip?delay=6000"), Target("silent.zip"), kTimedOut},
        {"target not creatable", Url("package.zip?dir=1"), m_outDir + "\\no-such-dir\\a.zip", kFileNotCreated},
        // A full disk: the test's set-up links this name to /dev/full.
        {"disk full", Url("package.zip?full=1"), ServerRoot() + "\\full\\package.zip", kFileNotWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Download(nullptr, c.url, c.target), c.result);
        if (c.result != kFileNotWritten) {
            EXPECT_EQ(Exists(c.target), c.result == kDownloadOk);
        }
    }
    // Nothing was fetched for the over-long texts, not even a cut-down URL.
    std::string log = ReadAll(ServerRoot() + "\\requests.log");
    EXPECT_NE(log.find(longest.substr(longest.find("/package.zip"))), std::string::npos);
    EXPECT_EQ(log.find("deep=1"), std::string::npos);
    EXPECT_EQ(log.find("/package.zip?pad=x"), log.rfind("/package.zip?pad=x"));
    EXPECT_NE(log.find("dir=1"), std::string::npos);  // the request went out before the file failed
}

// The first request of each URL below breaks off at 40000 bytes; the next
// one continues from there when the server can vouch that the file is the
// same.
TEST_F(DownloadFileTest, ABrokenDownloadContinuesWhereItStopped)
{
    struct Case {
        const char* fault;
        std::size_t kept;
    } cases[] = {{"cut=40000", 40000}, {"stall=40000", 32768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        std::string query = std::string("package.zip?once=1&") + c.fault;
        std::string target = Target(std::string(c.fault).substr(0, 3) + ".zip");
        ASSERT_NE(Download(nullptr, Url(query), target), kDownloadOk);
        ASSERT_EQ(ReadAll(target).size(), c.kept);

        PageWindow page;
        ASSERT_EQ(Download(page.Handle(), Url(query), target), kDownloadOk);
        EXPECT_EQ(ReadAll(target), m_body);
        EXPECT_FALSE(Exists(target + ".resume"));
        std::vector<std::string> asked = RangesAsked(query);
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0], "- -");
        std::string range = "bytes=" + std::to_string(c.kept) + "- \"";
        EXPECT_EQ(asked[1].rfind(range, 0), 0u) << asked[1];  // with the ETag
        // The whole package's figures; the rate of this run's bytes only.
        EXPECT_EQ(page.Bar(), 100);
        EXPECT_EQ(page.RateLine().rfind("80 KB / 80 KB @ ", 0), 0u) << page.RateLine();
    }
}

TEST_F(DownloadFileTest, ADownloadStartsOverWhenTheRestCannotBeTrusted)
{
    struct Case {
        const char* what;
        const char* query;
        bool rangeAsked;
    } cases[] = {
        {"no validator", "package.zip?once=1&cut=40000&validators=none", false},
        {"weak ETag only", "package.zip?once=1&cut=40000&validators=weak", false},
        {"Last-Modified only", "package.zip?once=1&cut=40000&validators=date", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string target = Target("over.zip");
        DeleteFileA((target + ".resume").c_str());
        ASSERT_EQ(Download(nullptr, Url(c.query), target), kReadFailed);
        ASSERT_EQ(Download(nullptr, Url(c.query), target), kDownloadOk);
        EXPECT_EQ(ReadAll(target), m_body);
        std::vector<std::string> asked = RangesAsked(c.query);
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1] != "- -", c.rangeAsked) << asked[1];
    }
}

TEST_F(DownloadFileTest, AChangedFileOnTheServerIsFetchedWhole)
{
    const std::string query = "changing.zip?once=1&cut=40000";
    WriteAll(ServerRoot() + "\\changing.zip", Body(90000));
    std::string target = Target("changing.zip");
    ASSERT_EQ(Download(nullptr, Url(query), target), kReadFailed);

    std::string changed = m_body;
    changed[0] ^= 1;
    WriteAll(ServerRoot() + "\\changing.zip", changed);  // a new ETag
    ASSERT_EQ(Download(nullptr, Url(query), target), kDownloadOk);
    EXPECT_EQ(ReadAll(target), changed);
    EXPECT_NE(RangesAsked(query).at(1), "- -");  // asked for the rest, got all of it
}

TEST_F(DownloadFileTest, APartialFileAsLongAsThePackageIsFetchedAgain)
{
    const std::string query = "package.zip?once=1&cut=100";
    std::string target = Target("long-partial.zip");
    ASSERT_EQ(Download(nullptr, Url(query), target), kReadFailed);
    WriteAll(target, Body(200000));  // longer than the package: the server answers 416
    ASSERT_EQ(Download(nullptr, Url(query), target), kDownloadOk);
    EXPECT_EQ(ReadAll(target), m_body);
    std::vector<std::string> asked = RangesAsked(query);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].rfind("bytes=200000- ", 0), 0u);
    EXPECT_EQ(asked[2], "- -");
}

TEST_F(DownloadFileTest, AnotherUrlDoesNotContinueThePartialFile)
{
    std::string target = Target("mirror.zip");
    ASSERT_EQ(Download(nullptr, Url("package.zip?once=1&cut=40000&m=1"), target), kReadFailed);
    ASSERT_EQ(Download(nullptr, Url("package.zip?m=2"), target), kDownloadOk);
    EXPECT_EQ(ReadAll(target), m_body);
    EXPECT_EQ(RangesAsked("package.zip?m=2").at(0), "- -");
}

}  // namespace
