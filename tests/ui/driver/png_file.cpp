/*
 * Builds a PNG in memory from an RgbImage and writes it with WriteWholeFile: each row gets a
 * filter byte, the rows are deflated with zlib into one IDAT chunk, and IHDR, IDAT and IEND chunks
 * follow the signature.
 */
#include "png_file.h"

#include "paths.h"

#include <zlib.h>

namespace uidriver {

namespace {

void AppendBigEndian(std::string& out, std::uint32_t value)
{
    // Most significant byte first: 300 gives the bytes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void AppendChunk(std::string& out, const char type[4], const std::string& data)
{
    // The length counts only the data, while the CRC covers the four type bytes and the data
    // together.
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    AppendBigEndian(out, crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                               static_cast<uInt>(typed.size())));
}

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image)
{
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    // The pixel data must match the size: a 2x3 image has rowBytes 6 and needs 18 pixel bytes,
    // otherwise nothing is written.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != rowBytes * image.height)
        return false;

    // Each row starts with its filter type; 0 leaves the bytes as they are.
    std::string raw;
    raw.reserve((rowBytes + 1) * image.height);
    for (int row = 0; row < image.height; ++row) {
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(image.pixels.data()) + row * rowBytes, rowBytes);
    }
    // compressBound gives a worst-case size for the buffer; compress2 writes the actual size back
    // into packedSize, and the buffer is then cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string header;
    AppendBigEndian(header, static_cast<std::uint32_t>(image.width));
    AppendBigEndian(header, static_cast<std::uint32_t>(image.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter set, no interlace

    std::string file("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(file, "IHDR", header);
    AppendChunk(file, "IDAT", packed);
    AppendChunk(file, "IEND", "");
    return WriteWholeFile(path, file);
}

}  // namespace uidriver
