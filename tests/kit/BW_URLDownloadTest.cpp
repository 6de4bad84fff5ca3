// BW_General::URLDownload against the local test server on 127.0.0.1, with
// the main run loop on a manual clock so that the 60-second time-out is
// reached without waiting for it.
#include "BW_General.hpp"
#include "ChildProcess.hpp"
#include "Gzip.hpp"
#include "KitPaths.hpp"
#include "ScratchFolder.hpp"
#include "TestHttpServer.hpp"

#include "platform/loop/Clock.hpp"
#include "platform/loop/RunLoop.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using OrvaTest::TestHttpServer;
using Platform::RunLoop;

// Downloads files from a local server into a scratch folder and checks what reaches the callback
// and what is left on disk, on the run loop and among the open descriptors. A test serves a
// target, starts a transfer through the fixture and turns the main loop until the recorder passed
// as user data has seen the end. The loop's clock moves when a test advances it, so the time-out
// falls due by command. The clean-up check advances that clock by an hour, so it belongs after a
// test's transfers have ended.
int OpenFdCount() {
    // The count includes the entries "." and ".." and the descriptor that opendir itself holds.
    // Each successful call adds the same extras, so the number means something only when compared
    // with another call's.
    DIR* dir = ::opendir("/proc/self/fd");
    int count = 0;
    while (dir != nullptr && ::readdir(dir) != nullptr)
        ++count;
    if (dir != nullptr)
        ::closedir(dir);
    return count;
}

// Whether this process holds a descriptor open on the file at path.
bool HoldsOpen(const std::string& path) {
    DIR* dir = ::opendir("/proc/self/fd");
    bool found = false;
    // A folder that could not be opened gives null at once, so the loop body is skipped and the
    // answer is false.
    while (dirent* entry = dir != nullptr ? ::readdir(dir) : nullptr) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink writes no terminating zero, so the comparison builds its string from the
        // returned length. For "." and "..", which are no links, it returns -1 and the length test
        // passes over them.
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == path)
            found = true;
    }
    if (dir != nullptr)
        ::closedir(dir);
    return found;
}

// These words are what the expected message lists are written in, so a changed word must change in
// every list too. A value outside the four cases becomes "?", which matches no list.
const char* Name(BW_URL_Message message) {
    switch (message) {
    case BW_URL_Connected:
        return "connected";
    case BW_URL_Failed:
        return "failed";
    case BW_URL_Progress:
        return "progress";
    case BW_URL_Completed:
        return "completed";
    }
    return "?";
}

// What one download told its callback: the messages (a run of progress as
// one "progress"), with checks that hold for every message.
struct Download {
    // Start fills this in before the transfer begins, because the final message uses it to look at
    // the file.
    std::string path; // the destination
    // Returned for the connected message alone; every other message is answered with 0.
    int answerToConnected = 0;
    // Called after the message has been recorded, so it sees the counters already updated. It may
    // turn the loop or stop downloads, and Take can then be entered again before the outer call
    // returns.
    std::function<void(BW_URL_Message)> during; // runs inside the callback

    std::vector<std::string> messages;
    int progressCount = 0;
    int finals = 0;
    bool fileOpenAtFinal = false;
    std::string fileAtFinal;
    // Stays -1 until a final message arrives, which keeps "never ended" apart from 0, the status
    // expected when no response came.
    int statusAtFinal = -1; // URLDownloadHTTPStatus inside the final message

    // The user data is the address of the Download, so the object must stay where it is until its
    // transfer has ended. The same address later tells URLDownloadStop which download is meant.
    static int CallBack(BW_URL_Message message, double fraction, void* userData) {
        return static_cast<Download*>(userData)->Take(message, fraction);
    }

    int Take(BW_URL_Message message, double fraction) {
        // Checked before the counter goes up: the first final message still finds 0, and anything
        // after it is reported by name.
        EXPECT_EQ(finals, 0) << Name(message) << " after the final message";
        EXPECT_EQ(fraction, message == BW_URL_Progress ? 0.5 : 0.0) << Name(message);
        // A progress message is added only when the last entry is something else. Connected,
        // thirteen progress messages and completed are therefore stored as three entries, however
        // the body was split on the way.
        if (message != BW_URL_Progress || messages.empty() || messages.back() != "progress")
            messages.push_back(Name(message));
        if (message == BW_URL_Progress)
            ++progressCount;
        if (message == BW_URL_Completed || message == BW_URL_Failed) {
            // Counted before the hook runs, so a nested loop started from the hook can wait for
            // this number to change.
            ++finals;
            // The file is examined inside the message and not after the loop returns: by the time
            // the caller is told, the destination must already be closed and in its final state.
            fileOpenAtFinal = HoldsOpen(path);
            fileAtFinal = ScratchFolder::ReadPath(path);
            statusAtFinal = BW_General::URLDownloadHTTPStatus();
        }
        if (during)
            during(message);
        return message == BW_URL_Connected ? answerToConnected : 0;
    }

    // An abandoned download gets no final message, so its first message counts as the end. Without
    // that second condition, waiting for it would run into the time limit.
    bool Ended() const { return finals > 0 || (answerToConnected == BW_URL_Abandon && !messages.empty()); }
};

class BW_URLDownloadTest : public ::testing::Test {
protected:
    // The manual clock goes in before a test starts a download, so that start times and time-outs
    // are measured on it. The descriptor count is taken with the server and the folder already
    // constructed, so what they hold open by then belongs to the baseline.
    void SetUp() override {
        ASSERT_TRUE(scratch.IsValid());
        loop.SetClock(&clock);
        baselineFds = OpenFdCount();
    }
    // The main loop outlives the fixture while the clock is a member of it, so the loop must let
    // go of the clock before the fixture is destroyed.
    void TearDown() override { loop.SetClock(nullptr); }

    // Returns what URLDownload returns: false means refused at the start. The file name is
    // relative to the scratch folder, and a limit of 0 means no limit. The Download is passed by
    // address, so it has to outlive the transfer.
    bool Start(const std::string& url, Download& download, const std::string& file = "out.bin",
               unsigned long maxBytes = 0) {
        download.path = scratch / file;
        return BW_General::URLDownload(BW_String(url.c_str(), BW_String::Encoding_UTF8),
                                       LocationOf(download.path), &Download::CallBack, &download, maxBytes);
    }

    // Turns the loop (real time bounded) until every download has ended.
    bool RunUntilEnded(const std::vector<Download*>& downloads) {
        // Waiting here does not move the manual clock, so a time-out cannot fall due unless the
        // test or a callback advances it.
        return loop.RunUntil(
            [&] {
                for (const Download* d : downloads)
                    if (!d->Ended())
                        return false;
                return true;
            },
            20.0);
    }

    // Nothing of a finished download is left: no timer or stream on the loop
    // (even far in the future), no socket, no file descriptor.
    void ExpectNothingLeft() {
        // An hour is far beyond the sixty-second time-out, so a forgotten timer would be due in
        // the turn that follows. The clock is not set back; later downloads in the same test
        // simply start from the later time.
        clock.Advance(3600.0);
        EXPECT_EQ(RunLoop::RunResult::Finished, loop.RunOnce(0.0, RunLoop::kCommonModes));
        EXPECT_TRUE(server.WaitIdle());
        // Compared for equality with the count from SetUp, after the server has gone idle. A test
        // that keeps a file or folder open itself would fail here.
        EXPECT_EQ(baselineFds, OpenFdCount());
    }

    RunLoop& loop = RunLoop::Main();
    // Starts well above zero, so a start time taken from this clock cannot be mistaken for an
    // unset value of 0.
    Platform::ManualClock clock{1000.0};
    TestHttpServer server;
    ScratchFolder scratch;
    int baselineFds = 0;
};

// Every byte is computed from its position, so the expected body can be built here and compared
// with the file as a whole.
std::string PatternBody(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = TestHttpServer::PatternByte(i);
    return body;
}

TEST_F(BW_URLDownloadTest, TheBodyOfASuccessfulAnswerLandsInTheFile) {
    // 200 * 1024 + 7 is 204807 bytes, which is no multiple of the 16384-byte chunk: twelve full
    // chunks make 196608 and leave 8199 bytes for a last, partial one.
    const std::string big = PatternBody(200 * 1024 + 7);
    server.Serve("/small", TestHttpServer::Body(200, "versions\n"));
    server.Serve("/empty", TestHttpServer::Body(200, ""));
    server.Serve("/none", TestHttpServer::Body(204, ""));
    server.Serve("/big", TestHttpServer::Body(200, big));
    server.Serve("/moved", TestHttpServer::Redirect(302, "/small"));
    // Two hops in a row, 301 and then 302. The first names its goal with a full address and the
    // second with a path alone, so both forms of redirect are followed.
    server.Serve("/moved-twice", TestHttpServer::Redirect(301, server.Url("/moved")));
    struct Case {
        const char* target;
        std::string body;
        std::vector<std::string> messages;
        int status;
    } cases[] = {
        {"/small", "versions\n", {"connected", "progress", "completed"}, 200},
        {"/empty", "", {"connected", "completed"}, 200},
        {"/none", "", {"connected", "completed"}, 204},
        {"/big", big, {"connected", "progress", "completed"}, 200},
        // The status is the final response's, after the redirects.
        {"/moved", "versions\n", {"connected", "progress", "completed"}, 200},
        {"/moved-twice", "versions\n", {"connected", "progress", "completed"}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Download download;
        ASSERT_TRUE(Start(server.Url(c.target), download));
        ASSERT_TRUE(RunUntilEnded({&download}));
        // The two empty bodies expect no progress entry: progress is reported for bytes that
        // arrived, not for the response as such.
        EXPECT_EQ(c.messages, download.messages);
        EXPECT_EQ(1, download.finals);
        EXPECT_EQ(c.status, download.statusAtFinal);
        EXPECT_FALSE(download.fileOpenAtFinal);
        // Compared inside EXPECT_TRUE so that a mismatch in the large body prints its size and not
        // two hundred kilobytes of content.
        EXPECT_TRUE(download.fileAtFinal == c.body) << download.fileAtFinal.size() << " bytes";
        // Chunks of at most 16384 bytes, each announced.
        EXPECT_GE(download.progressCount, static_cast<int>((c.body.size() + 16383) / 16384));
        ExpectNothingLeft();
    }
    // Outside a callback there is no download to ask about.
    EXPECT_EQ(0, BW_General::URLDownloadHTTPStatus());
}

// An error page is not the file asked for, whatever it holds: it never
// reaches the destination, and an old file there is left as it was.
TEST_F(BW_URLDownloadTest, AnAnswerOutsideTwoHundredFailsWithItsStatusAndWritesNothing) {
    server.Serve("/missing", TestHttpServer::Body(404, "<h1>not here</h1>"));
    server.Serve("/error", TestHttpServer::Body(500, "oops"));
    server.Serve("/busy", TestHttpServer::Body(503, "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\n"));
    // The redirect itself is followed, so the status reported for this target is the 404 at its
    // end and not the 302.
    server.Serve("/gone", TestHttpServer::Redirect(302, "/missing"));
    server.Serve("/elsewhere", TestHttpServer::Body(301, "moved", {}));
    struct Case {
        const char* target;
        int status;
    } cases[] = {
        {"/missing", 404},
        {"/error", 500},
        {"/busy", 503},
        {"/gone", 404},
        // A redirect without a place to go is the final answer.
        {"/elsewhere", 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Written anew for every case, so each one starts with an old file that could be damaged.
        ASSERT_TRUE(scratch.Write("out.bin", "old"));
        Download download;
        ASSERT_TRUE(Start(server.Url(c.target), download));
        ASSERT_TRUE(RunUntilEnded({&download}));
        // No "connected" comes first: for a response outside the 200 range, the callback hears of
        // the failure and nothing else.
        EXPECT_EQ(std::vector<std::string>{"failed"}, download.messages);
        EXPECT_EQ(c.status, download.statusAtFinal);
        EXPECT_EQ("old", scratch.Read("out.bin"));
        ExpectNothingLeft();
    }
}

TEST_F(BW_URLDownloadTest, DestinationIsEmptiedBeforeTheNewBody) {
    // The old file is much longer than the new body. If the three new bytes were written over it
    // in place, 4997 old ones would still follow them.
    ASSERT_TRUE(scratch.Write("out.bin", std::string(5000, 'x')));
    server.Serve("/short", TestHttpServer::Body(200, "new"));
    Download download;
    ASSERT_TRUE(Start(server.Url("/short"), download));
    ASSERT_TRUE(RunUntilEnded({&download}));
    EXPECT_EQ("new", scratch.Read("out.bin"));
    ExpectNothingLeft();
}

TEST_F(BW_URLDownloadTest, FailuresEndWithOneFailedMessageAndLeaveNoFile) {
    server.Serve("/cut", TestHttpServer::CloseMidBody("first part", 1000));
    // Nothing listens on an unused port, so the connection itself fails. No response ever exists,
    // which is why the expected status is 0.
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x";
    struct Case {
        std::string url;
        const char* file;
        std::vector<std::string> messages;
        int status;
    } cases[] = {
        // What arrived of a cut body is no file anyone may take for the whole.
        {server.Url("/cut"), "cut.bin", {"connected", "progress", "failed"}, 200},
        {refused, "refused.bin", {"failed"}, 0},
        // The destination's folder does not exist.
        {server.Url("/cut"), "no/such/folder/out.bin", {"connected", "failed"}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + c.file);
        Download download;
        ASSERT_TRUE(Start(c.url, download, c.file));
        ASSERT_TRUE(RunUntilEnded({&download}));
        EXPECT_EQ(c.messages, download.messages);
        EXPECT_EQ(1, download.finals);
        EXPECT_EQ(c.status, download.statusAtFinal);
        EXPECT_FALSE(download.fileOpenAtFinal);
        // The reader gives "<missing>" for a file that does not exist and an empty string for an
        // empty one, so a zero-length leftover would fail this check.
        EXPECT_EQ("<missing>", download.fileAtFinal);
        EXPECT_EQ("<missing>", scratch.Read(c.file));
        ExpectNothingLeft();
    }
}

// The limit is inclusive: 50000 bytes with a limit of 50000 complete, while 49999 fails. The
// endless body has no final size that could be compared with the limit beforehand, so the bytes
// have to be counted as they arrive.
TEST_F(BW_URLDownloadTest, MoreThanTheLimitFailsAndLeavesNoFile) {
    const std::string body = PatternBody(50000);
    server.Serve("/body", TestHttpServer::Body(200, body));
    server.Serve("/endless", TestHttpServer::EndlessChunked(TestHttpServer::Pattern()));
    server.Serve("/huge", TestHttpServer::Generated(4ULL << 30, TestHttpServer::Pattern()));
    struct Case {
        const char* target;
        unsigned long limit;
        bool completes;
    } cases[] = {
        {"/body", 50000, true}, {"/body", 0, true},          {"/body", 49999, false},
        {"/body", 1, false},    {"/endless", 100000, false}, {"/huge", 1000000, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " limit " + std::to_string(c.limit));
        // Each case gets its own name, out1.bin to out6.bin, so a file left by one case cannot be
        // taken for the result of the next.
        const std::string file = "out" + std::to_string(++number) + ".bin";
        Download download;
        ASSERT_TRUE(Start(server.Url(c.target), download, file, c.limit));
        ASSERT_TRUE(RunUntilEnded({&download}));
        EXPECT_EQ(c.completes ? "completed" : "failed", download.messages.back());
        if (c.completes) {
            EXPECT_TRUE(scratch.Read(file) == body);
        } else {
            EXPECT_EQ("<missing>", scratch.Read(file));
            // Looks for the name as a part of any entry, which also finds the download's own file
            // beside the destination. Reading the destination alone would miss it.
            EXPECT_FALSE(scratch.HoldsNameWith(file));
        }
        // The transfer stops there: the server is left with no one to send to.
        ExpectNothingLeft();
    }
    // The server could send 4 GiB. Staying under 64 MiB shows that the client cut the transfer off
    // near its limit of 1000000 bytes, with ample room for data already buffered on the way.
    EXPECT_LT(server.BodyBytesSent("/huge"), 64ULL << 20);
}

// A full disk as a file-size limit: writes past it fail (EFBIG), in a child
// process so that the limit binds nothing else.
TEST_F(BW_URLDownloadTest, AFailedWriteEndsTheDownloadAndLeavesNoFile) {
    server.Serve("/body", TestHttpServer::Body(200, PatternBody(300 * 1024)));
    // By default the system ends a process that writes past its file-size limit. Ignoring SIGXFSZ
    // turns that into a failed write the download can handle. What the child saw comes back as a
    // string, because its local objects are not visible here.
    const std::string seen = ChildProcess::Run([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 65536 bytes for both the soft and the hard limit. The body has 307200, so the writes
        // start well and fail partway, after some progress.
        const rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("<no limit>");
        Download download;
        if (!Start(server.Url("/body"), download) || !RunUntilEnded({&download}))
            return std::string("<did not end>");
        // Every message is followed by a space and the file's content comes after the bar. Three
        // messages and no file give "connected progress failed | <missing>"; a failed set-up
        // returns other words and cannot match.
        std::string told;
        for (const std::string& m : download.messages)
            told += m + " ";
        return told + "| " + scratch.Read("out.bin");
    });
    EXPECT_EQ("connected progress failed | <missing>", seen);
    EXPECT_TRUE(server.WaitIdle());
}

// Whatever ends a download short leaves its destination as it was: a file
// with its old content, a link with the file it leads to. Only the
// download's own file beside it goes.
TEST_F(BW_URLDownloadTest, AFailedDownloadLeavesItsDestinationAsItWas) {
    server.Serve("/cut", TestHttpServer::CloseMidBody("first part", 1000));
    server.Serve("/missing", TestHttpServer::Body(404, "not here"));
    server.Serve("/long", TestHttpServer::Body(200, PatternBody(300 * 1024)));
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x";
    struct Case {
        const char* name;
        std::string url;
        unsigned long limit;
        bool fullDisk; // writes past 64 KiB fail, in a child process
    } cases[] = {
        {"a cut body", server.Url("/cut"), 0, false},
        {"an error page", server.Url("/missing"), 0, false},
        {"no connection", refused, 0, false},
        {"more than the limit", server.Url("/long"), 100000, false},
        {"a full disk", server.Url("/long"), 0, true},
    };
    for (const Case& c : cases)
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (throughLink ? ", through a link" : ""));
            ASSERT_TRUE(scratch.Write("kept.bin", "old content"));
            if (throughLink) {
                // The link's target is relative, so it leads to kept.bin in the same folder.
                ASSERT_EQ(::symlink("kept.bin", (scratch / "link.bin").c_str()), 0);
            }
            // Taken after the file and the link exist and before the download starts. Any
            // additional entry afterwards is a leftover of the download.
            const std::vector<std::string> before = scratch.Entries();
            const std::string destination = throughLink ? "link.bin" : "kept.bin";
            // One body serves both ways of running. The size limit is set only in the full-disk
            // case, which runs in a child; set in this process, it would stay in force for the
            // cases and tests that follow.
            const auto attempt = [&] {
                if (c.fullDisk) {
                    ::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{64 * 1024, 64 * 1024};
                    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                        return std::string("<no limit>");
                }
                Download download;
                if (!Start(c.url, download, destination, c.limit) || !RunUntilEnded({&download}))
                    return std::string("<did not end>");
                return download.messages.back();
            };
            EXPECT_EQ("failed", c.fullDisk ? ChildProcess::Run(attempt) : attempt());
            EXPECT_EQ("old content", scratch.Read("kept.bin"));
            EXPECT_EQ(before, scratch.Entries());
            if (throughLink) {
                char target[64] = {};
                // "kept.bin" has 8 characters. The buffer starts out zeroed and readlink is
                // offered one byte less than its size, so the text is terminated for the
                // comparison below.
                EXPECT_EQ(::readlink((scratch / "link.bin").c_str(), target, sizeof target - 1), 8);
                EXPECT_STREQ("kept.bin", target);
                ::unlink((scratch / "link.bin").c_str());
            }
            // The link is gone by now, which the next round needs: symlink fails when the name
            // already exists.
            EXPECT_TRUE(server.WaitIdle());
        }
    ExpectNothingLeft();
}

// The body takes the destination's place only once it is whole: until then
// the old file is there to read, and a link stays a link to the file that
// gets the body, which keeps its permissions.
TEST_F(BW_URLDownloadTest, ACompletedBodyReplacesTheDestinationInOneStep) {
    const std::string body = PatternBody(4000);
    server.Serve("/slow", TestHttpServer::Trickle(body, 0.002, 500));
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "the file itself");
        ASSERT_TRUE(scratch.Write("kept.bin", "old content"));
        // 0640 differs from what new files usually get, such as 0644 or 0600, so a replacement
        // that did not carry the permissions over would show.
        ASSERT_EQ(::chmod((scratch / "kept.bin").c_str(), 0640), 0);
        if (throughLink) {
            ASSERT_EQ(::symlink("kept.bin", (scratch / "link.bin").c_str()), 0);
        }
        std::vector<std::string> seenWhileReceiving;
        Download download;
        download.during = [&](BW_URL_Message message) {
            // Reads the destination at every progress message, the last one included, so the old
            // content must still be there when the body has arrived but the download has not been
            // reported complete.
            if (message == BW_URL_Progress)
                seenWhileReceiving.push_back(scratch.Read("kept.bin"));
        };
        ASSERT_TRUE(Start(server.Url("/slow"), download, throughLink ? "link.bin" : "kept.bin"));
        ASSERT_TRUE(RunUntilEnded({&download}));
        EXPECT_EQ("completed", download.messages.back());
        // Without this check the loop below would pass with nothing to compare.
        ASSERT_FALSE(seenWhileReceiving.empty());
        for (const std::string& seen : seenWhileReceiving)
            EXPECT_EQ("old content", seen);
        EXPECT_TRUE(download.fileAtFinal == body);
        EXPECT_TRUE(scratch.Read("kept.bin") == body);
        struct stat st;
        ASSERT_EQ(::stat((scratch / "kept.bin").c_str(), &st), 0);
        // The mask drops the file-type bits from st_mode and keeps the permission bits, including
        // set-uid, set-gid and sticky.
        EXPECT_EQ(0640u, st.st_mode & 07777);
        if (throughLink) {
            // lstat looks at the link itself. stat would follow it and report a regular file even
            // if the link were still in place.
            ASSERT_EQ(::lstat((scratch / "link.bin").c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            ::unlink((scratch / "link.bin").c_str());
        }
        EXPECT_EQ(std::vector<std::string>{"kept.bin"}, scratch.Entries());
    }
    ExpectNothingLeft();
}

// A device, a pipe or a folder is no file a body can replace: the download
// does not start, asks nothing of the server, and leaves it alone (the
// device through a link of the test's own folder).
TEST_F(BW_URLDownloadTest, ADestinationThatIsNoRegularFileIsRefusedAtTheStart) {
    server.Serve("/small", TestHttpServer::Body(200, "versions\n"));
    ASSERT_EQ(::symlink("/dev/full", (scratch / "full").c_str()), 0);
    // Opening a pipe for writing normally blocks until someone reads from it, so this destination
    // has to be recognised before it is opened that way.
    ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
    // Reached through a link, the pipe must be refused just the same: the check has to look at
    // what the link leads to.
    ASSERT_EQ(::symlink("pipe", (scratch / "to-pipe").c_str()), 0);
    ASSERT_TRUE(scratch.MakeFolder("folder"));
    const std::vector<std::string> before = scratch.Entries();
    for (const char* destination : {"full", "pipe", "to-pipe", "folder"}) {
        SCOPED_TRACE(destination);
        Download download;
        EXPECT_FALSE(Start(server.Url("/small"), download, destination));
        // Gives a download that was started by mistake a turn of the loop in which to connect or
        // call back, before its silence is checked.
        loop.RunOnce(0.05, RunLoop::kCommonModes);
        EXPECT_TRUE(download.messages.empty());
    }
    EXPECT_EQ(before, scratch.Entries());
    struct stat st;
    ASSERT_EQ(::lstat((scratch / "full").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_TRUE(server.RequestLines().empty());
    ExpectNothingLeft();
}

// The server may compress the body (the request offers every encoding
// libcurl decodes); the file gets it decoded, and the limit counts the
// decoded bytes: a small body that unpacks past it fails with nothing
// written beyond the limit.
TEST_F(BW_URLDownloadTest, ACompressedBodyIsDecodedAndItsLimitCountsTheDecodedBytes) {
    const std::string text = PatternBody(100000);
    // 1048576 bytes: above the 100000 of the text, and far below the 67108864 that the second body
    // unpacks to.
    const unsigned long limit = 1 << 20;
    const std::string bomb = OrvaTest::Gzip(std::string(64 << 20, 'A'));
    // The compressed form must itself be below the limit. Otherwise the download could fail on the
    // bytes received, and the test would say nothing about the decoded ones.
    ASSERT_LT(bomb.size(), 200000u);
    server.Serve("/text", TestHttpServer::Body(200, OrvaTest::Gzip(text), {"Content-Encoding: gzip"}));
    server.Serve("/bomb", TestHttpServer::Body(200, bomb, {"Content-Encoding: gzip"}));

    Download small;
    ASSERT_TRUE(Start(server.Url("/text"), small, "text.bin", limit));
    ASSERT_TRUE(RunUntilEnded({&small}));
    EXPECT_EQ("completed", small.messages.back());
    EXPECT_TRUE(scratch.Read("text.bin") == text);

    Download large;
    std::uintmax_t mostOnDisk = 0;
    large.during = [&](BW_URL_Message) {
        std::error_code ec;
        // The download writes under a name of its own, so every entry except the finished text is
        // measured. If a size cannot be read, file_size returns the largest possible value, which
        // would fail the upper bound below.
        for (const std::string& name : scratch.Entries())
            if (name != "text.bin")
                mostOnDisk = std::max(mostOnDisk, std::filesystem::file_size(scratch.FsPath() / name, ec));
    };
    ASSERT_TRUE(Start(server.Url("/bomb"), large, "bomb.bin", limit));
    ASSERT_TRUE(RunUntilEnded({&large}));
    EXPECT_EQ("failed", large.messages.back());
    // Shows that a growing file was really seen. If nothing had been measured, the maximum would
    // still be 0 and the upper bound would hold for no reason.
    EXPECT_GT(mostOnDisk, 0u);
    EXPECT_LE(mostOnDisk, limit);
    EXPECT_EQ(std::vector<std::string>{"text.bin"}, scratch.Entries());
    ExpectNothingLeft();
}

// Nothing comes back at all, not even a status line: the time-out, on the
// loop's clock, ends it.
TEST_F(BW_URLDownloadTest, AServerThatNeverAnswersFailsAtTheTimeOut) {
    server.Serve("/silent", TestHttpServer::Silent());
    Download download;
    ASSERT_TRUE(Start(server.Url("/silent"), download));
    // Twenty short turns let the request go out while the manual clock stands still, so silence
    // alone must not end the download.
    for (int i = 0; i < 20; ++i)
        loop.RunOnce(0.01);
    EXPECT_TRUE(download.messages.empty());
    clock.Advance(60.0);
    ASSERT_TRUE(RunUntilEnded({&download}));
    EXPECT_EQ(std::vector<std::string>{"failed"}, download.messages);
    EXPECT_EQ(0, download.statusAtFinal);
    EXPECT_FALSE(scratch.Exists("out.bin"));
    ExpectNothingLeft();
}

TEST_F(BW_URLDownloadTest, StalledTransferFailsSixtySecondsAfterTheStart) {
    server.Serve("/stall", TestHttpServer::Stall(1000));
    Download download;
    ASSERT_TRUE(Start(server.Url("/stall"), download));
    ASSERT_TRUE(loop.RunUntil([&] { return !download.messages.empty(); }, 10.0));
    EXPECT_EQ(std::vector<std::string>{"connected"}, download.messages);

    // The clock has not moved since the start, so this brings the download to 59.9 of its 60
    // seconds. Two turns give a timer that fires too early the chance to show itself.
    clock.Advance(59.9);
    loop.RunOnce(0.05);
    loop.RunOnce(0.05);
    EXPECT_EQ(0, download.finals);

    // The remaining tenth completes the sixty seconds counted from the start, not from the
    // connection.
    clock.Advance(0.1);
    ASSERT_TRUE(RunUntilEnded({&download}));
    EXPECT_EQ((std::vector<std::string>{"connected", "failed"}), download.messages);
    EXPECT_FALSE(download.fileOpenAtFinal);
    EXPECT_EQ("<missing>", scratch.Read("out.bin"));
    ExpectNothingLeft();
}

TEST_F(BW_URLDownloadTest, DataStillArrivingDoNotPutTheTimeOutOff) {
    const std::string body(2000, 't');
    server.Serve("/trickle", TestHttpServer::Trickle(body, 0.002));
    Download download;
    // Ten seconds pass with every chunk: the sixtieth second comes long
    // before the last byte.
    download.during = [&](BW_URL_Message message) {
        if (message == BW_URL_Progress)
            clock.Advance(10.0);
    };
    ASSERT_TRUE(Start(server.Url("/trickle"), download));
    ASSERT_TRUE(RunUntilEnded({&download}));
    EXPECT_EQ((std::vector<std::string>{"connected", "progress", "failed"}), download.messages);
    // Each progress message advances the clock by ten seconds, so the time-out falls due at the
    // sixth at the earliest. More may be delivered before the loop gets to the timer, hence a
    // lower bound and not an exact number.
    EXPECT_GE(download.progressCount, 6);
    EXPECT_LT(download.progressCount, static_cast<int>(body.size()));
    EXPECT_EQ("<missing>", download.fileAtFinal);
    ExpectNothingLeft();
}

TEST_F(BW_URLDownloadTest, AbandonedAtConnectionNothingFollowsAndNoFileIsMade) {
    server.Serve("/stall", TestHttpServer::Stall(1000));
    server.Serve("/small", TestHttpServer::Body(200, "versions\n"));
    // The stalled target has no body to offer after the connection, while the small one has its
    // body ready. In both cases nothing of it may be reported or written.
    for (const char* target : {"/stall", "/small"}) {
        SCOPED_TRACE(target);
        Download download;
        download.answerToConnected = BW_URL_Abandon;
        ASSERT_TRUE(Start(server.Url(target), download));
        ASSERT_TRUE(RunUntilEnded({&download}));
        EXPECT_EQ(std::vector<std::string>{"connected"}, download.messages);
        EXPECT_FALSE(scratch.Exists("out.bin"));
        ExpectNothingLeft();
        // Checked again because the clean-up has meanwhile moved the clock by an hour: a time-out
        // that survived the abandoning would have added "failed".
        EXPECT_EQ(std::vector<std::string>{"connected"}, download.messages);
    }
}

TEST_F(BW_URLDownloadTest, AnswersOtherThanAbandonLetTheDownloadGoOn) {
    server.Serve("/small", TestHttpServer::Body(200, "versions\n"));
    // Values other than 0 are included to show that the answer is compared with BW_URL_Abandon and
    // not merely tested for being non-zero.
    for (int answer : {0, 2, -1}) {
        SCOPED_TRACE(answer);
        Download download;
        download.answerToConnected = answer;
        ASSERT_TRUE(Start(server.Url("/small"), download));
        ASSERT_TRUE(RunUntilEnded({&download}));
        EXPECT_EQ((std::vector<std::string>{"connected", "progress", "completed"}), download.messages);
        ExpectNothingLeft();
    }
}

TEST_F(BW_URLDownloadTest, TimeOutDuringACallbackThatTurnsTheLoopEndsTheDownloadOnce) {
    // A callback that shows a modal dialog turns the loop in the modal mode;
    // the time-out falls due meanwhile.
    server.Serve("/stall", TestHttpServer::Stall(1000));
    server.Serve("/trickle", TestHttpServer::Trickle(std::string(500, 't'), 0.002));
    struct Case {
        const char* target;
        BW_URL_Message modalAt;
        std::vector<std::string> messages;
        bool fileMade;
    } cases[] = {
        {"/stall", BW_URL_Connected, {"connected", "failed"}, false},
        // The file made at the connection goes with the failure.
        {"/trickle", BW_URL_Progress, {"connected", "progress", "failed"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Download download;
        // The nested loop can deliver further progress to this same hook. The flag keeps those
        // calls from advancing the clock again and nesting another loop.
        bool modalShown = false;
        download.during = [&](BW_URL_Message message) {
            if (message != c.modalAt || modalShown)
                return;
            modalShown = true;
            // Advanced before the nested loop starts, so the time-out is already due when the loop
            // turns in the modal mode.
            clock.Advance(60.0);
            // The outer callback is still on the stack while the final message arrives through a
            // nested one. The download must therefore survive its own end until the outer call has
            // returned.
            loop.RunUntil([&] { return download.finals > 0; }, 10.0, RunLoop::kModalMode);
        };
        ASSERT_TRUE(Start(server.Url(c.target), download));
        ASSERT_TRUE(RunUntilEnded({&download}));
        // Run before the messages are compared, so that a second failure delivered late would be
        // in the list.
        ExpectNothingLeft();
        EXPECT_EQ(c.messages, download.messages);
        EXPECT_EQ(1, download.finals);
        EXPECT_EQ(c.fileMade, scratch.Exists("out.bin"));
        EXPECT_FALSE(HoldsOpen(download.path));
    }
}

// Raw characters that may not stand in an address are escaped, and escapes already present are
// kept, not escaped twice: "/100%" and "/100%25" both ask for "/100%25". Hex digits come out in
// upper case, so "%c3%a8" is sent as "%C3%A8".
TEST_F(BW_URLDownloadTest, EscapedAndRawAddressesMakeTheSameRequest) {
    struct Case {
        std::vector<std::string> targets; // ways of writing one address
        std::string requestTarget;
    } cases[] = {
        {{"/update plugins/versions 16.txt", "/update%20plugins/versions%2016.txt",
          "/update%20plugins/versions 16.txt"},
         "/update%20plugins/versions%2016.txt"},
        {{"/caf\xC3\xA9 cr\xC3\xA8me", "/caf%C3%A9%20cr%c3%a8me"}, "/caf%C3%A9%20cr%C3%A8me"},
        {{"/q?x=1 2&y=\"z\"", "/q?x=1%202&y=%22z%22"}, "/q?x=1%202&y=%22z%22"},
        {{"/100%", "/100%25"}, "/100%25"},
        // An escaped delimiter keeps its meaning.
        {{"/a%2fb?v=c%26d", "/a%2Fb?v=c%26d"}, "/a%2Fb?v=c%26d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestTarget);
        for (const std::string& target : c.targets) {
            SCOPED_TRACE(target);
            // Exactly one more request line must exist afterwards, which makes the last line the
            // one this download caused. How the download ends is left unchecked here.
            const std::size_t before = server.RequestLines().size();
            Download download;
            ASSERT_TRUE(Start(server.Url(target), download));
            ASSERT_TRUE(RunUntilEnded({&download}));
            const std::vector<std::string> lines = server.RequestLines();
            ASSERT_EQ(before + 1, lines.size());
            EXPECT_EQ("GET " + c.requestTarget + " HTTP/1.1", lines.back());
            ExpectNothingLeft();
        }
    }
}

TEST_F(BW_URLDownloadTest, AddressesThatCannotStartAreRefusedWithoutACallback) {
    const BW_String null;
    const BW_String empty("");
    const BW_String ftp("ftp://127.0.0.1/versions.txt");
    const BW_String relative("/update_plugins/versions16.txt");
    const BW_String noHost("http://");
    for (const BW_String* url : {&null, &empty, &ftp, &relative, &noHost}) {
        SCOPED_TRACE(url->length);
        Download download;
        download.path = scratch / "out.bin";
        EXPECT_FALSE(
            BW_General::URLDownload(*url, LocationOf(download.path), &Download::CallBack, &download));
        // A refused address must leave no timer or stream behind, so the loop has nothing to wait
        // for straight after the call.
        EXPECT_EQ(RunLoop::RunResult::Finished, loop.RunOnce(0.0, RunLoop::kCommonModes));
        EXPECT_TRUE(download.messages.empty());
        EXPECT_FALSE(scratch.Exists("out.bin"));
    }
    EXPECT_TRUE(server.RequestLines().empty());
    EXPECT_EQ(baselineFds, OpenFdCount());
}

TEST_F(BW_URLDownloadTest, SeveralDownloadsAtOnceEachGetTheirOwnBodyAndEnd) {
    const std::string big = PatternBody(300 * 1024);
    server.Serve("/a", TestHttpServer::Body(200, "first"));
    server.Serve("/b", TestHttpServer::Body(200, big));
    server.Serve("/c", TestHttpServer::Stall(10));
    server.Serve("/d", TestHttpServer::Body(204, ""));
    Download a, b, c, d;
    ASSERT_TRUE(Start(server.Url("/a"), a, "a"));
    ASSERT_TRUE(Start(server.Url("/b"), b, "b"));
    ASSERT_TRUE(Start(server.Url("/c"), c, "c"));
    ASSERT_TRUE(Start(server.Url("/d"), d, "d"));
    // The stalled download is left out of the wait. The three others end while the clock stands
    // still, and their ending must not end it too.
    ASSERT_TRUE(RunUntilEnded({&a, &b, &d}));
    EXPECT_EQ(0, c.finals);
    // All four started at the same clock time, so a timer left over from a finished download would
    // fall due here as well and give it a second final message.
    clock.Advance(60.0);
    ASSERT_TRUE(RunUntilEnded({&c}));
    for (const Download* download : {&a, &b, &c, &d})
        EXPECT_EQ(1, download->finals);
    EXPECT_EQ("completed", a.messages.back());
    EXPECT_EQ("completed", b.messages.back());
    EXPECT_EQ("failed", c.messages.back());
    EXPECT_EQ("completed", d.messages.back());
    EXPECT_EQ("first", scratch.Read("a"));
    EXPECT_TRUE(scratch.Read("b") == big);
    // An empty successful body still creates the file: the content is an empty string and not
    // "<missing>".
    EXPECT_EQ("", scratch.Read("d"));
    ExpectNothingLeft();
}

TEST_F(BW_URLDownloadTest, DownloadWithoutACallbackStillRunsToItsEnd) {
    server.Serve("/small", TestHttpServer::Body(200, "versions\n"));
    server.Serve("/stall", TestHttpServer::Stall(10));
    ASSERT_TRUE(BW_General::URLDownload(BW_String(server.Url("/small").c_str()), LocationOf(scratch / "a"),
                                        nullptr, nullptr));
    ASSERT_TRUE(BW_General::URLDownload(BW_String(server.Url("/stall").c_str()), LocationOf(scratch / "b"),
                                        nullptr, nullptr));
    // Without a callback the file is the only sign of the end, so the wait asks for its full
    // content and for no descriptor still open on it.
    ASSERT_TRUE(
        loop.RunUntil([&] { return scratch.Read("a") == "versions\n" && !HoldsOpen(scratch / "a"); }, 10.0));
    clock.Advance(60.0);
    // Returns once nothing can fire any more: the stalled one has ended too.
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 10.0));
    ExpectNothingLeft();
}

TEST_F(BW_URLDownloadTest, StopEndsTheDownloadsOfOneCallerAndRemovesTheirFiles) {
    server.Serve("/stall", TestHttpServer::Stall(1000));
    server.Serve("/trickle", TestHttpServer::Trickle(std::string(500, 't'), 0.002));
    Download mine, other;
    ASSERT_TRUE(Start(server.Url("/trickle"), mine, "mine"));
    // Stopping is tested in the middle of a body, so the test waits for the first progress, when
    // the download's own file exists.
    ASSERT_TRUE(loop.RunUntil([&] { return mine.progressCount > 0; }, 10.0));
    // Each download writes a file of its own beside its destination.
    ASSERT_TRUE(scratch.HoldsNameWith(".mine."));
    ASSERT_TRUE(Start(server.Url("/stall"), other, "other"));
    ASSERT_TRUE(loop.RunUntil([&] { return !other.messages.empty(); }, 10.0));

    // A download is found by its callback and user data together. The second call finds nothing
    // more to stop, and a null callback with the other's user data does not match the other.
    EXPECT_TRUE(BW_General::URLDownloadStop(&Download::CallBack, &mine));
    EXPECT_FALSE(BW_General::URLDownloadStop(&Download::CallBack, &mine));
    EXPECT_FALSE(BW_General::URLDownloadStop(nullptr, &other));
    // The part "mine" covers both the destination and the file beside it, while the other
    // download's file must still be there.
    EXPECT_FALSE(scratch.HoldsNameWith("mine"));
    EXPECT_TRUE(scratch.HoldsNameWith(".other."));
    const std::size_t told = mine.messages.size();
    loop.RunOnce(0.05);
    EXPECT_EQ(told, mine.messages.size());

    // A download stops itself from inside its callback.
    Download self;
    // The stop happens inside the very message being delivered, so that progress message has to be
    // the last: the count stays at 1 even after another turn of the loop.
    self.during = [&](BW_URL_Message message) {
        if (message == BW_URL_Progress)
            BW_General::URLDownloadStop(&Download::CallBack, &self);
    };
    ASSERT_TRUE(Start(server.Url("/trickle"), self, "self"));
    ASSERT_TRUE(loop.RunUntil([&] { return self.progressCount > 0; }, 10.0));
    loop.RunOnce(0.05);
    EXPECT_EQ(1, self.progressCount);
    EXPECT_FALSE(scratch.HoldsNameWith("self"));
    EXPECT_EQ(0, self.finals);

    clock.Advance(60.0);
    ASSERT_TRUE(RunUntilEnded({&other}));
    EXPECT_EQ("failed", other.messages.back());
    // The other download's file went with its time-out and the stopped ones left none, so the
    // folder ends up empty.
    EXPECT_TRUE(scratch.Entries().empty());
    ExpectNothingLeft();
}

// A callback that stops its own download goes on as a callback: the status
// is still there to ask for, and a stop in the final message changes
// nothing of what was delivered.
TEST_F(BW_URLDownloadTest, ACallbackThatStopsItsOwnDownloadKeepsItsStatusAndTheDeliveredFile) {
    server.Serve("/trickle", TestHttpServer::Trickle(std::string(500, 't'), 0.002));
    server.Serve("/small", TestHttpServer::Body(200, "versions\n"));
    struct Case {
        const char* target;
        BW_URL_Message stopAt;
        std::vector<std::string> messages;
        const char* fileLeft; // nullptr: none
    } cases[] = {
        {"/trickle", BW_URL_Connected, {"connected"}, nullptr},
        {"/trickle", BW_URL_Progress, {"connected", "progress"}, nullptr},
        {"/small", BW_URL_Completed, {"connected", "progress", "completed"}, "versions\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.stopAt));
        Download download;
        bool stopped = false;
        int statusAfterStop = -1;
        download.during = [&](BW_URL_Message message) {
            if (message != c.stopAt || stopped)
                return;
            // In the completed case the stop still finds the download, because its final message
            // is being delivered. Once the callback has returned, the same call below gives false.
            stopped = BW_General::URLDownloadStop(&Download::CallBack, &download);
            statusAfterStop = BW_General::URLDownloadHTTPStatus();
        };
        ASSERT_TRUE(Start(server.Url(c.target), download));
        // Waits for the stop and not for an end: the first two cases never get a final message and
        // did not answer with BW_URL_Abandon, so Ended would stay false.
        ASSERT_TRUE(loop.RunUntil([&] { return stopped; }, 10.0));
        loop.RunOnce(0.05);
        EXPECT_EQ(c.messages, download.messages);
        EXPECT_EQ(200, statusAfterStop);
        EXPECT_FALSE(BW_General::URLDownloadStop(&Download::CallBack, &download));
        if (c.fileLeft != nullptr) {
            EXPECT_EQ(c.fileLeft, scratch.Read("out.bin"));
        }
        // Counts every entry in the folder, so a file left beside the destination would be noticed
        // too.
        EXPECT_EQ(c.fileLeft != nullptr ? 1u : 0u, scratch.Entries().size());
        ExpectNothingLeft();
        // Clears the destination so that the next case starts with an empty folder. Where nothing
        // was delivered there is no file, and remove just returns false.
        std::filesystem::remove(download.path);
    }
}

// What an add-on does before it is unloaded: every download it started ends
// at once, with no further message, wherever it is, and leaves no file.
TEST_F(BW_URLDownloadTest, StopAllEndsEveryRunningDownloadSilently) {
    server.Serve("/stall", TestHttpServer::Stall(1000));
    server.Serve("/trickle", TestHttpServer::Trickle(std::string(500, 't'), 0.002));
    server.Serve("/small", TestHttpServer::Body(200, "versions\n"));
    // One download for each state a stop can meet: started but not yet connected, waiting for its
    // body, inside its own callback, and already finished.
    Download notYetConnected, stalled, insideItsCallback, finished;
    insideItsCallback.during = [](BW_URL_Message message) {
        if (message == BW_URL_Progress)
            BW_General::URLDownloadStopAll();
    };
    ASSERT_TRUE(Start(server.Url("/small"), finished, "finished"));
    ASSERT_TRUE(RunUntilEnded({&finished}));
    ASSERT_TRUE(Start(server.Url("/stall"), stalled, "stalled"));
    ASSERT_TRUE(loop.RunUntil([&] { return !stalled.messages.empty(); }, 10.0));
    ASSERT_TRUE(Start(server.Url("/trickle"), insideItsCallback, "trickle"));
    ASSERT_TRUE(loop.RunUntil([&] { return insideItsCallback.progressCount > 0; }, 10.0));
    // The trickle's callback stopped the stalled download and itself.
    EXPECT_EQ(std::vector<std::string>{"connected"}, stalled.messages);
    // Starting again after a stop must work, since the stop ends what is running and does not bar
    // later downloads. The loop is not turned before the next stop, so this one has had no chance
    // to connect.
    ASSERT_TRUE(Start(server.Url("/stall"), notYetConnected, "late"));

    BW_General::URLDownloadStopAll();
    // Makes any time-out that survived fall due, so a forgotten download would send "failed" in
    // the next turn.
    clock.Advance(60.0);
    EXPECT_EQ(RunLoop::RunResult::Finished, loop.RunOnce(0.0, RunLoop::kCommonModes));
    EXPECT_TRUE(notYetConnected.messages.empty());
    EXPECT_EQ(std::vector<std::string>{"connected"}, stalled.messages);
    EXPECT_EQ((std::vector<std::string>{"connected", "progress"}), insideItsCallback.messages);
    EXPECT_EQ(1, insideItsCallback.progressCount);
    EXPECT_FALSE(HoldsOpen(stalled.path));
    EXPECT_FALSE(HoldsOpen(insideItsCallback.path));
    EXPECT_FALSE(scratch.Exists("stalled"));
    EXPECT_FALSE(scratch.Exists("trickle"));
    // The finished download keeps its messages and its file: stopping everything does not reach
    // back to what was already delivered.
    EXPECT_EQ((std::vector<std::string>{"connected", "progress", "completed"}), finished.messages);
    EXPECT_EQ("versions\n", scratch.Read("finished"));
    ExpectNothingLeft();
}

} // namespace
