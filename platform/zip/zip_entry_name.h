// Entry names as stored in an archive: UTF-8 when the entry says so,
// otherwise in the archive's own code page, 950 (Big5).
#pragma once

#include <string>

// Converts a stored name to UTF-8; false when it is not valid in its encoding.
bool DecodeZipEntryName(const std::string& stored, bool isUtf8, std::string& utf8);

// The reverse, for messages: UTF-8 to code page 950, '?' for a character
// Big5 lacks.
std::string ZipEntryNameInCp950(const std::string& utf8);
