// The few Win32 scalar types that portable code shares with the Windows build.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

typedef int BOOL;
typedef unsigned int UINT;
typedef std::uint32_t DWORD;
typedef std::uint16_t WORD;
typedef std::uint8_t BYTE;
typedef DWORD COLORREF;
typedef const char* LPCTSTR;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#endif
