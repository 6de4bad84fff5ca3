// orva-host run as a user runs it: what it prints, and how it fails.
#include "TempFolder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable; RunHost hands it on, so the host runs
// in the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// An exit code of -1 remains if the program could not be started.
struct HostRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as written; a file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the host to its end with both output streams sent to files in a temporary folder. Unlike
// pipes, files cannot fill up and block the child while the parent sits in waitpid.
HostRun RunHost(const std::vector<std::string>& args) {
    TempFolder folder;
    const fs::path out = folder.Path() / "out";
    const fs::path err = folder.Path() / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The strings own the text that argv points into, so the list must be complete before the
    // pointers are taken; adding to it later could move them.
    std::vector<std::string> all = {ORVA_HOST_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);

    HostRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, ORVA_HOST_EXE, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A death by signal is reported as a shell does it: signal 11 gives 139, which no expected
        // exit code here matches.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read after waitpid, when the child has finished writing, and before the temporary folder
    // goes out of scope.
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

const std::string kMenuOutput = "OrvaSuiteLibrary 22.0 (AC220)\n"
                                "Menu: OrvaSuite Library\n"
                                "  1  About OrvaSuite Library…\n"
                                "  2  Language…\n"
                                "  3  Check for updates…\n"
                                "  4  Automatic update check\n"
                                "  5  Information…\n";

TEST(OrvaHostRunTest, ShowsTheBuiltAddonAndItsMenu) {
    // Without options the host must load the same add-on as when its path is given, so both runs
    // share one expected output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--addon", ORVA_ADDON_BUNDLE}}) {
        const HostRun run = RunHost(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, kMenuOutput);
        EXPECT_EQ(run.err, "");
    }
}

// The three bundles fail at successive stages: no folder at all, a module file that is plain text,
// and a real module that lacks the required export.
TEST(OrvaHostRunTest, ABundleThatCannotBeUsedGivesOneErrorLine) {
    TempFolder folder;
    const fs::path text = folder.Write("Text.bundle/Text.so", "not a module\n").parent_path();
    const fs::path plain = folder.Path() / "Plain.bundle";
    fs::create_directories(plain);
    // The module carries the name of its bundle folder, as in Text.bundle above.
    fs::copy_file(ORVA_NO_EXPORTS_MODULE, plain / "Plain.so");
    struct Case {
        std::string bundle;
        std::string error;
    };
    const Case cases[] = {
        {(folder.Path() / "Missing.bundle").string(), "no add-on bundle at"},
        {text.string(), "cannot load"},
        {plain.string(), "does not export GetExportedFuncAddrs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        const HostRun run = RunHost({"--addon", c.bundle});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(run.err.rfind("orva-host: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(OrvaHostRunTest, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string outStart;
        std::string errStart;
    };
    // Wrong usage ends with 2, which keeps it apart from the 1 of a bundle that cannot be used. A
    // repeated option counts as wrong usage too.
    const Case cases[] = {
        {{"--version"}, 0, "orva-host 22.0.4\n", ""},
        {{"--help"}, 0, "usage: orva-host [--addon PATH]", ""},
        {{"--addon"}, 2, "", "usage: orva-host [--addon PATH]"},
        {{"--bogus"}, 2, "", "usage: orva-host [--addon PATH]"},
        {{"--addon", "a", "--addon", "b"}, 2, "", "usage: orva-host [--addon PATH]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
        const HostRun run = RunHost(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
        // An empty prefix matches any text, so a stream that should stay silent needs this check
        // of its own.
        if (c.outStart.empty()) {
            EXPECT_EQ(run.out, "");
        }
        if (c.errStart.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
}

} // namespace
