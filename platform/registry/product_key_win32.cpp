#include "product_key.h"

#include <windows.h>

#include <cstring>

namespace {

const char kProductKeyPath[] = "SOFTWARE\\Quenzel R&D\\Halvik";

// Every value is read into a buffer of this size, so a text holds at most
// 99 bytes plus its terminating zero.
const DWORD kValueBufferSize = 100;

class RegistryProductKey : public ProductKey {
public:
    explicit RegistryProductKey(HKEY key) : m_hKey(key) {}
    RegistryProductKey(const RegistryProductKey&) = delete;
    RegistryProductKey& operator=(const RegistryProductKey&) = delete;
    ~RegistryProductKey() override { RegCloseKey(m_hKey); }

    CString ReadText(const char* name) const override
    {
        char buffer[kValueBufferSize];
        DWORD size = 0;
        if (!Query(name, REG_SZ, buffer, size))
            return CString();
        // The registry does not enforce the terminator of a REG_SZ value: a
        // text that fills the whole buffer without one is too long.
        const void* end = std::memchr(buffer, 0, size);
        if (end)
            return CString(buffer);
        if (size == kValueBufferSize)
            return CString();
        return CString(buffer, static_cast<int>(size));
    }

    int ReadNumber(const char* name) const override
    {
        DWORD buffer[kValueBufferSize / sizeof(DWORD)];
        DWORD size = 0;
        if (!Query(name, REG_DWORD, buffer, size) || size != sizeof(DWORD))
            return 0;
        return static_cast<int>(buffer[0]);
    }

private:
    // True when the value exists, has the expected type and fits the buffer;
    // `size` then holds the number of bytes copied.
    bool Query(const char* name, DWORD expectedType, void* buffer, DWORD& size) const
    {
        DWORD type = REG_NONE;
        size = kValueBufferSize;
        LONG result = RegQueryValueExA(m_hKey, name, nullptr, &type,
                                       static_cast<BYTE*>(buffer), &size);
        return result == ERROR_SUCCESS && type == expectedType;
    }

    HKEY m_hKey;
};

}  // namespace

std::unique_ptr<ProductKey> OpenProductKey()
{
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_CURRENT_USER, kProductKeyPath, &key) != ERROR_SUCCESS)
        return nullptr;
    return std::make_unique<RegistryProductKey>(key);
}
