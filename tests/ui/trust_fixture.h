// The signed offers that the maker's tools made for the tests (tests/trust),
// as the UI tests read them.
#pragma once

#include <string>
#include <vector>

namespace uidriver {

// The six comma-separated fields of the offer line in a fixture file, the
// line break dropped.
std::vector<std::string> FixtureOfferFields(const std::string& fixture);

}  // namespace uidriver
