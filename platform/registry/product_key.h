// Read-only access to the product's own registry key,
// HKEY_CURRENT_USER\SOFTWARE\Quenzel R&D\Halvik, which the product's
// installer writes.
#pragma once

#include "cstring.h"

#include <memory>

class ProductKey {
public:
    virtual ~ProductKey() = default;

    // A value that is missing, of another type or longer than 99 bytes reads
    // as empty text or 0.
    virtual CString ReadText(const char* name) const = 0;
    virtual int ReadNumber(const char* name) const = 0;
};

// Null when the key cannot be opened.
std::unique_ptr<ProductKey> OpenProductKey();
