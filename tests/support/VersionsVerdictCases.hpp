// Files as an update server might send them, with the one verdict that both
// the add-on's update check and `orva-versions compare` must give on each:
// an update, nothing new, or no versions file at all (which the check
// reports as a failed check, never as "up to date").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaTest {

enum class Verdict { Update, UpToDate, NotVersionsFile };

struct VerdictCase {
    const char* name;
    std::string bytes;     // the file as served
    const char* installed; // the installed version string
    Verdict verdict;
};

inline const char kInstalledVersion[] = "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018";

// Bytes that look like nothing: a fixed pseudo-random run, zero bytes included.
inline std::string NoiseBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::uint32_t state = 2463534242u;
    for (char& b : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// ASCII text as UTF-16LE after its byte-order mark.
inline std::string Utf16LE(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

inline std::vector<VerdictCase> VerdictCases() {
    const std::string newRelease = "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\n";
    const std::string sameRelease = "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\n";
    const std::string bom = "\xEF\xBB\xBF";
    const char* edu = "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018 Edu";
    using V = Verdict;
    return {
        {"a later date", newRelease, kInstalledVersion, V::Update},
        {"the same release", sameRelease, kInstalledVersion, V::UpToDate},
        {"a higher version of the same date", "OrvaSuiteLibrary 22.1.0.2300 (AC220) 03/08/2018\n",
         kInstalledVersion, V::UpToDate},
        {"an earlier date", "OrvaSuiteLibrary 22.0.3.2100 (AC220) 01/06/2018\n", kInstalledVersion,
         V::UpToDate},
        {"another host mark", "OrvaSuiteLibrary 22.0.5.2300 (AC230) 15/10/2018\n", kInstalledVersion,
         V::UpToDate},
        {"the next release of the host", "OrvaSuiteLibrary 23.0.0.100 (AC220) 15/10/2018\n",
         kInstalledVersion, V::UpToDate},
        {"only another add-on", "OrvaSuiteTools 22.0.5.2300 (AC220) 15/10/2018\n", kInstalledVersion,
         V::UpToDate},
        {"the education edition", "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018 Edu\n", kInstalledVersion,
         V::UpToDate},
        {"the education edition, installed", "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018 ita Edu\n", edu,
         V::Update},
        {"the full edition, for an education one", newRelease, edu, V::UpToDate},
        {"among comments, a library, a message and text",
         "* versions\nMESSAGE 01/10/2018\n# Autumn\nOrvaSuite 20/10/2018\n# new parts\n" + newRelease +
             "# faster\nnonsense line\n",
         kInstalledVersion, V::Update},
        {"a later line cannot take it back", newRelease + sameRelease, kInstalledVersion, V::Update},
        {"lines ending in CR LF", "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\r\n", kInstalledVersion,
         V::Update},
        {"lines ending in a lone CR", "* versions\rOrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\r",
         kInstalledVersion, V::Update},
        {"UTF-8 with its mark", bom + newRelease, kInstalledVersion, V::Update},
        {"UTF-16 with its mark", Utf16LE(newRelease), kInstalledVersion, V::Update},
        // Not UTF-8: read in the default 8-bit encoding, still a versions file.
        {"Latin-1 text", "OrvaSuite 01/08/2018\n# biblioth\xE8que\n" + newRelease, kInstalledVersion,
         V::Update},
        // What a server sends when it is not the versions file.
        {"an empty file", "", kInstalledVersion, V::NotVersionsFile},
        {"blank lines only", "\n\r\n  \t\n", kInstalledVersion, V::NotVersionsFile},
        {"an HTML error page",
         "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n<body><h1>Not "
         "Found</h1></body></html>\n",
         kInstalledVersion, V::NotVersionsFile},
        {"a text with no version line", "The server is down for maintenance.\nPlease come back later.\n",
         kInstalledVersion, V::NotVersionsFile},
        {"random bytes", NoiseBytes(4096), kInstalledVersion, V::NotVersionsFile},
        {"only libraries and messages", "OrvaSuite 20/10/2018\nMESSAGE 01/10/2018\n# news\n",
         kInstalledVersion, V::NotVersionsFile},
        {"a commented-out entry", "*OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\n", kInstalledVersion,
         V::NotVersionsFile},
        {"a version of three parts", "OrvaSuiteLibrary 22.0.5 (AC220) 15/10/2018\n", kInstalledVersion,
         V::NotVersionsFile},
        {"a version line after a zero byte", std::string("garbage\0", 8) + newRelease, kInstalledVersion,
         V::NotVersionsFile},
        // A mark that promises UTF-8 the bytes do not keep: no text at all.
        {"a UTF-8 mark before bytes that are not UTF-8", bom + "OrvaSuite\xFF\xFE 20/10/2018\n" + newRelease,
         kInstalledVersion, V::NotVersionsFile},
    };
}

} // namespace OrvaTest
