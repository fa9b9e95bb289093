// Parse and sort time of a large catalogue answer, and time and peak memory
// of the largest hostile one; prints a markdown section.
#include "version_catalog.h"

#include "platform/inet/robot_internet.h"
#include "settings/upgrade_settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

// One settings object for the whole run, made on first call; main sets its product id to 12 before
// any parse.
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

// The large answer holds 100000 offers; main expects only min(kOffers,
// CVersionCatalog::kMaxOffers) of them to be kept.
const int kOffers = 100000;
const int kRuns = 7;
// 64 << 20 = 67108864 bytes, the size the hostile answer is built up to.
const std::size_t kBodyCap = 64u << 20;

// Builds "1|100000" and then one "|"-separated record per offer: a first field of 12, the product
// name, a random version (0–9 "." 0–39), a random build (0–999), two package URLs joined by ";",
// and "extra". The fixed seed 7 gives the same answer on every run, so the medians of separate
// runs compare.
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

// Takes its vector by value and sorts that copy. For an even count it returns the upper of the two
// middle values; for 7 runs it returns index 3, the fourth smallest.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// ru_maxrss is the peak resident set over the process's whole life, taken here as kilobytes, so
// dividing by 1024 gives MiB.
double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// One run of ParseHostileAnswer. A kept of -1 means ParseCatalog did not return 1.
struct Hostile {
    double milliseconds;
    int kept;
    double peakMiB;
};

// A body-cap answer of "12|" (21 million offer fields), parsed and sorted
// once. Run first, so that the process's peak resident memory is this
// answer's. With no product name every field is an offer and the parse
// stops at the limit; with one, no field is, and all are read.
Hostile ParseHostileAnswer(const char* productName)
{
    // The header "1|x|" is followed by "12|" for as long as three more bytes fit, so the text
    // never passes kBodyCap. Reserving first keeps the build to one allocation.
    std::string text = "1|x|";
    text.reserve(kBodyCap);
    while (text.size() + 3 <= kBodyCap)
        text += "12|";
    CString body(std::move(text));
    CVersionCatalog catalog;
    catalog.SetProductName(productName);
    // The clock starts after the body is built, so only the parse and the sort are timed.
    auto start = std::chrono::steady_clock::now();
    if (catalog.ParseCatalog(std::move(body)) != 1)
        return {0, -1, 0};
    catalog.SortOffers(TRUE);
    auto sorted = std::chrono::steady_clock::now();
    return {Milliseconds(sorted - start), catalog.m_offers.GetCount(), PeakResidentMiB()};
}

}  // namespace

int main()
{
    // Product id 12 is the number that every offer field in both answers begins with.
    AppSettings().m_nProductID = 12;
    // Both hostile runs come first. The second run's peak is the process's peak, so it already
    // includes the first run's.
    const Hostile hostile = ParseHostileAnswer("");
    const Hostile filtered = ParseHostileAnswer("Bresmont");
    const CString body = MakeBody();
    // The parse keeps at most kMaxOffers, so the 100000 offers yield whichever of the two counts
    // is smaller.
    const int kept = std::min(kOffers, CVersionCatalog::kMaxOffers);
    std::vector<double> parse, sort, total;
    for (int run = 0; run < kRuns; ++run) {
        CVersionCatalog catalog;
        catalog.SetProductName("Bresmont");
        auto start = std::chrono::steady_clock::now();
        // Every run also checks both hostile results: the unfiltered one must keep as many as the
        // large answer, and the filtered one none. Any mismatch exits with 1 before a table is
        // printed.
        if (catalog.ParseCatalog(body) != 1 || catalog.m_offers.GetCount() != kept || hostile.kept != kept ||
            filtered.kept != 0) {
            std::fprintf(stderr, "unexpected parse result\n");
            return 1;
        }
        auto parsed = std::chrono::steady_clock::now();
        // The sort is timed apart from the parse; total spans both steps.
        catalog.SortOffers(TRUE);
        auto sorted = std::chrono::steady_clock::now();
        parse.push_back(Milliseconds(parsed - start));
        sort.push_back(Milliseconds(sorted - parsed));
        total.push_back(Milliseconds(sorted - start));
    }
    std::printf("## Catalogue: parse and sort\n\n");
    // GetLength divided by 1e6 gives decimal megabytes.
    std::printf("%d offers (%.1f MB answer), of which the first %d are kept; median of %d runs, Release "
                "build without sanitizers.\n\n",
                kOffers, body.GetLength() / 1e6, kept, kRuns);
    std::printf("| Step | Median time (ms) |\n|---|---|\n");
    std::printf("| `ParseCatalog` | %.1f |\n", Median(parse));
    std::printf("| `SortOffers(TRUE)` | %.1f |\n", Median(sort));
    std::printf("| Parse and sort | %.1f |\n", Median(total));
    std::printf("\nThe largest hostile answer, 64 MiB of `12|` (21 million offer fields), one run each:\n\n");
    std::printf("| Installed product name | Offers kept | Parse and sort (ms) | Peak resident memory (MiB) |\n");
    std::printf("|---|---|---|---|\n");
    std::printf("| none: every field is an offer | %d | %.0f | %.0f |\n", hostile.kept, hostile.milliseconds,
                hostile.peakMiB);
    std::printf("| Bresmont: every field is read | %d | %.0f | %.0f |\n", filtered.kept, filtered.milliseconds,
                filtered.peakMiB);
    std::printf("\nThe peak is the whole process's and includes the 64 MiB answer itself.\n");
    return 0;
}
