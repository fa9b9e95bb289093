/*
 * Reads a trust fixture file and splits its one offer line into six comma-separated fields.
 */
#include "trust_fixture.h"

#include "paths.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace uidriver {

std::vector<std::string> FixtureOfferFields(const std::string& fixture)
{
    std::string line = ReadWholeFile(WindowsPath(std::string(TRUST_FIXTURES) + "/" + fixture));
    line = line.substr(0, line.find_last_not_of("\r\n") + 1);
    std::vector<std::string> fields;
    // Looping while start <= size keeps a trailing empty field: "a,b," gives "a", "b" and "".
    for (std::size_t start = 0, end; start <= line.size(); start = end + 1) {
        end = std::min(line.find(',', start), line.size());
        fields.push_back(line.substr(start, end - start));
    }
    EXPECT_EQ(fields.size(), 6u) << fixture << ": " << line;
    // A wrong count is only reported, not fatal; resize then pads or cuts to six so callers can
    // index every field.
    fields.resize(6);
    return fields;
}

}  // namespace uidriver
