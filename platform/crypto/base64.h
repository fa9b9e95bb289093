// Strict standard base64 (RFC 4648 alphabet, "=" padding) for the keys and
// signatures the wizard checks.
#pragma once

#include <cstddef>
#include <vector>

// The bytes of the text, or false (out emptied) for a character outside the
// alphabet, a length that is not a multiple of four, misplaced padding, or
// padded-away bits that are not zero: each byte string has one valid text.
bool DecodeBase64(const char* text, std::size_t size, std::vector<unsigned char>& out);
