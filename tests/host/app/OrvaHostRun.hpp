// orva-host run as a user runs it from a shell, with no input, a settings
// folder of the test's own and the host's own texts in international
// English unless the test asks for another language; extraEnv entries
// ("NAME=value") are added to its environment.
#pragma once

#include "ProgramRun.hpp"
#include "SettingsFolder.hpp"

#include <string>
#include <vector>

inline ProgramRun RunHost(const SettingsFolder& settings, const std::vector<std::string>& args,
                          const std::string& hostLanguage = "int", std::vector<std::string> extraEnv = {}) {
    extraEnv.push_back(settings.Environment());
    extraEnv.push_back("ORVA_HOST_LANGUAGE=" + hostLanguage);
    return RunProgram(ORVA_HOST_EXE, args, extraEnv);
}
