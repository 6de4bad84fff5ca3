// orva-host run as a user runs it from a shell, with no input, a settings
// folder of the test's own and the host's own texts in international
// English unless the test asks for another language.
#pragma once

#include "ProgramRun.hpp"
#include "SettingsFolder.hpp"

#include <string>
#include <vector>

inline ProgramRun RunHost(const SettingsFolder& settings, const std::vector<std::string>& args,
                          const std::string& hostLanguage = "int") {
    return RunProgram(ORVA_HOST_EXE, args, {settings.Environment(), "ORVA_HOST_LANGUAGE=" + hostLanguage});
}
