#include "platform/crypto/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* text;
    bool valid;
    std::string bytes;
};

TEST(DecodeBase64, StrictStandardAlphabetWithPadding)
{
    const Case cases[] = {
        {"", true, ""},
        {"Zg==", true, "f"},
        {"Zm8=", true, "fo"},
        {"Zm9v", true, "foo"},
        {"Zm9vYmFy", true, "foobar"},
        {"+/+/", true, "\xFB\xFF\xBF"},
        {"Zg", false, ""},          // padding left out
        {"Zm9", false, ""},
        {"Zg=", false, ""},
        {"Z===", false, ""},        // one digit cannot make a byte
        {"Zg==Zm9v", false, ""},    // padding before the end
        {"Zm=v", false, ""},
        {"Zh==", false, ""},        // padded-away bits set: a second text for "f"
        {"Zm9=", false, ""},
        {"Zm9v-_==", false, ""},    // the URL-safe alphabet
        {"Zm9 v", false, ""},
        {"Zm9v\n", false, ""},
        {"Zm\x80v", false, ""},
    };
    for (const Case& test : cases) {
        std::vector<unsigned char> out = {1, 2, 3};
        const std::string text = test.text;
        EXPECT_EQ(DecodeBase64(text.data(), text.size(), out), test.valid) << text;
        EXPECT_EQ(std::string(out.begin(), out.end()), test.bytes) << text;
    }
}

}  // namespace
