// The two commands of orva-versions; each returns the program's exit code.
#pragma once

#include <string>

enum ExitCode {
    kExitOk = 0,             // check: no warnings; compare: an update is offered
    kExitFindings = 1,       // check: warnings; compare: no update
    kExitUsage = 2,          // wrong arguments
    kExitFileError = 3,      // the file cannot be read (check: as text)
    kExitBadVersion = 4,     // compare: the version string is not an add-on version
    kExitNotVersionsFile = 5 // compare: the file is no versions file (no text, no add-on line)
};

int RunCheck(const std::string& path);
int RunCompare(const std::string& path, const std::string& installedVersion);
