// Code page 950 (Big5) character stepping: a byte 0x81..0xFE starts a
// double-byte character, every other byte is a character of its own.
#pragma once

#include <cstddef>

namespace cp950 {

inline bool IsLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

// Length in bytes of the character that starts at text[pos] within a text of
// `length` bytes; a lead byte at the very end counts as a one-byte character.
inline std::size_t CharLength(const char* text, std::size_t pos, std::size_t length)
{
    return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < length ? 2 : 1;
}

}  // namespace cp950
