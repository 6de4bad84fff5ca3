// The check that the kit and the add-on build for the host application as it
// is: its list of the host application's API (host/api/HostApplicationAPI.txt,
// whose head says what the check holds together), the names the headers of
// host/api declare (read with universal-ctags), and the names the sources
// use outside #if ORVA_HOST_EXTENSIONS.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace OrvaTest {

// The list's file name, in host/api.
constexpr const char kHostApplicationApiList[] = "HostApplicationAPI.txt";
// The header of orva-host's extensions, in host/api; in a set of names it
// stands for an #include of that header.
constexpr const char kHostExtensionsHeader[] = "HostExtensions.hpp";

struct NameUse {
    int line = 0;
    std::string name; // as the set of names holds it
};

// The uses, in order, of the names of `names` that C++ text makes where a
// build without the host extensions compiles it: outside the branch of
// #if ORVA_HOST_EXTENSIONS and of the #else (or #elif) of
// #if !ORVA_HOST_EXTENSIONS. Comments, literals and the members after "." or
// "->" are no uses; a qualified name is matched by its longest leading part
// that the set holds (DG::FileDialog::Save is a use of DG::FileDialog).
std::vector<NameUse> UnguardedUses(const std::string& text, const std::set<std::string>& names);

// The names the header declares outside classes, spelled with their
// namespaces, as the code names them; the members of a class come with it.
// False, with error set, when ctags (the path of universal-ctags) cannot be
// run or its answer read.
bool DeclaredNames(const std::string& ctags, const std::filesystem::path& header,
                   std::set<std::string>& names, std::string& error);

// The whole check of the sources in sourceFolders (their .cpp, .hpp, .h and
// .cc files, in subfolders too) against the headers and the list in
// apiFolder: one line per problem, "FILE:LINE: what", FILE named from the
// folder that holds it; none when everything holds.
std::vector<std::string> CheckHostApiNames(const std::string& ctags, const std::filesystem::path& apiFolder,
                                           const std::vector<std::filesystem::path>& sourceFolders);

} // namespace OrvaTest
