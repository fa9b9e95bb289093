// Any bytes as a package URL: the package file name is a plain file name,
// one that keeps the package directly in the temp folder.
#include "fuzz_check.h"
#include "install/target_path.h"

#include "cp950.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString name = PackageFileName(CString(std::string(reinterpret_cast<const char*>(data), size)));
    Require(!name.IsEmpty(), "the name is never empty");
    Require(name != "." && name != "..", "the name is not . or ..");
    // Characters, not bytes: the trail byte of a Big5 character may be "\".
    const std::string& text = name.str();
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = cp950::CharLength(text.data(), pos, text.size());
        const bool separator = length == 1 && (text[pos] == '\\' || text[pos] == '/' || text[pos] == ':');
        Require(!separator, "the name holds no \\, / or :");
        pos += length;
    }
    return 0;
}
