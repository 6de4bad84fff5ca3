// The writers a shared file needs: a replacement through symbolic links, a
// copy kept under a name no later copy takes, and the lock that makes
// writers in several processes take turns.
#include "ChildProcess.hpp"
#include "IOTestPaths.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so no test sees the files of another. Paths
// handed to the helpers are relative to the scratch folder.
class IOSafeWriting : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test works on paths below a
    // folder that was not made.
    void SetUp() override { ASSERT_TRUE(scratch.IsValid()); }
    IO::Location At(const std::string& relative) const { return LocationOf(scratch / relative); }
    GSErrCode Replace(const std::string& relative, const std::string& bytes) const {
        return IO::FileSystem::ReplaceFile(At(relative), bytes.data(), bytes.size());
    }
    // Reads the link itself, not what it leads to. readlink adds no closing zero, hence the length
    // from its result. A link that was replaced by a regular file gives "<no link>" and so fails
    // the comparison.
    std::string LinkText(const std::string& relative) const {
        char text[256] = {};
        const ssize_t n = ::readlink((scratch / relative).c_str(), text, sizeof text - 1);
        return n < 0 ? "<no link>" : std::string(text, static_cast<std::size_t>(n));
    }
    // The order of a directory iteration is unspecified, so the names are sorted before they are
    // compared. Links are listed under their own names, even those that lead nowhere.
    std::vector<std::string> Names(const std::string& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch / relative))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder scratch;
};

TEST_F(IOSafeWriting, AReplacementGoesThroughLinksToTheFileTheyLeadTo) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // where, to
        std::string target;                                     // what the first link leads to
    };
    const Case cases[] = {
        {"no link", {}, "here/a.cfg"},
        {"an absolute link", {{"here/a.cfg", scratch / "there/a.cfg"}}, "there/a.cfg"},
        {"a relative link into another folder", {{"here/a.cfg", "../there/a.cfg"}}, "there/a.cfg"},
        {"two links in a row", {{"here/a.cfg", "b.cfg"}, {"here/b.cfg", "../there/a.cfg"}}, "there/a.cfg"},
        {"a link to nothing yet", {{"here/a.cfg", "../there/new.cfg"}}, "there/new.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(scratch / "here");
        std::filesystem::remove_all(scratch / "there");
        ASSERT_TRUE(scratch.MakeFolder("here"));
        ASSERT_TRUE(scratch.MakeFolder("there"));
        // A link may be made before its target exists. Relative text counts from the folder of the
        // link, so "../there/a.cfg" in "here" leads to "there/a.cfg".
        for (const auto& [where, to] : c.links)
            ASSERT_EQ(::symlink(to.c_str(), (scratch / where).c_str()), 0);
        if (c.target != "there/new.cfg") {
            ASSERT_TRUE(scratch.Write(c.target, "old"));
            // Set by chmod because the umask could take bits from a mode given at creation. The
            // replacement must carry 0640 over from the old file.
            ASSERT_EQ(::chmod((scratch / c.target).c_str(), 0640), 0);
        }

        IO::Location resolved;
        ASSERT_EQ(IO::FileSystem::ResolveLinks(At("here/a.cfg"), &resolved), NoError);
        // Both sides are brought to one spelling, so ".." or a link above the scratch folder makes
        // no difference. The weak form accepts a last part that does not exist yet, as with
        // "there/new.cfg".
        EXPECT_EQ(std::filesystem::weakly_canonical(BytesOf(resolved)),
                  std::filesystem::weakly_canonical(scratch / c.target));
        ASSERT_EQ(Replace("here/a.cfg", "new"), NoError);
        EXPECT_EQ(scratch.Read(c.target), "new");
        // A rename onto the link's own path would put a regular file in its place; unchanged link
        // text shows that the target was replaced instead.
        for (const auto& [where, to] : c.links)
            EXPECT_EQ(LinkText(where), to);
        struct stat st;
        ASSERT_EQ(::stat((scratch / c.target).c_str(), &st), 0);
        if (c.target != "there/new.cfg") {
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        // No temporary file is left in either folder.
        std::vector<std::string> here = Names("here"), there = Names("there");
        here.insert(here.end(), there.begin(), there.end());
        // Each link and the target must be listed once and nothing else. Two links in a row give
        // "a.cfg", "a.cfg", "b.cfg": the link and the file share a name in different folders.
        std::vector<std::string> expected;
        for (const auto& link : c.links)
            expected.push_back(std::filesystem::path(link.first).filename().string());
        expected.push_back(std::filesystem::path(c.target).filename().string());
        std::sort(expected.begin(), expected.end());
        std::sort(here.begin(), here.end());
        EXPECT_EQ(here, expected);
    }
}

TEST_F(IOSafeWriting, WhatIsNoRegularFileIsNeverReplaced) {
    ASSERT_TRUE(scratch.MakeFolder("folder"));
    ASSERT_EQ(::symlink("/dev/null", (scratch / "to-null").c_str()), 0);
    ASSERT_EQ(::symlink("folder", (scratch / "to-folder").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b", (scratch / "loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", (scratch / "loop-b").c_str()), 0);
    ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
    // The refusal has to come before any blocking open: opening a pipe that nobody else has open
    // would wait for the other end.
    for (const char* name : {"to-null", "to-folder", "folder", "loop-a", "pipe"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Replace(name, "x"), IO::ErrorGeneric);
    }
    // A process with enough rights could rename a file over the device, so the test makes sure
    // that it is still a character device.
    struct stat st;
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(LinkText("to-null"), "/dev/null");
    EXPECT_EQ(Names("folder"), std::vector<std::string>{});
    EXPECT_EQ(Names(""),
              (std::vector<std::string>{"folder", "loop-a", "loop-b", "pipe", "to-folder", "to-null"}));
    // A failed ResolveLinks must leave its output alone, which an empty location could not show as
    // clearly.
    IO::Location untouched = At("unchanged");
    EXPECT_EQ(IO::FileSystem::ResolveLinks(At("loop-a"), &untouched), IO::ErrorGeneric);
    EXPECT_EQ(untouched, At("unchanged"));
}

// What killed writers left beside a file (".NAME.PID.XXXXXX", and the
// unlocked ".NAME.XXXXXX" of earlier releases) goes with the next
// replacement of that file: a file whose process is gone, or that is older
// than five minutes. One that a live writer holds, a young one of a live
// process or of an earlier release, and everything else stay.
TEST_F(IOSafeWriting, TheLeftOversOfKilledWritersGoWithTheNextReplacement) {
    // The child ends at once and is waited for, since an ended child that nobody has collected
    // still holds its process number. _exit keeps it from running the test program's exit handlers
    // and flushing its buffers twice.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string live = std::to_string(::getpid());
    // Old means 600 seconds, twice the five-minute limit. A failed assertion leaves only this
    // lambda, not the test.
    const auto make = [&](const std::string& name, bool old) {
        ASSERT_TRUE(scratch.Write(name, "left over"));
        if (old) {
            const timespec times[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (scratch / name).c_str(), times, 0), 0);
        }
    };
    // Three of these go: Gone01, young but of an ended process; Aged01, of a live process but old
    // and unlocked; and Legac2, old and without a process number. Held01 is just as old as Aged01
    // and stays for its lock alone.
    make(".a.cfg." + dead + ".Gone01", false);
    make(".a.cfg." + live + ".Held01", true);
    make(".a.cfg." + live + ".Young1", false);
    make(".a.cfg." + live + ".Aged01", true);
    make(".a.cfg.Legac1", false);
    make(".a.cfg.Legac2", true);
    make(".a.cfg.not-a-left-over", true);
    make(".b.cfg." + dead + ".Other1", true);
    // The name fits a left-over of an ended process, but it is a link and not a regular file, so
    // it stays.
    ASSERT_EQ(::symlink("a.cfg", (scratch / (".a.cfg." + dead + ".Link01")).c_str()), 0);
    // A live writer holds its file's lock.
    const int held = ::open((scratch / (".a.cfg." + live + ".Held01")).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file description, so it also stands against a second open
    // in this same process. It must be held until Replace has returned.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(Replace("a.cfg", "new"), NoError);
    ::close(held);
    std::vector<std::string> kept = {".a.cfg." + dead + ".Link01",
                                     ".a.cfg." + live + ".Held01",
                                     ".a.cfg." + live + ".Young1",
                                     ".a.cfg.Legac1",
                                     ".a.cfg.not-a-left-over",
                                     ".b.cfg." + dead + ".Other1",
                                     "a.cfg"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(""), kept);
    EXPECT_EQ(scratch.Read("a.cfg"), "new");
}

// Numbers 1 to 3 are taken by a file, a folder and a link to nothing, so the two writes get 4 and
// 5. A writer that followed the third name would create "nowhere".
TEST_F(IOSafeWriting, AUniqueFileTakesTheFirstFreeNumberAndTouchesNothingElse) {
    ASSERT_TRUE(scratch.Write("a.cfg.damaged-1", "first"));
    ASSERT_TRUE(scratch.MakeFolder("a.cfg.damaged-2"));
    ASSERT_EQ(::symlink("nowhere", (scratch / "a.cfg.damaged-3").c_str()), 0);
    std::vector<std::string> made;
    // The explicit length 7 keeps the zero inside the text. The empty string checks that zero
    // bytes still make a file.
    for (const std::string& bytes : {std::string("one\0two", 7), std::string()}) {
        IO::Location created;
        ASSERT_EQ(IO::FileSystem::WriteUniqueFile(At("a.cfg.damaged"), bytes.data(), bytes.size(), &created),
                  NoError);
        made.push_back(BytesOf(created));
        EXPECT_EQ(ScratchFolder::ReadPath(BytesOf(created)), bytes);
        struct stat st;
        ASSERT_EQ(::stat(BytesOf(created).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(made, (std::vector<std::string>{scratch / "a.cfg.damaged-4", scratch / "a.cfg.damaged-5"}));
    EXPECT_EQ(scratch.Read("a.cfg.damaged-1"), "first");
    EXPECT_FALSE(scratch.Exists("nowhere"));
    IO::Location none;
    // A missing folder is no taken number: the call must fail rather than go on counting, and it
    // leaves the output empty.
    EXPECT_EQ(IO::FileSystem::WriteUniqueFile(At("no/such/folder/x"), "x", 1, &none), IO::ErrorEntryNotFound);
    EXPECT_TRUE(none.IsEmpty());
}

// Holders in other processes are waited for until the time is up; a holder
// that is killed lets go; two holders in one process exclude each other.
TEST_F(IOSafeWriting, ALockIsHeldByOneHolderAtATime) {
    const IO::Location lockFile = At("a.cfg.lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    // The child holds the lock for as long as it sleeps in pause. It reports through the pipe only
    // after its attempt, so the parent cannot get to the lock first.
    if (holder == 0) {
        IO::FileLock lock;
        const bool held = lock.Acquire(lockFile, 0.0) == NoError;
        const char answer = held ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    IO::FileLock lock;
    EXPECT_EQ(lock.Acquire(lockFile, 0.2), IO::ErrorWrongState);
    EXPECT_FALSE(lock.IsHeld());
    ::kill(holder, SIGKILL);
    // SIGKILL lets no destructor run, so the lock has to come free without the holder's help.
    // Waiting for the child first makes sure that its descriptors are closed.
    int status = 0;
    ::waitpid(holder, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(lock.Acquire(lockFile, 1.0), NoError);
    EXPECT_TRUE(lock.IsHeld());

    // Classic POSIX record locks belong to the whole process and would let this second holder in.
    IO::FileLock second;
    EXPECT_EQ(second.Acquire(lockFile, 0.0), IO::ErrorWrongState);
    lock.Release();
    EXPECT_EQ(second.Acquire(lockFile, 0.0), NoError);
    // The file outlives the lock. If a release removed it, one process could lock the old file
    // while another locked a new one of the same name.
    EXPECT_TRUE(scratch.Exists("a.cfg.lock"));

    EXPECT_EQ(IO::FileLock().Acquire(At("no/such/folder/x.lock"), 0.0), IO::ErrorEntryNotFound);
    EXPECT_EQ(IO::FileLock().Acquire(IO::Location(), 0.0), IO::ErrorBadParameter);
}

} // namespace
