// Parse and sort time of a large catalogue answer; prints a markdown table.
#include "version_catalog.h"

#include "platform/inet/robot_internet.h"
#include "settings/upgrade_settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

CUpgradeSettings& AppSettings()
{
    static CUpgradeSettings settings;
    return settings;
}

CString DefaultVersionURL()
{
    return "http://127.0.0.1/version/version.php";
}

int CRobotInternet::httpGet(const CString&, CString&, int&, CString&)
{
    return 0;
}

namespace {

const int kOffers = 100000;
const int kRuns = 7;

CString MakeBody()
{
    std::mt19937 random(7);
    std::string body = "1|" + std::to_string(kOffers);
    for (int i = 0; i < kOffers; ++i) {
        body += "|12,Bresmont," + std::to_string(random() % 10) + "." + std::to_string(random() % 40) + "," +
                std::to_string(random() % 1000) + ",http://127.0.0.1/packages/p" + std::to_string(i) +
                ".zip;http://127.0.0.1/mirror/p" + std::to_string(i) + ".zip,extra";
    }
    return CString(std::move(body));
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main()
{
    AppSettings().m_nProductID = 12;
    const CString body = MakeBody();
    std::vector<double> parse, sort, total;
    for (int run = 0; run < kRuns; ++run) {
        CVersionCatalog catalog;
        catalog.SetProductName("Bresmont");
        auto start = std::chrono::steady_clock::now();
        if (catalog.ParseCatalog(body) != 1 || catalog.m_offers.GetCount() != kOffers) {
            std::fprintf(stderr, "unexpected parse result\n");
            return 1;
        }
        auto parsed = std::chrono::steady_clock::now();
        catalog.SortOffers(TRUE);
        auto sorted = std::chrono::steady_clock::now();
        parse.push_back(Milliseconds(parsed - start));
        sort.push_back(Milliseconds(sorted - parsed));
        total.push_back(Milliseconds(sorted - start));
    }
    std::printf("## Catalogue: parse and sort\n\n");
    std::printf("%d offers (%.1f MB answer), median of %d runs, Release build without sanitizers.\n\n", kOffers,
                body.GetLength() / 1e6, kRuns);
    std::printf("| Step | Median time (ms) |\n|---|---|\n");
    std::printf("| `ParseCatalog` | %.1f |\n", Median(parse));
    std::printf("| `SortOffers(TRUE)` | %.1f |\n", Median(sort));
    std::printf("| Parse and sort | %.1f |\n", Median(total));
    return 0;
}
