// Language modules in the test root's driver directory, and the stored language choice.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <windows.h>

// The driver directory C:\Windows\system32\spool\drivers\x64\3 on the host, created.
std::filesystem::path DriverDirectoryOnHost();

// Copies the built module `builtModule` into the driver directory as the module of `code`
// ("deu" gives cvamdeu.dll).
void InstallLanguageModule(const std::filesystem::path& builtModule, std::string_view code);
// Removes every language module from the driver directory.
void RemoveLanguageModules();

// Writes the DWORD "LANGID" under HKCU "SOFTWARE\Corvanta Ltd.\Lang".
void StoreLangId(DWORD langId);

// The file name of a module without its directory and extension ("cvamdeu"); empty for none.
std::u16string ModuleStem(HMODULE module);

// The built module of a language code ("deu" gives the built cvamdeu module).
std::filesystem::path BuiltLanguageModule(std::string_view code);
