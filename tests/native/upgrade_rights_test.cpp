// Whether the wizard installs itself, asks for an elevated copy of itself,
// or tells the user that administrator rights are needed: every answer the
// platform can give, in one table.
#include "install/upgrade_rights.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The platform as the case describes it, writing down what it was asked.
class ScriptedHost : public UpgradeRightsHost {
public:
    // Defaults describe an unwritable folder, a process that is not elevated, and an elevated copy
    // that starts and closes normally.
    bool writable = false;
    bool elevated = false;
    ElevatedStart start = ElevatedStart::kStarted;
    unsigned exitCode = kElevatedCopyClosed;
    // Every call appends a token, so the text shows which questions were asked, in order, and that
    // none came after the decision.
    std::string calls;

    // The logged folder shows that the probe is of the folder passed to ObtainUpgradeRights.
    bool CanWriteFolder(const CString& folder) override
    {
        calls += "probe(" + folder.str() + ") ";
        return writable;
    }
    bool IsElevated() override
    {
        calls += "token ";
        return elevated;
    }
    ElevatedStart StartElevatedCopy(const CString& parameters) override
    {
        calls += "runas(" + parameters.str() + ") ";
        return start;
    }
    unsigned WaitForElevatedCopy() override
    {
        calls += "hide+wait ";
        return exitCode;
    }
    void ShowWizard() override { calls += "show "; }
};

struct RightsCase {
    const char* name;
    bool writable;
    bool elevated;
    bool keyBuiltIn;
    ElevatedStart start;
    unsigned exitCode;
    UpgradeRights expected;
    const char* calls;
};

// The rows follow the decision order. A writable folder ends it at the probe. Otherwise an
// elevated process installs here. Otherwise, without the built-in key, rights are missing. With
// the key, the elevated copy is started and its exit code decides.
const RightsCase kCases[] = {
    {"Writable", true, false, true, ElevatedStart::kStarted, 0, UpgradeRights::kInstallHere,
     "probe(C:\\B) "},
    {"WritableWithoutKey", true, false, false, ElevatedStart::kStarted, 0, UpgradeRights::kInstallHere,
     "probe(C:\\B) "},
    {"NotWritableElevated", false, true, true, ElevatedStart::kStarted, 0, UpgradeRights::kInstallHere,
     "probe(C:\\B) token "},
    {"NotWritableNotElevatedWithKey", false, false, true, ElevatedStart::kStarted, kElevatedCopyClosed,
     UpgradeRights::kDoneByElevatedCopy, "probe(C:\\B) token runas(/elevated-upgrade x) hide+wait "},
    {"ElevatedCopyAsksForTheProduct", false, false, true, ElevatedStart::kStarted, kElevatedCopyStartProduct,
     UpgradeRights::kDoneAndStartProduct, "probe(C:\\B) token runas(/elevated-upgrade x) hide+wait "},
    {"NotWritableNotElevatedWithoutKey", false, false, false, ElevatedStart::kStarted, 0, UpgradeRights::kMissing,
     "probe(C:\\B) token "},
    {"Declined", false, false, true, ElevatedStart::kDeclined, 0, UpgradeRights::kMissing,
     "probe(C:\\B) token runas(/elevated-upgrade x) "},
    {"NotStarted", false, false, true, ElevatedStart::kNotStarted, 0, UpgradeRights::kMissing,
     "probe(C:\\B) token runas(/elevated-upgrade x) "},
    {"ElevatedCopyRefused", false, false, true, ElevatedStart::kStarted, kElevatedCopyRefused,
     UpgradeRights::kMissing, "probe(C:\\B) token runas(/elevated-upgrade x) hide+wait show "},
    {"ElevatedCopyCrashed", false, false, true, ElevatedStart::kStarted, 0xC0000005u, UpgradeRights::kMissing,
     "probe(C:\\B) token runas(/elevated-upgrade x) hide+wait show "},
};

class Rights : public testing::TestWithParam<RightsCase> {};

// A declined or unstarted copy never hides the wizard, so no "show" follows. Once the wizard has
// waited on a copy, any exit code other than the two known ones, a crash code included, shows it
// again and reports rights missing.
TEST_P(Rights, DecidesAndAsksOnlyWhatItNeeds)
{
    const RightsCase& c = GetParam();
    ScriptedHost host;
    host.writable = c.writable;
    host.elevated = c.elevated;
    host.start = c.start;
    host.exitCode = c.exitCode;
    // The key flag and the parameters go straight into the call; the host scripts only the
    // platform's answers.
    EXPECT_EQ(ObtainUpgradeRights(host, "C:\\B", c.keyBuiltIn, "/elevated-upgrade x"), c.expected);
    EXPECT_EQ(host.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Table, Rights, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RightsCase>& info) { return std::string(info.param.name); });

}  // namespace
