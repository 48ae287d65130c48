// The version resources of the built programs, read back the way Explorer's
// Details tab reads them: GetFileVersionInfoA and VerQueryValueA. The files
// lie beside this test program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/exe_path.h"

namespace {

// The whole resource of one file; empty when it has none.
std::vector<char> ReadVersionInfo(const std::string& path) {
  DWORD unused = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &unused);
  std::vector<char> data(size);
  if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, data.data())) data.clear();
  return data;
}

// A string value of the Finnish, Windows-1252 block, in the ANSI code page.
std::string StringValue(std::vector<char>& data, const char* name) {
  std::string query = std::string("\\StringFileInfo\\040B04E4\\") + name;
  char* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
      value == nullptr)
    return "(missing)";
  return std::string(value);
}

struct Case {
  const char* file;
  DWORD file_type;
  const char* description;  // Windows-1252
  const char* product;
  const char* copyright;    // Windows-1252
};

const Case kCases[] = {
    {"Ruutix.dll", VFT_DLL, "Ruutix: TV-ohjelmatiedot ty\xf6p\xf6yd\xe4lle", "Ruutix",
     "\xa9 Ruutix-tiimi"},
    {"Kalendo.dll", VFT_DLL, "Kalendo: nimip\xe4iv\xe4t, juhlap\xe4iv\xe4t ja liputusp\xe4iv\xe4t",
     "Kalendo",
     "Nimip\xe4iv\xe4t \xa9 Helsingin yliopiston almanakkatoimisto; \xa9 Kalendo-tiimi"},
    {"plughost.exe", VFT_APP, "plughost: liit\xe4nn\xe4isten ajo komentorivilt\xe4",
     "Ruutix-Kalendo", "\xa9 Ruutix- ja Kalendo-tiimi"},
};

TEST(VersionResourceTest, ProgramsCarryTheProjectVersionAndTheirNames) {
  // The texts hold Windows-1252 letters: compare them in that code page.
  ASSERT_EQ(1252u, GetACP());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    std::vector<char> data = ReadVersionInfo(platform::BesideExecutable(c.file));
    ASSERT_FALSE(data.empty()) << "no version resource";

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), length);
    EXPECT_EQ(VS_FFI_SIGNATURE, fixed->dwSignature);
    const DWORD ms = MAKELONG(PROJECT_VERSION_MINOR, PROJECT_VERSION_MAJOR);
    const DWORD ls = MAKELONG(0, PROJECT_VERSION_PATCH);
    EXPECT_EQ(ms, fixed->dwFileVersionMS);
    EXPECT_EQ(ls, fixed->dwFileVersionLS);
    EXPECT_EQ(ms, fixed->dwProductVersionMS);
    EXPECT_EQ(ls, fixed->dwProductVersionLS);
    EXPECT_EQ(c.file_type, fixed->dwFileType);

    // The language and code page that Explorer looks the strings up by.
    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(4u, length);
    EXPECT_EQ(0x040B, translation[0]);
    EXPECT_EQ(1252, translation[1]);

    EXPECT_EQ(PROJECT_VERSION, StringValue(data, "FileVersion"));
    EXPECT_EQ(PROJECT_VERSION, StringValue(data, "ProductVersion"));
    EXPECT_EQ(c.file, StringValue(data, "OriginalFilename"));
    EXPECT_EQ(c.product, StringValue(data, "ProductName"));
    EXPECT_EQ(c.description, StringValue(data, "FileDescription"));
    EXPECT_EQ(c.copyright, StringValue(data, "LegalCopyright"));
  }
}

}  // namespace
