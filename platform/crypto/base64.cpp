/*
 * Decodes base64 four characters at a time into up to three bytes, accepting '=' padding only in
 * the last group and refusing any text whose padded-away bits are not zero.
 */
#include "base64.h"

namespace {

// The value of a base64 digit, or -1.
int DigitValue(char ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A';
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9')
        return ch - '0' + 52;
    if (ch == '+')
        return 62;
    if (ch == '/')
        return 63;
    return -1;
}

}  // namespace

bool DecodeBase64(const char* text, std::size_t size, std::vector<unsigned char>& out)
{
    out.clear();
    // An empty text passes this check and yields no bytes.
    if (size % 4 != 0)
        return false;
    out.reserve(size / 4 * 3);
    for (std::size_t group = 0; group < size; group += 4) {
        const bool last = group + 4 == size;
        int padding = 0;
        if (last)
            padding = text[group + 3] != '=' ? 0 : text[group + 2] != '=' ? 1 : 2;
        unsigned long bits = 0;
        for (int i = 0; i < 4 - padding; ++i) {
            int value = DigitValue(text[group + i]);
            if (value < 0) {
                out.clear();
                return false;
            }
            bits = bits << 6 | static_cast<unsigned long>(value);
        }
        // Shifts the missing digits in as zeros so the group always fills 24 bits. Example "TQ==":
        // 19 and 16 give 0x4D0, shifted to 0x4D0000, so the result is the one byte 0x4D.
        bits <<= 6 * padding;
        // With one '=' the low 8 bits would be dropped, with two the low 16; nonzero bits there
        // would let a second text decode to the same bytes.
        const unsigned long paddedAway = padding == 0 ? 0 : bits & (padding == 1 ? 0xFFul : 0xFFFFul);
        if (paddedAway != 0) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<unsigned char>(bits >> 16));
        if (padding < 2)
            out.push_back(static_cast<unsigned char>(bits >> 8 & 0xFF));
        if (padding < 1)
            out.push_back(static_cast<unsigned char>(bits & 0xFF));
    }
    return true;
}
