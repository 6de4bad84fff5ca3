// The commands a new add-on developer types, run as written on a fresh
// clone of the tree: the README's package block (the packages are unpacked
// into the test's folder where the block installs them, never onto the
// machine) and the developers' guide's first build, of the first add-on
// the guide shows, of the example in the clone, and against the packages.
// HOME is the test's own, so ~/orva-kit is too.
#include "DebianPackages.hpp"
#include "GuideBlocks.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The tree as a clone of it holds it now: every file git tracks or would
// track, as it is in the working tree.
bool CopyTree(const std::string& source, const std::string& clone, std::string& problem) {
    const ProgramRun files = RunProgram(
        FindProgram("git"), {"-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"});
    if (files.exitCode != 0) {
        problem = "not a git work tree: " + files.err;
        return false;
    }
    std::size_t copied = 0;
    for (std::size_t at = 0; at < files.out.size();) {
        const std::size_t end = files.out.find('\0', at);
        const std::string file = files.out.substr(at, end - at);
        at = end + 1;
        const fs::path from = fs::path(source) / file;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec)))
            continue; // deleted in the working tree
        const fs::path to = fs::path(clone) / file;
        fs::create_directories(to.parent_path(), ec);
        if (fs::is_symlink(fs::symlink_status(from, ec)))
            fs::copy_symlink(from, to, ec);
        else
            fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            problem = file + ": " + ec.message();
            return false;
        }
        ++copied;
    }
    return copied > 0;
}

// Runs a command line of a block with sh, in folder; arguments are $1, $2, ...
ProgramRun Shell(const std::string& line, const std::string& folder, const std::vector<std::string>& env,
                 const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> args = {"-c", "cd \"$0\" && " + line, folder};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return RunProgram("/bin/sh", args, env);
}

TEST(FreshClone, TheReadmesPackageBlockAndTheGuidesFirstBuildWorkAsWritten) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.IsValid());
    const std::string clone = scratch / "clone";
    const std::string root = scratch / "root"; // where the packages are "installed"
    ASSERT_TRUE(scratch.MakeFolder("home"));
    std::string problem;
    ASSERT_TRUE(CopyTree(ORVA_SOURCE_DIR, clone, problem)) << problem;
    // At most four build jobs, whatever nproc would say otherwise: the block's
    // -j"$(nproc)" on a shared machine.
    const std::vector<std::string> env = {"HOME=" + scratch / "home", "OMP_THREAD_LIMIT=4"};

    const std::vector<std::string> block =
        guide::MarkedCommands(ScratchFolder::ReadPath(clone + "/README.md"), "package block");
    ASSERT_GE(block.size(), 4u);
    bool unpacked = false;
    for (const std::string& line : block) {
        SCOPED_TRACE(line);
        const std::string install = "apt-get install ";
        if (line.rfind(install, 0) == 0) {
            // What apt-get would install, unpacked into the test's folder instead.
            const std::string words = line.substr(install.size(), line.find('#') - install.size());
            const ProgramRun run =
                Shell("for deb in " + words + "; do dpkg-deb -x \"$deb\" \"$1\" || exit 1; done", clone, env,
                      {root});
            ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
            unpacked = true;
            continue;
        }
        const ProgramRun run = Shell(line, clone, env);
        ASSERT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 20000 ? run.out.size() - 20000 : 0)
                                   << run.err;
    }
    ASSERT_TRUE(unpacked) << "the block installs no packages";
    for (const std::string& name : package::PackageNames())
        EXPECT_TRUE(fs::exists(root + "/usr/share/doc/" + name + "/copyright")) << name;
    EXPECT_TRUE(fs::exists(scratch / "home/orva-kit/bin/orva-host"));
    // Made in a folder of its own, the packages name it nowhere.
    EXPECT_EQ(package::FilesHolding(root, clone), std::vector<std::string>{});

    // The guide's first build, as written, with warnings as errors.
    const std::string guideText = ScratchFolder::ReadPath(clone + "/docs/ADDON-GUIDE.md");
    const std::vector<std::string> firstBuild = guide::MarkedCommands(guideText, "first build");
    ASSERT_FALSE(firstBuild.empty());
    std::vector<std::string> strict = env;
    strict.push_back("CXXFLAGS=-Wall -Wextra -Werror");
    auto build = [&](const std::string& project, const std::vector<std::string>& environment) {
        for (const std::string& line : firstBuild) {
            SCOPED_TRACE(project + ": " + line);
            const ProgramRun run = Shell(line, project, environment);
            if (run.exitCode != 0)
                return ::testing::AssertionFailure() << run.out << run.err;
        }
        return ::testing::AssertionSuccess();
    };

    // The first add-on made of what the guide shows alone, against ~/orva-kit.
    for (const guide::CodeBlock& code : guide::CodeBlocks(guideText)) {
        if (!code.file.empty()) {
            ASSERT_TRUE(scratch.Write("first/" + code.file, code.text));
        }
    }
    ASSERT_TRUE(build(scratch / "first", strict));
    const ProgramRun listed =
        RunProgram(scratch / "home/orva-kit/bin/orva-host",
                   {"--addon", scratch / "first/build/HelloAddon.bundle", "--list"},
                   {"ORVA_SETTINGS_DIR=" + scratch / "settings", "ORVA_HOST_LANGUAGE=int"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("┌─ Menu 32501 “Hello”\n"), std::string::npos) << listed.out;

    // The example in the clone, with its own test.
    const std::string example = clone + "/examples/hello-addon";
    ASSERT_TRUE(build(example, strict));
    const ProgramRun tested =
        RunProgram(FindProgram("ctest"), {"--test-dir", example + "/build", "--output-on-failure"}, env);
    EXPECT_EQ(tested.exitCode, 0) << tested.out << tested.err;

    // Against the packages: ~/orva-kit of another home leads to their /usr.
    ASSERT_TRUE(scratch.MakeFolder("home-packages"));
    std::error_code ec;
    fs::create_directory_symlink(root + "/usr", scratch / "home-packages/orva-kit", ec);
    ASSERT_FALSE(ec) << ec.message();
    for (const guide::CodeBlock& code : guide::CodeBlocks(guideText)) {
        if (!code.file.empty()) {
            ASSERT_TRUE(scratch.Write("packaged/" + code.file, code.text));
        }
    }
    ASSERT_TRUE(build(scratch / "packaged", {"HOME=" + scratch / "home-packages", "OMP_THREAD_LIMIT=4",
                                             "CXXFLAGS=-Wall -Wextra -Werror"}));
    const ProgramRun packaged = RunProgram(
        root + "/usr/bin/orva-host", {"--addon", scratch / "packaged/build/HelloAddon.bundle", "--list"},
        {"ORVA_SETTINGS_DIR=" + scratch / "settings", "ORVA_HOST_LANGUAGE=int"});
    EXPECT_EQ(packaged.exitCode, 0) << packaged.err;
    EXPECT_NE(packaged.out.find("┌─ Menu 32501 “Hello”\n"), std::string::npos) << packaged.out;
}

} // namespace
