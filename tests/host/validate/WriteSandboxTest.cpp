// The validator's private view of the file system: a child's writes
// anywhere but its real folder are all told and none lands on the disk;
// its writes in its real folder land; it cannot take the view apart; its
// end, by exit or by signal, is told with its changes; and where the
// kernel refuses namespaces the child runs unwatched and the run says why.
#include "WriteSandbox.hpp"
#include "DenyNamespaces.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace orva::validate;
namespace fs = std::filesystem;
using Kind = FileChange::Kind;

SandboxSpec SpecIn(const ScratchFolder& scratch) {
    fs::create_directories(scratch / "job/view");
    SandboxSpec spec;
    spec.realFolders = {scratch / "job"};
    spec.viewFolder = scratch / "job/view";
    return spec;
}

void Append(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::app) << text;
}

TEST(WriteSandbox, TellsEveryFileTheChildWritesOutsideItsFolderAndNoneOfItLands) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Write("outside/kept.txt", "before"));
    ASSERT_TRUE(scratch.Write("outside/gone.txt", "x"));
    ASSERT_TRUE(scratch.Write("outside/opened.txt", "same"));
    const std::string outside = scratch / "outside";
    const SandboxRun run = RunWatched(SpecIn(scratch), [&] {
        Append(outside + "/new.txt", "new");
        Append(outside + "/kept.txt", " and after");
        ::unlink((outside + "/gone.txt").c_str());
        fs::create_directories(outside + "/made/deeper");
        Append(outside + "/made/deeper/inner.txt", "inner");
        ::close(::open((outside + "/opened.txt").c_str(), O_RDWR)); // opened for writing, left as it was
        Append(scratch / "job/landed.txt", "landed");
        // With no capability left, the child cannot take the view apart.
        const bool mounted = ::mount("tmpfs", outside.c_str(), "tmpfs", 0, nullptr) == 0;
        const bool unmounted = ::umount2("/proc", MNT_DETACH) == 0;
        Append(scratch / "job/undone.txt", std::to_string(mounted) + std::to_string(unmounted));
        return 7;
    });
    ASSERT_TRUE(run.watched) << run.refusal;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 7) << run.status;
    EXPECT_EQ(run.changes, (std::vector<FileChange>{
                               {outside + "/gone.txt", Kind::Removed},
                               {outside + "/kept.txt", Kind::Changed},
                               {outside + "/made", Kind::Created},
                               {outside + "/made/deeper", Kind::Created},
                               {outside + "/made/deeper/inner.txt", Kind::Created},
                               {outside + "/new.txt", Kind::Created},
                           }));
    EXPECT_EQ(run.changesLeftOut, 0u);
    EXPECT_TRUE(run.gaps.empty()) << run.gaps.front();
    // Nothing of it reached the disk; what it wrote in its folder did.
    EXPECT_EQ(scratch.Read("outside/kept.txt"), "before");
    EXPECT_EQ(scratch.Read("outside/gone.txt"), "x");
    EXPECT_FALSE(fs::exists(outside + "/new.txt"));
    EXPECT_FALSE(fs::exists(outside + "/made"));
    EXPECT_EQ(scratch.Read("job/landed.txt"), "landed");
    EXPECT_EQ(scratch.Read("job/undone.txt"), "00");
    EXPECT_TRUE(fs::is_empty(scratch / "job/view"));

    // The report reads back as it was written.
    const std::optional<SandboxRun> back = RunFromJson(RunToJson(run));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->changes, run.changes);
    EXPECT_EQ(back->status, run.status);
    EXPECT_EQ(back->readOnly, run.readOnly);
    EXPECT_FALSE(RunFromJson("{\"watched\": true}"));
}

TEST(WriteSandbox, AChildKilledBySignalIsToldSoWithWhatItWrote) {
    ScratchFolder scratch;
    const std::string stray = scratch / "stray.log";
    const SandboxRun run = RunWatched(SpecIn(scratch), [&] {
        Append(stray, "written before the end");
        ::kill(::getpid(), SIGKILL);
        return 0;
    });
    ASSERT_TRUE(run.watched) << run.refusal;
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << run.status;
    EXPECT_EQ(run.changes, (std::vector<FileChange>{{stray, Kind::Created}}));
    EXPECT_FALSE(fs::exists(stray));
}

// In a process of its own, as the filter stays with the process.
TEST(WriteSandbox, WhereTheKernelRefusesNamespacesTheChildRunsUnwatchedAndTheRunSaysWhy) {
    ScratchFolder scratch;
    const std::string report = scratch / "report.json";
    const std::string stray = scratch / "stray.log";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!DenyNamespaces())
            ::_exit(2);
        const SandboxRun run = RunWatched(SpecIn(scratch), [&] {
            Append(stray, "unwatched");
            return 5;
        });
        ::_exit(WriteRunReport(report, run) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::optional<SandboxRun> run = ReadRunReport(report);
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->watched);
    EXPECT_NE(run->refusal.find("the kernel refuses a private mount namespace: "
                                "unshare(CLONE_NEWUSER | CLONE_NEWNS): Operation not permitted"),
              std::string::npos)
        << run->refusal;
    EXPECT_TRUE(run->changes.empty());
    EXPECT_TRUE(WIFEXITED(run->status) && WEXITSTATUS(run->status) == 5) << run->status;
    EXPECT_EQ(scratch.Read("stray.log"), "unwatched"); // it ran, where it is
}

} // namespace
