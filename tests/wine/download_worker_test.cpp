// DownloadFile against the test server on 127.0.0.1, with and without a
// window that owns the progress page's bar (1012) and rate line (1014).
#include "install/download_worker.h"

#include <commctrl.h>
#include "unused_local_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        for (bool withWindow : {false, true}) {
            PageWindow page;
            std::string target = Target("package.zip");
            WriteAll(target, Body(200000));  // an earlier, longer file is truncated
            int result = DownloadFile(withWindow ? page.Handle() : nullptr, kRateId, kProgressId,
                                      Url(std::string("package.zip") + c.query).c_str(), target.c_str());
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(ReadAll(target), m_body.substr(0, c.stored));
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
    std::string target = Target("one.zip");
    ASSERT_EQ(DownloadFile(page.Handle(), kRateId, kProgressId, Url("one.zip").c_str(), target.c_str()),
              kDownloadOk);
    EXPECT_EQ(page.RateLine(), "16 KB / 16 KB @ 1600.0 KB/s");
    EXPECT_EQ(page.Bar(), 100);
}

TEST_F(DownloadFileTest, EmptyBodySucceedsWithoutDisplay)
{
    WriteAll(ServerRoot() + "\\empty.zip", "");
    PageWindow page;
    std::string target = Target("empty.zip");
    WriteAll(target, "old");
    EXPECT_EQ(DownloadFile(page.Handle(), kRateId, kProgressId, Url("empty.zip").c_str(), target.c_str()),
              kDownloadOk);
    EXPECT_TRUE(Exists(target));
    EXPECT_EQ(ReadAll(target), "");
    EXPECT_EQ(page.RateLine(), "");
}

TEST_F(DownloadFileTest, ErrorPageIsStoredAsThePackage)
{
    std::string target = Target("missing.zip");
    EXPECT_EQ(DownloadFile(nullptr, kRateId, kProgressId, Url("missing.zip").c_str(), target.c_str()),
              kDownloadOk);
    EXPECT_NE(ReadAll(target).find("404"), std::string::npos);
}

TEST_F(DownloadFileTest, FailuresReportTheirCodeAndSendNothingElse)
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
        {"target not creatable", Url("package.zip?dir=1"), m_outDir + "\\no-such-dir\\a.zip", kFileNotCreated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DownloadFile(nullptr, kRateId, kProgressId, c.url.c_str(), c.target.c_str()), c.result);
        EXPECT_EQ(Exists(c.target), c.result == kDownloadOk);
    }
    // Nothing was fetched for the over-long texts, not even a cut-down URL.
    std::string log = ReadAll(ServerRoot() + "\\requests.log");
    EXPECT_NE(log.find(longest.substr(longest.find("/package.zip"))), std::string::npos);
    EXPECT_EQ(log.find("deep=1"), std::string::npos);
    EXPECT_EQ(log.find("/package.zip?pad=x"), log.rfind("/package.zip?pad=x"));
    EXPECT_NE(log.find("dir=1"), std::string::npos);  // the request went out before the file failed
}

}  // namespace
