// This tree as a subproject of an add-on's own project (add_subdirectory,
// FetchContent): by default it builds what an add-on links and nothing
// more; the options bring in the rest.
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Configures the fixture project in a folder of its own; the targets a
// default build of it makes, or empty when the configuration failed.
std::vector<std::string> BuiltTargets(const ScratchFolder& build, const std::vector<std::string>& options,
                                      std::string& log) {
    std::vector<std::string> args = {"-S",
                                     ORVA_FIXTURE_DIR,
                                     "-B",
                                     build.Path(),
                                     "-G",
                                     ORVA_GENERATOR,
                                     "-DORVA_TREE=" ORVA_SOURCE_DIR,
                                     "-DCMAKE_C_COMPILER=" ORVA_C_COMPILER,
                                     "-DCMAKE_CXX_COMPILER=" ORVA_CXX_COMPILER};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramRun configure = RunProgram(ORVA_CMAKE, args);
    log = configure.out + configure.err;
    if (configure.exitCode != 0)
        return {};
    return Lines(build.Read("built-targets.txt"));
}

bool Has(const std::vector<std::string>& targets, const std::string& target) {
    for (const std::string& t : targets)
        if (t == target)
            return true;
    return false;
}

TEST(Subproject, ByDefaultBuildsOnlyTheKitTheGlueAndTheRuntime) {
    ScratchFolder build;
    std::string log;
    const std::vector<std::string> targets = BuiltTargets(build, {}, log);
    // The parent's own add-on, made with the kit's bundle function, and
    // what it links (the runtime with its network module): no test, tool,
    // host, benchmark or library add-on.
    EXPECT_EQ(targets, (std::vector<std::string>{"Fixture", "bwkit", "orva_glue", "orva_kit_resources",
                                                 "orva_net", "orva_runtime"}))
        << log;
    // Nothing for CTest either.
    EXPECT_FALSE(build.Exists("orva/tests")) << log;
}

TEST(Subproject, BuildsTheRestWhenAskedFor) {
    struct Case {
        const char* option;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"-DORVA_BUILD_TOOLS=ON",
         {"orva-settings", "orva-versions", "orva-mkpdf", "orva-strings"},
         {"orva-host", "OrvaSuiteLibrary"}},
        {"-DORVA_BUILD_HOST=ON", {"orva-host", "orva_host_core"}, {"orva-settings", "OrvaSuiteLibrary"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ScratchFolder build;
        std::string log;
        const std::vector<std::string> targets =
            BuiltTargets(build, {c.option, "-DORVA_BUILD_MANPAGES=OFF"}, log);
        ASSERT_FALSE(targets.empty()) << log;
        for (const std::string& target : c.present)
            EXPECT_TRUE(Has(targets, target)) << target;
        for (const std::string& target : c.absent)
            EXPECT_FALSE(Has(targets, target)) << target;
    }
    // The tests need the host, the add-on and the tools, and the add-on the
    // host and the tools (they draw and typeset its guides); each says so.
    const std::pair<const char*, const char*> needs[] = {
        {"-DORVA_BUILD_TESTS=ON", "ORVA_BUILD_TESTS needs ORVA_BUILD_HOST"},
        {"-DORVA_BUILD_ADDON=ON", "ORVA_BUILD_ADDON needs ORVA_BUILD_HOST and ORVA_BUILD_TOOLS"},
    };
    for (const auto& [option, message] : needs) {
        SCOPED_TRACE(option);
        ScratchFolder build;
        std::string log;
        EXPECT_TRUE(BuiltTargets(build, {option}, log).empty());
        EXPECT_NE(log.find(message), std::string::npos) << log;
    }
}

// The add-on's own code is compiled with the kit's switch of the host
// extensions, so that it can guard its own use of them alike.
TEST(Subproject, HandsTheAddonTheKitsSwitchOfTheHostExtensions) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "ORVA_HOST_EXTENSIONS=1"},
        {{"-DORVA_HOST_EXTENSIONS=OFF"}, "ORVA_HOST_EXTENSIONS=0"},
    };
    for (const auto& [options, definition] : cases) {
        SCOPED_TRACE(definition);
        ScratchFolder build;
        std::string log;
        ASSERT_FALSE(BuiltTargets(build, options, log).empty()) << log;
        const std::vector<std::string> definitions = Lines(build.Read("kit-definitions.txt"));
        EXPECT_TRUE(Has(definitions, definition)) << build.Read("kit-definitions.txt");
    }
}

} // namespace
