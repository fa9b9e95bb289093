// A stand-in for the product's programs ("dorvane.exe" and the names the
// guard tests copy it to). Each start appends its working directory to
// <exe path>.ran; with the argument "wait" it then stays running until killed.
#include "driver/fake_product_record.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    char exePath[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exePath, sizeof exePath);
    char directory[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof directory, directory);

    if (FILE* record = std::fopen(uidriver::RunRecordPath(exePath).c_str(), "ab")) {
        std::fprintf(record, "%s\r\n", directory);
        std::fclose(record);
    }
    if (std::strstr(commandLine, "wait"))
        Sleep(INFINITE);
    return 0;
}
