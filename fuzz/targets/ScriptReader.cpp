// The script reader on any text: a refused script gives a message naming the
// file and the line first; an accepted one has its steps in the order and on the
// lines of the file, each with the verb its own words give.
#include "FuzzCheck.hpp"
#include "FuzzTargets.hpp"
#include "screen/Script.hpp"

#include <string>

namespace OrvaFuzz {

int FuzzScriptReader(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    orva::screen::Script script;
    std::string error;
    if (!orva::screen::Script::Parse(text, "check.script", script, error)) {
        ORVA_FUZZ_CHECK_SAYS(error.rfind("check.script:", 0) == 0, error);
        // (A word of the script that it quotes is shown as it is, line breaks included.)
        ORVA_FUZZ_CHECK_SAYS(error.size() > 13 && error[13] >= '0' && error[13] <= '9', error);
        return 0;
    }
    int line = 0;
    for (const orva::screen::ScriptStep& step : script.Steps()) {
        ORVA_FUZZ_CHECK(step.line > line);
        line = step.line;
        ORVA_FUZZ_CHECK(!step.source.empty());
        ORVA_FUZZ_CHECK(step.seconds >= 0.0);
    }
    return 0;
}

} // namespace OrvaFuzz
