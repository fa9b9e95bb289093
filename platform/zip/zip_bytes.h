// Little-endian fields of zip records.
#pragma once

#include <cstdint>

inline std::uint16_t ZipU16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t ZipU32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(ZipU16(p)) | static_cast<std::uint32_t>(ZipU16(p + 2)) << 16;
}

inline std::uint64_t ZipU64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(ZipU32(p)) | static_cast<std::uint64_t>(ZipU32(p + 4)) << 32;
}
