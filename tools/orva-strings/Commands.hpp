// The commands of orva-strings; each returns the program's exit code.
#pragma once

#include <string>
#include <vector>

enum ExitCode {
    kExitOk = 0,
    kExitFindings = 1,  // import: refused, nothing written; stats --strict: something is missing
    kExitUsage = 2,     // wrong arguments
    kExitFileError = 3, // the resources or the translators' files cannot be read, or written
};

struct ExportRequest {
    bool po = false;
    bool xliff = false;
    std::string folder;   // where the files go
    std::string bundle;   // the add-on bundle or resources folder
    std::string domain;   // "" for the bundle's name
    std::string pictures; // "" for none: orva-pictures' folder
};

int RunExport(const ExportRequest& request);
int RunImport(const std::string& folder, const std::string& bundle, bool dryRun);
int RunStats(const std::string& bundle, bool strict, bool verbose);
