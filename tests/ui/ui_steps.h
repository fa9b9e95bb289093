// Steps that several UI tests take on their way to what they check.
#pragma once

#include "scenario.h"
#include "wizard.h"

#include <gtest/gtest.h>
#include <string>

namespace uidriver {

// The catalogue answer of the usual example: for the installed Bresmont 2.0
// build 290 (product 12) it offers 2.2/310 (two package URLs) and 2.1/305,
// plus offers that must not show (2.0/290, another product id, another name).
std::string ExampleCatalogue(const Scenario& scenario);

// A URL of the served file that the server sends at the given pace. It
// ends in "/<file name>" so that the wizard stores the package under that
// name (the pace itself travels in the query).
std::string PacedUrl(const Scenario& scenario, const std::string& fileName, int kilobytesPerSecond);

// Starts the wizard and presses Next on the welcome page.
testing::AssertionResult OpenVersionPage(Wizard& wizard);

// Selects the row of the offer list and waits for Next to follow it.
testing::AssertionResult ChooseOffer(Wizard& wizard, int row);

// From the version page: chooses the row, presses Next and waits until the
// progress page has finished the upgrade and enabled Next.
testing::AssertionResult UpgradeWithOffer(Wizard& wizard, int row);

// Presses the button and waits for the page to be shown.
testing::AssertionResult PressAndReach(Wizard& wizard, int buttonId, Page page);

}  // namespace uidriver
