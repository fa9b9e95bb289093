// The application manifest of kelvarin.exe, read back from the built program:
// what it asks of Windows, and that the loader accepts it and binds the
// Common Controls 6 it names.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// kelvarin.exe as Wine sees it (drive Z: is the Unix root).
std::string KelvarinExe()
{
    std::string path = "Z:" KELVARIN_EXE;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string ManifestText()
{
    HMODULE exe = LoadLibraryExA(KelvarinExe().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!exe)
        return "";
    std::string text;
    HRSRC found = FindResourceA(exe, CREATEPROCESS_MANIFEST_RESOURCE_ID,
                                MAKEINTRESOURCEA(24));  // RT_MANIFEST
    if (found) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(exe, found)));
        if (data)
            text.assign(data, SizeofResource(exe, found));
    }
    FreeLibrary(exe);
    return text;
}

// The whole start tag of the first element with this name ("" when none).
std::string StartTag(const std::string& xml, const std::string& name)
{
    std::string::size_type at = xml.find("<" + name);
    while (at != std::string::npos) {
        char next = xml[at + 1 + name.size()];
        if (next == ' ' || next == '\n' || next == '>' || next == '/')
            return xml.substr(at, xml.find('>', at) - at + 1);
        at = xml.find("<" + name, at + 1);
    }
    return "";
}

// The text between the element's start and end tags.
std::string ElementText(const std::string& xml, const std::string& name)
{
    std::string tag = StartTag(xml, name);
    if (tag.empty())
        return "";
    std::string::size_type start = xml.find(tag) + tag.size();
    return xml.substr(start, xml.find("</" + name + ">", start) - start);
}

std::string DependencyTag(const std::string& xml)
{
    std::string dependency = xml.substr(xml.find("<dependentAssembly>"));
    return StartTag(dependency, "assemblyIdentity");
}

TEST(Manifest, NamesCommonControls6)
{
    std::string xml = ManifestText();
    ASSERT_NE(xml, "") << "no manifest resource in " << KelvarinExe();
    ASSERT_NE(xml.find("<dependentAssembly>"), std::string::npos);
    std::string tag = DependencyTag(xml);
    EXPECT_NE(tag.find("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("version=\"6.0.0.0\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("publicKeyToken=\"6595b64144ccf1df\""), std::string::npos) << tag;
}

TEST(Manifest, RunsAsInvoker)
{
    std::string tag = StartTag(ManifestText(), "requestedExecutionLevel");
    EXPECT_NE(tag.find("level=\"asInvoker\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("uiAccess=\"false\""), std::string::npos) << tag;
}

TEST(Manifest, IsSystemDpiAware)
{
    std::string xml = ManifestText();
    EXPECT_EQ(ElementText(xml, "dpiAware"), "true");
    EXPECT_EQ(ElementText(xml, "dpiAwareness"), "system");
}

TEST(Manifest, SupportsWindows7To11)
{
    std::string xml = ManifestText();
    const char* const kWindows[] = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    for (const char* id : kWindows)
        EXPECT_NE(xml.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos) << id;
}

// The program works in code page 950; a manifest code page would replace it.
TEST(Manifest, SetsNoCodePage)
{
    std::string xml = ManifestText();
    ASSERT_NE(xml, "");
    EXPECT_EQ(xml.find("activeCodePage"), std::string::npos) << "not even in a comment";
}

// The identity of the assembly that the active activation context takes
// comctl32.dll from; "" when none redirects it (the system's own).
std::wstring CommonControlsAssembly()
{
    ACTCTX_SECTION_KEYED_DATA found = {};
    found.cbSize = sizeof found;
    if (!FindActCtxSectionStringW(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                  ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &found))
        return L"";
    DWORD index = found.ulAssemblyRosterIndex;
    SIZE_T size = 0;
    QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::wstring identity;
    if (size > 0 && QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext,
                                 buffer.data(), size, &size)) {
        const auto* assembly =
            reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
        if (assembly->lpAssemblyEncodedAssemblyIdentity)
            identity = assembly->lpAssemblyEncodedAssemblyIdentity;
    }
    ReleaseActCtx(found.hActCtx);
    return identity;
}

// The loader takes the manifest as kelvarin.exe's own and resolves its
// dependency to the installed Common Controls 6: a malformed manifest would
// be refused here, and on Windows the program would not start at all.
TEST(Manifest, LoaderTakesCommonControls6FromIt)
{
    std::string exe = KelvarinExe();
    ACTCTXA context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = exe.c_str();
    context.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    HANDLE activation = CreateActCtxA(&context);
    ASSERT_NE(activation, INVALID_HANDLE_VALUE) << "error " << GetLastError();

    EXPECT_EQ(CommonControlsAssembly(), L"") << "this test program itself has no manifest";
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(activation, &cookie));
    std::wstring assembly = CommonControlsAssembly();
    DeactivateActCtx(0, cookie);
    EXPECT_NE(assembly.find(L"Microsoft.Windows.Common-Controls"), std::wstring::npos);
    EXPECT_NE(assembly.find(L"version=\"6."), std::wstring::npos);

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel = {};
    ASSERT_TRUE(QueryActCtxW(0, activation, nullptr, RunlevelInformationInActivationContext, &runLevel,
                             sizeof runLevel, nullptr));
    EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_FALSE(runLevel.UiAccess);
    ReleaseActCtx(activation);
}

}  // namespace
