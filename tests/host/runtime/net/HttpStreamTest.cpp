/*
 * Runs HttpStream against a local server inside a RunLoop and checks the order of its events, the
 * bytes it hands out, which redirects it follows, how it fails and what is left once it is
 * released. A typical test serves canned responses, gives the stream a client that passes its
 * events to a Recorder, schedules and opens it, turns the loop until the awaited event has come,
 * and compares what was recorded. The server is new for each test, but the loop is the process's
 * main one, so work or a clock left on it would reach the next test.
 */
#include "platform/net/HttpStream.hpp"
#include "TestHttpServer.hpp"
#include "TestTlsServer.hpp"
#include "platform/loop/RunLoop.hpp"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using OrvaTest::TestHttpServer;
using Platform::HttpStream;
using Platform::RunLoop;

namespace {

// Fit only for comparing two moments: beside the descriptors it counts the entries "." and ".."
// and the one that opendir itself holds. With just 0, 1 and 2 open it gives 6. A failed opendir
// gives 0.
int OpenFdCount() {
    DIR* dir = ::opendir("/proc/self/fd");
    int count = 0;
    while (dir != nullptr && ::readdir(dir) != nullptr)
        ++count;
    if (dir != nullptr)
        ::closedir(dir);
    return count;
}

// A client that reads up to `chunk` bytes in each kBytesAvailable event and
// notes what happened: the events (a run of kBytesAvailable as one "bytes"),
// the body or, for the test server's pattern, how much of it matched.
struct Recorder {
    std::size_t chunk = 16384;
    // With this set, body stays empty and only received and mismatches speak for the content, so
    // bodies of many megabytes need not be kept.
    bool checkPattern = false;
    bool reads = true;

    std::vector<std::string> events;
    std::string body;
    std::uint64_t received = 0;
    std::uint64_t mismatches = 0;
    std::size_t largestRead = 0;
    int bytesEvents = 0;
    bool done = false;
    std::vector<long> finalReads; // what Read says after the last event
    // Stays -1 if that event never comes, unlike the 0 that ResponseStatus gives before a
    // response.
    int statusAtOpen = -1;        // ResponseStatus at kOpenCompleted

    // Only "bytes" is folded, since how a body splits into events depends on timing: bytes, bytes,
    // end becomes bytes, end. A second "open" would stay in the list and fail the comparison.
    void Note(const std::string& event) {
        if (events.empty() || events.back() != event || event != "bytes")
            events.push_back(event);
    }

    void operator()(HttpStream& stream, HttpStream::Event event) {
        EXPECT_FALSE(done) << "event after the final one";
        switch (event) {
        case HttpStream::kOpenCompleted:
            Note("open");
            statusAtOpen = stream.ResponseStatus();
            break;
        case HttpStream::kBytesAvailable: {
            Note("bytes");
            ++bytesEvents;
            if (!reads)
                break;
            std::vector<char> buffer(chunk);
            // One read for each event, even if more is waiting: the stream has to announce the
            // rest again, or the body would never be finished.
            const long n = stream.Read(buffer.data(), chunk);
            ASSERT_GT(n, 0) << "bytes were announced";
            largestRead = std::max(largestRead, static_cast<std::size_t>(n));
            Take(buffer.data(), static_cast<std::size_t>(n));
            break;
        }
        case HttpStream::kErrorOccurred:
        case HttpStream::kEndEncountered: {
            Note(event == HttpStream::kEndEncountered ? "end" : "error");
            done = true;
            char byte;
            // A braced list is evaluated from left to right, so the first element is the earlier
            // read. Two reads show that the answer lasts: 0 twice after the end, -1 twice after an
            // error.
            finalReads = {stream.Read(&byte, 1), stream.Read(&byte, 1)};
            break;
        }
        }
    }

    // Compares before it moves received on, as received is also the pattern offset: if 1000 bytes
    // came earlier, data[0] is held against PatternByte(1000). Bytes read outside the event
    // handler must therefore pass through here as well.
    void Take(const char* data, std::size_t n) {
        if (checkPattern) {
            for (std::size_t i = 0; i < n; ++i)
                mismatches += data[i] != TestHttpServer::PatternByte(received + i);
        } else {
            body.append(data, n);
        }
        received += n;
    }
};

using Events = std::vector<std::string>;

class HttpStreamTest : public ::testing::Test {
protected:
    // The loop outlives the fixture, so a manual clock, a local of one test, must not stay set on
    // it.
    ~HttpStreamTest() override { loop.SetClock(nullptr); }

    // The order matters: the choice about redirects is fixed by Open, and Open fails on a stream
    // that is not scheduled. The client keeps a reference to the recorder, so declare the recorder
    // before the stream, which is then destroyed first. Returns null, with a failed expectation,
    // if the URL makes no stream.
    std::unique_ptr<HttpStream> Start(const std::string& target, Recorder& recorder, bool follow = true,
                                      RunLoop::Modes modes = RunLoop::kCommonModes) {
        auto stream = HttpStream::CreateGet(server.Url(target));
        EXPECT_NE(stream, nullptr) << target;
        if (!stream)
            return nullptr;
        EXPECT_TRUE(stream->SetFollowRedirects(follow));
        stream->SetClient(HttpStream::kAllEvents,
                          [&recorder](HttpStream& s, HttpStream::Event e) { recorder(s, e); });
        EXPECT_TRUE(stream->Schedule(loop, modes));
        EXPECT_TRUE(stream->Open());
        return stream;
    }

    bool RunToEnd(const Recorder& recorder, double limit = 30.0) {
        return loop.RunUntil([&] { return recorder.done; }, limit);
    }

    TestHttpServer server;
    RunLoop& loop = RunLoop::Main();
};

// An HTTP status is not a failure here: 404 and 503 end with kEndEncountered just as 200 does.
// Redirects are followed unseen by the client, which gets one "open", for the response at the end
// of the chain.
TEST_F(HttpStreamTest, ResponsesEndAfterTheirWholeBodyWhateverTheStatus) {
    server.Serve("/ok", TestHttpServer::Body(200, "hello, world\n"));
    server.Serve("/empty", TestHttpServer::Body(200, ""));
    server.Serve("/missing", TestHttpServer::Body(404, "<h1>no such page</h1>"));
    server.Serve("/moved", TestHttpServer::Redirect(302, "/target"));
    server.Serve("/target", TestHttpServer::Body(200, "landed"));
    // The first hop is a relative target with a query, the second an absolute URL. The page is
    // served as "/chain2", yet the request line must carry "?x=1".
    server.Serve("/chain1", TestHttpServer::Redirect(301, "/chain2?x=1"));
    server.Serve("/chain2", TestHttpServer::Redirect(307, server.Url("/target")));
    server.Serve("/query", TestHttpServer::Body(200, "q"));
    server.Serve("/unavailable", TestHttpServer::Body(503, "later"));
    const struct {
        std::string target;
        Events events;
        std::string body;
        std::vector<std::string> requests;
        int status; // of the final response
    } cases[] = {
        {"/ok", {"open", "bytes", "end"}, "hello, world\n", {"GET /ok HTTP/1.1"}, 200},
        {"/empty", {"open", "end"}, "", {"GET /empty HTTP/1.1"}, 200},
        {"/missing", {"open", "bytes", "end"}, "<h1>no such page</h1>", {"GET /missing HTTP/1.1"}, 404},
        {"/unavailable", {"open", "bytes", "end"}, "later", {"GET /unavailable HTTP/1.1"}, 503},
        {"/moved", {"open", "bytes", "end"}, "landed", {"GET /moved HTTP/1.1", "GET /target HTTP/1.1"}, 200},
        {"/chain1",
         {"open", "bytes", "end"},
         "landed",
         {"GET /chain1 HTTP/1.1", "GET /chain2?x=1 HTTP/1.1", "GET /target HTTP/1.1"},
         200},
        {"/query?a=1&b=%C3%A9%20x",
         {"open", "bytes", "end"},
         "q",
         {"GET /query?a=1&b=%C3%A9%20x HTTP/1.1"},
         200},
    };
    // The server's list of request lines grows over the whole test, so each case looks only at
    // what was added since the last. The first four cases add one line each, hence seen is 4 when
    // "/moved" starts, and its two lines are those at index 4 and 5.
    std::size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Recorder recorder;
        auto stream = Start(c.target, recorder);
        // The loop has not turned since Open, so there is no response yet.
        EXPECT_EQ(stream->ResponseStatus(), 0);
        ASSERT_TRUE(RunToEnd(recorder));
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(recorder.statusAtOpen, c.status);
        EXPECT_EQ(stream->ResponseStatus(), c.status);
        EXPECT_EQ(recorder.body, c.body);
        EXPECT_EQ(recorder.finalReads, (std::vector<long>{0, 0}));
        EXPECT_EQ(stream->GetStatus(), HttpStream::Status::AtEnd);
        EXPECT_EQ(stream->ErrorText(), "");
        const auto lines = server.RequestLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(seen), lines.end()), c.requests);
        seen = lines.size();
    }
}

// Not followed, the redirect is delivered like an ordinary response, with its own status and body
// and without a second request.
TEST_F(HttpStreamTest, RedirectIsTheBodyWhenNotFollowed) {
    server.Serve("/moved", TestHttpServer::Body(302, "see /target", {"Location: /target"}));
    Recorder recorder;
    auto stream = Start("/moved", recorder, /*follow=*/false);
    ASSERT_TRUE(RunToEnd(recorder));
    EXPECT_EQ(recorder.events, (Events{"open", "bytes", "end"}));
    EXPECT_EQ(recorder.statusAtOpen, 302);
    EXPECT_EQ(recorder.body, "see /target");
    EXPECT_EQ(server.RequestLines(), (std::vector<std::string>{"GET /moved HTTP/1.1"}));
}

TEST_F(HttpStreamTest, ReadsTakeNoMoreThanAskedAndLoseNothing) {
    // The 17 extra bytes keep both large chunks from dividing the body evenly: 3145745 is 192
    // times 16384 plus 17, and 3145 times 1000 plus 745.
    server.Serve("/big", TestHttpServer::Generated(3 * 1024 * 1024 + 17, TestHttpServer::Pattern()));
    for (std::size_t chunk : {std::size_t(16384), std::size_t(1000), std::size_t(1)}) {
        SCOPED_TRACE(chunk);
        Recorder recorder;
        recorder.chunk = chunk;
        recorder.checkPattern = true;
        // One byte per event would take long over 3 MiB; a short body does.
        server.Serve("/small", TestHttpServer::Generated(5000, TestHttpServer::Pattern()));
        auto stream = Start(chunk == 1 ? "/small" : "/big", recorder);
        ASSERT_TRUE(RunToEnd(recorder));
        EXPECT_EQ(recorder.events, (Events{"open", "bytes", "end"}));
        EXPECT_EQ(recorder.received, chunk == 1 ? 5000u : 3u * 1024 * 1024 + 17);
        EXPECT_EQ(recorder.mismatches, 0u);
        // At most, not exactly: a read may give less than was asked when less has arrived.
        EXPECT_LE(recorder.largestRead, chunk);
    }
}

// Bytes that arrived before the fault still reach the client: "/cut" gives its 14 bytes and then
// the error. The other cases never get a final response, so "error" comes without an "open".
TEST_F(HttpStreamTest, FailuresComeAfterTheBytesThatDidArrive) {
    server.Serve("/cut", TestHttpServer::CloseMidBody("the first half", 100));
    server.Serve("/loop", TestHttpServer::Redirect(302, "/loop"));
    server.Serve("/file", TestHttpServer::Redirect(302, "file:///etc/passwd"));
    server.Serve("/ftp", TestHttpServer::Redirect(302, "ftp://127.0.0.1/x"));
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x";
    const struct {
        std::string url;
        Events events;
        std::string body;
    } cases[] = {
        {server.Url("/cut"), {"open", "bytes", "error"}, "the first half"},
        {server.Url("/loop"), {"error"}, ""},
        {server.Url("/file"), {"error"}, ""},
        {server.Url("/ftp"), {"error"}, ""},
        {refused, {"error"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Recorder recorder;
        // Built by hand because Start can address only the fixture's own server, and the refused
        // case goes to another port.
        auto stream = HttpStream::CreateGet(c.url);
        ASSERT_NE(stream, nullptr);
        stream->SetFollowRedirects(true);
        stream->SetClient(HttpStream::kAllEvents,
                          [&](HttpStream& s, HttpStream::Event e) { recorder(s, e); });
        stream->Schedule(loop, RunLoop::kCommonModes);
        ASSERT_TRUE(stream->Open());
        ASSERT_TRUE(RunToEnd(recorder));
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(recorder.body, c.body);
        // The -1 tells a broken transfer from a finished one, where the same reads give 0.
        EXPECT_EQ(recorder.finalReads, (std::vector<long>{-1, -1}));
        EXPECT_EQ(stream->GetStatus(), HttpStream::Status::Error);
        EXPECT_NE(stream->ErrorText(), "");
    }
    // Twenty-one requests at most for the loop: the first and twenty redirects.
    const auto lines = server.RequestLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GET /loop HTTP/1.1"), 21);
}

TEST_F(HttpStreamTest, TrickledBodyArrivesWhileTheLoopClockMovesOn) {
    // This clock stands still until told, so the timer can be made due in the middle of the body:
    // set at 100 with a delay of 60, it is due at 160, which the single Advance below reaches
    // exactly.
    Platform::ManualClock clock(100.0);
    loop.SetClock(&clock);
    const std::string body = "a slow body";
    server.Serve("/slow", TestHttpServer::Trickle(body, 0.01));
    Recorder recorder;
    bool timerFired = false;
    std::uint64_t receivedAtTimer = 0;
    const RunLoop::TimerId timer = loop.AddTimer(60.0, 0.0, [&](RunLoop::TimerId) {
        timerFired = true;
        receivedAtTimer = recorder.received;
    });
    auto stream = Start("/slow", recorder);
    // The clock may move only after the first byte has come, or the timer could fire before the
    // body had begun.
    ASSERT_TRUE(loop.RunUntil([&] { return recorder.received > 0; }, 30.0));
    EXPECT_FALSE(timerFired);
    clock.Advance(60.0); // bytes keep coming; the timer fires all the same
    ASSERT_TRUE(RunToEnd(recorder));
    EXPECT_TRUE(timerFired);
    // The body has 11 bytes, so a smaller number here shows that the timer fired between two
    // pieces and not after the end.
    EXPECT_LT(receivedAtTimer, body.size());
    EXPECT_FALSE(loop.HasTimer(timer));
    EXPECT_EQ(recorder.events, (Events{"open", "bytes", "end"}));
    EXPECT_EQ(recorder.body, body);
    // The recorder folds repeated "bytes" events, so only this count shows that the body came in
    // pieces.
    EXPECT_GE(recorder.bytesEvents, 2);
}

TEST_F(HttpStreamTest, ClientThatDoesNotReadHoldsTheTransferBack) {
    const std::uint64_t size = 64ull * 1024 * 1024;
    server.Serve("/huge", TestHttpServer::Generated(size, TestHttpServer::Pattern()));
    Recorder recorder;
    recorder.reads = false;
    recorder.checkPattern = true;
    auto stream = Start("/huge", recorder);
    ASSERT_TRUE(loop.RunUntil([&] { return recorder.bytesEvents > 0; }, 30.0));
    // Once the stream's buffer is full the transfer waits: the loop has
    // nothing left to do, rather than spinning or taking in more.
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 30.0));
    EXPECT_EQ(loop.RunOnce(0.0), RunLoop::RunResult::Finished);
    // The server may have sent more than the stream holds, since socket buffers take bytes too.
    // The bound is therefore loose: less than 32 of the 64 MiB shows that sending stopped on the
    // way.
    EXPECT_LT(server.BodyBytesSent("/huge"), size / 2);

    // Has to come before the loop turns again, or the next event would leave its bytes behind once
    // more.
    recorder.reads = true;
    char first[16384];
    const long n = stream->Read(first, sizeof first); // reading again sets it going
    ASSERT_GT(n, 0);
    // Without this the recorder would expect the next byte at offset 0 rather than n, and the
    // final count would fall short by n.
    recorder.Take(first, static_cast<std::size_t>(n));
    ASSERT_TRUE(RunToEnd(recorder, 60.0));
    EXPECT_EQ(recorder.received, size);
    EXPECT_EQ(recorder.mismatches, 0u);
    EXPECT_EQ(recorder.events.back(), "end");
}

TEST_F(HttpStreamTest, SeveralStreamsAtOnceEachGetTheirOwnBody) {
    server.Serve("/a", TestHttpServer::Body(200, "body of a"));
    server.Serve("/b", TestHttpServer::Generated(4 * 1024 * 1024, TestHttpServer::Pattern()));
    server.Serve("/c", TestHttpServer::Trickle("trickle of c", 0.005));
    server.Serve("/d", TestHttpServer::Body(404, "d is missing"));
    server.Serve("/e", TestHttpServer::Redirect(303, "/a"));
    Recorder a, b, c, d, e;
    b.checkPattern = true;
    // All five are opened before the loop turns, so their transfers share its turns. Bytes given
    // to the wrong stream would show in a body or in b's mismatches.
    auto sa = Start("/a", a);
    auto sb = Start("/b", b);
    auto sc = Start("/c", c);
    auto sd = Start("/d", d);
    auto se = Start("/e", e);
    ASSERT_TRUE(loop.RunUntil([&] { return a.done && b.done && c.done && d.done && e.done; }, 60.0));
    EXPECT_EQ(a.body, "body of a");
    EXPECT_EQ(b.received, 4u * 1024 * 1024);
    EXPECT_EQ(b.mismatches, 0u);
    EXPECT_EQ(c.body, "trickle of c");
    EXPECT_EQ(d.body, "d is missing");
    EXPECT_EQ(e.body, "body of a");
    for (const Recorder* r : {&a, &b, &c, &d, &e})
        EXPECT_EQ(r->events, (Events{"open", "bytes", "end"}));
    auto lines = server.RequestLines();
    // Requests of separate streams arrive in no fixed order, so the lists are compared sorted.
    // "GET /a" stands twice, once for a and once for the redirect of e.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"GET /a HTTP/1.1", "GET /a HTTP/1.1", "GET /b HTTP/1.1",
                                               "GET /c HTTP/1.1", "GET /d HTTP/1.1", "GET /e HTTP/1.1"}));
}

TEST_F(HttpStreamTest, NothingOutlivesAStream) {
    server.Serve("/ok", TestHttpServer::Body(200, "fine"));
    server.Serve("/cut", TestHttpServer::CloseMidBody("par", 10));
    server.Serve("/stall", TestHttpServer::Stall(1000));
    server.Serve("/big", TestHttpServer::Generated(8 * 1024 * 1024, TestHttpServer::Pattern()));
    // End accepts an error as well, which "/cut" needs. NotOpened schedules the stream but never
    // opens it.
    enum class Until { End, Open, FirstBytes, NotOpened };
    const struct {
        const char* target;
        Until until;
        bool releaseInCallback;
    } cases[] = {
        {"/ok", Until::End, false},         {"/cut", Until::End, false}, {"/stall", Until::Open, false},
        {"/big", Until::FirstBytes, false}, {"/ok", Until::Open, true},  {"/big", Until::FirstBytes, true},
        {"/ok", Until::NotOpened, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " until " + std::to_string(static_cast<int>(c.until)) +
                     (c.releaseInCallback ? " released by its client" : ""));
        // Connections of the case before may still be closing, which would change the count
        // between the two measurements.
        ASSERT_TRUE(server.WaitIdle());
        const int before = OpenFdCount();
        std::unique_ptr<HttpStream> stream = HttpStream::CreateGet(server.Url(c.target));
        ASSERT_NE(stream, nullptr);
        bool reached = false;
        int eventsAfter = 0;
        stream->SetClient(HttpStream::kAllEvents, [&](HttpStream& s, HttpStream::Event e) {
            if (reached) {
                ++eventsAfter;
                return;
            }
            // Unread bytes hold the end back, so cases that wait for a later stage must empty the
            // stream. "/big" stops at its first bytes and is released with them still unread.
            if (e == HttpStream::kBytesAvailable && c.until != Until::FirstBytes) {
                char buffer[16384];
                s.Read(buffer, sizeof buffer);
            }
            const bool here = (c.until == Until::Open && e == HttpStream::kOpenCompleted) ||
                              (c.until == Until::FirstBytes && e == HttpStream::kBytesAvailable) ||
                              (c.until == Until::End &&
                               (e == HttpStream::kEndEncountered || e == HttpStream::kErrorOccurred));
            if (!here)
                return;
            reached = true;
            // The client is still running while its stream goes away. The stream has to keep the
            // callable alive past SetClient(0, {}), because its captures are used in the lines
            // after it, and nothing may touch s once the pointer is reset.
            if (c.releaseInCallback) {
                s.SetClient(0, {});
                s.Unschedule(loop, RunLoop::kCommonModes);
                s.Close();
                stream.reset();
            }
        });
        ASSERT_TRUE(stream->Schedule(loop, RunLoop::kCommonModes));
        if (c.until != Until::NotOpened) {
            ASSERT_TRUE(stream->Open());
            ASSERT_TRUE(loop.RunUntil([&] { return reached; }, 30.0));
        }
        // Does nothing for the cases released by their client, where the pointer is already null.
        stream.reset();
        // Whatever was still on its way is dropped: no event, no timer, no socket.
        EXPECT_EQ(loop.RunOnce(0.0), RunLoop::RunResult::Finished);
        EXPECT_EQ(eventsAfter, 0);
        ASSERT_TRUE(server.WaitIdle());
        EXPECT_EQ(OpenFdCount(), before);
    }
}

TEST_F(HttpStreamTest, DetachedOrUnscheduledStreamsTellNothing) {
    server.Serve("/ok", TestHttpServer::Body(200, "held back"));
    Recorder recorder;
    auto stream = Start("/ok", recorder, true, RunLoop::kDefaultMode);
    // Scheduled in the default mode only: a modal run delivers nothing.
    loop.RunUntil([] { return false; }, 0.3, RunLoop::kModalMode);
    EXPECT_TRUE(recorder.events.empty());
    // The open stream keeps its state while unscheduled: nothing comes even in the default mode,
    // and scheduling it again, without a second Open, brings the events from "open" on.
    stream->Unschedule(loop, RunLoop::kDefaultMode);
    loop.RunUntil([] { return false; }, 0.1);
    EXPECT_TRUE(recorder.events.empty());
    ASSERT_TRUE(stream->Schedule(loop, RunLoop::kCommonModes));
    // The common modes include the modal one, so the kind of run that gave nothing before now
    // delivers everything.
    ASSERT_TRUE(loop.RunUntil([&] { return recorder.done; }, 30.0, RunLoop::kModalMode));
    EXPECT_EQ(recorder.events, (Events{"open", "bytes", "end"}));
    EXPECT_EQ(recorder.body, "held back");

    Recorder detached;
    auto second = Start("/ok", detached);
    second->SetClient(0, {});
    loop.RunUntil([] { return false; }, 0.3);
    EXPECT_TRUE(detached.events.empty());
    char buffer[64];
    // The 9 is the length of "held back", read although no event announced it; the 0 after it
    // means the end.
    EXPECT_EQ(second->Read(buffer, sizeof buffer), 9); // the bytes wait for whoever reads
    EXPECT_EQ(second->Read(buffer, sizeof buffer), 0);
}

TEST_F(HttpStreamTest, ClientRunningAModalLoopIsNotCalledAgainUntilItReturns) {
    server.Serve("/ok", TestHttpServer::Generated(2 * 1024 * 1024, TestHttpServer::Pattern()));
    Recorder recorder;
    recorder.checkPattern = true;
    // True only while the nested run lasts; an event in that time fails the expectation at the top
    // of the client.
    bool inside = false;
    int nested = 0;
    bool dialogTimer = false;
    auto stream = HttpStream::CreateGet(server.Url("/ok"));
    ASSERT_NE(stream, nullptr);
    stream->SetClient(HttpStream::kAllEvents, [&](HttpStream& s, HttpStream::Event e) {
        EXPECT_FALSE(inside) << "event " << e << " while the client's dialog runs";
        if (e == HttpStream::kOpenCompleted) {
            // An alert: the loop turns in the modal mode until it is closed.
            inside = true;
            // The timer must be able to fire in the modal mode, or the nested run would last to
            // its limit and dialogTimer would stay false.
            loop.AddTimer(
                0.05, 0.0, [&](RunLoop::TimerId) { dialogTimer = true; }, RunLoop::kCommonModes,
                RunLoop::TimeBase::Steady);
            loop.RunUntil(
                [&] {
                    ++nested;
                    return dialogTimer;
                },
                30.0, RunLoop::kModalMode);
            inside = false;
        }
        // Called after the dialog has closed, so the recorder notes "open" before the bytes, even
        // if some arrived in the meantime.
        recorder(s, e);
    });
    ASSERT_TRUE(stream->Schedule(loop, RunLoop::kCommonModes));
    ASSERT_TRUE(stream->Open());
    ASSERT_TRUE(RunToEnd(recorder));
    EXPECT_TRUE(dialogTimer);
    // More than one call of the condition shows that the nested loop did turn rather than return
    // at once.
    EXPECT_GT(nested, 1);
    EXPECT_EQ(recorder.events, (Events{"open", "bytes", "end"}));
    EXPECT_EQ(recorder.received, 2u * 1024 * 1024);
    EXPECT_EQ(recorder.mismatches, 0u);
}

TEST_F(HttpStreamTest, HttpsServerWithAnUntrustedCertificateIsRefused) {
    // Unlike in the redirect test below, nothing here makes this server's certificate trusted, so
    // the stream must fail before an "open" and deliver nothing of the page.
    OrvaTest::TestTlsServer tls;
    ASSERT_TRUE(tls.Running()) << tls.Problem();
    ASSERT_TRUE(tls.Serve("/page", OrvaTest::TestTlsServer::Response(200, "unverified")));
    Recorder recorder;
    auto stream = HttpStream::CreateGet(tls.Url("/page"));
    ASSERT_NE(stream, nullptr);
    stream->SetClient(HttpStream::kAllEvents, [&](HttpStream& s, HttpStream::Event e) { recorder(s, e); });
    stream->Schedule(loop, RunLoop::kCommonModes);
    ASSERT_TRUE(stream->Open());
    ASSERT_TRUE(RunToEnd(recorder));
    // Unverified, the server would have answered.
    EXPECT_EQ(recorder.events, (Events{"error"}));
    EXPECT_EQ(recorder.body, "");
    // The text has to name the cause, so that a failure for another reason does not pass.
    EXPECT_NE(stream->ErrorText().find("certificate"), std::string::npos) << stream->ErrorText();
}

// A page reached over https may send its reader on to another https page,
// never to plain http, wherever in a chain of redirects that comes.
TEST_F(HttpStreamTest, RedirectsFromHttpsStayOnHttps) {
    OrvaTest::TestTlsServer tls;
    ASSERT_TRUE(tls.Running()) << tls.Problem();
    // The certificate is accepted for as long as this lives, so it has to be a named object: a
    // temporary would end with its own statement.
    const OrvaTest::TestTlsServer::Trusted trusted(tls);
    server.Serve("/plain", TestHttpServer::Body(200, "in the clear"));
    server.Serve("/to-secure", TestHttpServer::Redirect(302, tls.Url("/ok")));
    // Starts on plain http, moves to https and is then sent back to http: the rule binds from the
    // first https hop, not only when the first URL is https.
    server.Serve("/to-downgrade", TestHttpServer::Redirect(301, tls.Url("/down")));
    ASSERT_TRUE(tls.Serve("/ok", OrvaTest::TestTlsServer::Response(200, "secure")));
    ASSERT_TRUE(
        tls.Serve("/up", OrvaTest::TestTlsServer::Response(302, "", {"Location: " + tls.Url("/ok")})));
    ASSERT_TRUE(tls.Serve("/relative", OrvaTest::TestTlsServer::Response(307, "", {"Location: /ok"})));
    ASSERT_TRUE(tls.Serve(
        "/down", OrvaTest::TestTlsServer::Response(302, "moved", {"Location: " + server.Url("/plain")})));
    const struct {
        std::string url;
        Events events;
        std::string body;
    } cases[] = {
        {tls.Url("/ok"), {"open", "bytes", "end"}, "secure"},
        {tls.Url("/up"), {"open", "bytes", "end"}, "secure"},
        {tls.Url("/relative"), {"open", "bytes", "end"}, "secure"},
        {server.Url("/to-secure"), {"open", "bytes", "end"}, "secure"},
        {tls.Url("/down"), {"error"}, ""},
        {server.Url("/to-downgrade"), {"error"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Recorder recorder;
        auto stream = HttpStream::CreateGet(c.url);
        ASSERT_NE(stream, nullptr);
        ASSERT_TRUE(stream->SetFollowRedirects(true));
        stream->SetClient(HttpStream::kAllEvents,
                          [&](HttpStream& s, HttpStream::Event e) { recorder(s, e); });
        stream->Schedule(loop, RunLoop::kCommonModes);
        ASSERT_TRUE(stream->Open());
        ASSERT_TRUE(RunToEnd(recorder));
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(recorder.body, c.body);
        if (c.events.back() == "error") {
            EXPECT_NE(stream->ErrorText().find("refused"), std::string::npos) << stream->ErrorText();
        }
    }
    // The plain page was never asked for.
    for (const std::string& line : server.RequestLines())
        EXPECT_EQ(line.find("/plain"), std::string::npos) << line;
}

TEST_F(HttpStreamTest, OnlyHttpUrlsMakeStreamsAndOnlyScheduledStreamsOpen) {
    // The refusals cover text without a scheme, schemes other than http and https, an address
    // without a host, and a blank in the path.
    for (const char* url : {"", "not a url", "127.0.0.1/x", "ftp://127.0.0.1/x", "file:///etc/passwd",
                            "http://", "http://127.0.0.1/a b", "mailto:someone@example.invalid"})
        EXPECT_EQ(HttpStream::CreateGet(url), nullptr) << url;
    // These are only made, never opened. They show what is allowed: a scheme in capitals, a query
    // with a fragment, a port, and an IPv6 address in brackets.
    for (const char* url : {"http://127.0.0.1:1/x", "HTTPS://example.invalid/a?b=c#d", "http://[::1]:8/"})
        EXPECT_NE(HttpStream::CreateGet(url), nullptr) << url;

    server.Serve("/ok", TestHttpServer::Body(200, "x"));
    auto stream = HttpStream::CreateGet(server.Url("/ok"));
    ASSERT_NE(stream, nullptr);
    char byte;
    EXPECT_EQ(stream->Read(&byte, 1), -1); // not open
    EXPECT_FALSE(stream->Open());          // not scheduled
    // A stream stays with the loop it was first scheduled on; a second loop is turned down even
    // before Open.
    RunLoop other;
    ASSERT_TRUE(stream->Schedule(loop, RunLoop::kCommonModes));
    EXPECT_FALSE(stream->Schedule(other, RunLoop::kCommonModes));
    ASSERT_TRUE(stream->Open());
    EXPECT_FALSE(stream->Open());
    EXPECT_FALSE(stream->SetFollowRedirects(true));
    // The stream is open but the loop has not turned, so nothing has been taken in. That is
    // neither the end nor an error, which would read as 0 and -1.
    EXPECT_EQ(stream->Read(&byte, 1), HttpStream::kWouldBlock);
    stream->Close();
    EXPECT_EQ(stream->GetStatus(), HttpStream::Status::Closed);
    EXPECT_EQ(stream->Read(&byte, 1), -1);
    EXPECT_FALSE(stream->Schedule(loop, RunLoop::kCommonModes));
    // Close alone takes the stream off the loop, though it was never unscheduled and still exists.
    EXPECT_EQ(loop.RunOnce(0.0), RunLoop::RunResult::Finished);
}

} // namespace
