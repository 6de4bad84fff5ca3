// The loopback update server answers the request for the versions file in
// each outcome, refuses what it does not serve, and records every request.
#include "LoopbackUpdateServer.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

using orva::LoopbackUpdateServer;
using Outcome = LoopbackUpdateServer::Outcome;

// The defaults, no bytes and not closed, are also what Ask returns when it cannot connect, so an
// expectation of bytes or of a closed connection fails in that case too.
struct Reply {
    std::string bytes;
    bool closed = false; // the server closed the connection
};

// Sends the request and reads until the server closes the connection or
// nothing more comes for `quiet` seconds.
Reply Ask(std::uint16_t port, const std::string& request, double quiet = 2.0) {
    Reply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // When the socket itself could not be made, connect is not tried and there is nothing to
    // close.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return reply;
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // The quiet time starts again with each piece that arrives, so it limits the silence between
    // pieces and not the whole exchange. On a timeout the loop ends with closed still false, which
    // is how a stalled answer is told from a finished one.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(quiet * 1000)) <= 0)
            break;
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero is an orderly end and a negative result an error such as a reset; both count as
        // closed.
        if (got <= 0) {
            reply.closed = true;
            break;
        }
        reply.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return reply;
}

// The blank line ends the headers. The two header lines are compared word for word with the
// recorded request further down, so a change here must be made there as well.
std::string Get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n\r\n";
}

TEST(LoopbackUpdateServer, AnswersTheVersionsFileInEachOutcome) {
    LoopbackUpdateServer server;
    ASSERT_EQ(server.Failed(), "");
    EXPECT_EQ(server.Base(), "http://127.0.0.1:" + std::to_string(server.Port()));
    server.SetVersionsFile(Outcome::UpToDate, "same release\n");
    server.SetVersionsFile(Outcome::UpdateAvailable, "later release\n");

    // Failure closes without sending a byte. Checking announces 4096 bytes of body and sends none
    // of them, so the client is left waiting on an open connection. The other two lengths are
    // those of the bodies set above, newline included: 13 for "same release" and 14 for "later
    // release".
    struct Case {
        Outcome outcome;
        std::string reply; // the whole answer; a stalled one stays open
        bool closed;
    } cases[] = {
        {Outcome::UpToDate,
         "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 13\r\n"
         "Connection: close\r\n\r\nsame release\n",
         true},
        {Outcome::UpdateAvailable,
         "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 14\r\n"
         "Connection: close\r\n\r\nlater release\n",
         true},
        {Outcome::Failure, "", true},
        {Outcome::Checking,
         "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 4096\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        server.SetOutcome(c.outcome);
        // Half a second of silence is enough here: the three answers that close end at once, and
        // just the stalled one waits it out.
        const Reply reply = Ask(server.Port(), Get(LoopbackUpdateServer::kVersionsPath), 0.5);
        EXPECT_EQ(reply.bytes, c.reply);
        EXPECT_EQ(reply.closed, c.closed);
    }
}

TEST(LoopbackUpdateServer, RefusesWhatItDoesNotServeAndRecordsEveryRequest) {
    LoopbackUpdateServer server;
    ASSERT_EQ(server.Failed(), "");
    server.SetVersionsFile(Outcome::UpToDate, "x\n");
    EXPECT_EQ(Ask(server.Port(), Get("/update/update.html")).bytes.substr(0, 22), "HTTP/1.1 404 Not Found");
    // The path is the one a GET is served from, so the method alone causes the refusal.
    EXPECT_EQ(Ask(server.Port(), "POST /update_plugins/versions16.txt HTTP/1.1\r\n\r\n").bytes.substr(0, 22),
              "HTTP/1.1 404 Not Found");
    EXPECT_EQ(Ask(server.Port(), "nonsense\r\n\r\n").bytes.substr(0, 24), "HTTP/1.1 400 Bad Request");
    // The request has 71680 letters and no line end, so the server must answer on size alone,
    // before the request is complete.
    EXPECT_EQ(Ask(server.Port(), "GET /" + std::string(70 * 1024, 'a')).bytes.substr(0, 12), "HTTP/1.1 431");
    // The query does not stop the path from matching, yet it stays in the recorded target.
    EXPECT_EQ(Ask(server.Port(), Get("/update_plugins/versions16.txt?x=1")).bytes.substr(0, 15),
              "HTTP/1.1 200 OK");

    const std::vector<LoopbackUpdateServer::Request> requests = server.Requests();
    // Five requests were sent and three are recorded: the malformed one and the oversized one
    // leave no entry, so the request with the query is at index 2. The check stops the test before
    // the indexing below could run past the end.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/update/update.html");
    EXPECT_EQ(requests[0].headers, (std::vector<std::string>{"Host: 127.0.0.1", "User-Agent: test"}));
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[2].target, "/update_plugins/versions16.txt?x=1");
}

TEST(LoopbackUpdateServer, EndsWhileAClientWaitsForAStalledAnswer) {
    const auto started = std::chrono::steady_clock::now();
    // Declared outside the block so that the client's socket outlives the server, whose destructor
    // runs at the closing brace.
    int fd = -1;
    {
        LoopbackUpdateServer server;
        ASSERT_EQ(server.Failed(), "");
        server.SetOutcome(Outcome::Checking);
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(server.Port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
        const std::string request = Get(LoopbackUpdateServer::kVersionsPath);
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        pollfd p{fd, POLLIN, 0};
        // Waiting for the headers makes sure the server is already in the middle of the stalled
        // answer when it is destroyed; without this the destructor might run before the request
        // had been taken up.
        ASSERT_EQ(1, ::poll(&p, 1, 2000)); // the headers came
        char buffer[512];
        ASSERT_GT(::recv(fd, buffer, sizeof buffer, 0), 0);
    }
    // The server is gone: the client sees the connection end.
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(1, ::poll(&p, 1, 2000));
    char byte;
    // Poll also reports a closed connection as readable, so the read decides: 0 is an orderly end,
    // 1 would be leftover data and -1 an error.
    EXPECT_EQ(0, ::recv(fd, &byte, 1, 0));
    ::close(fd);
    // The limit covers the server's destructor too, which must not wait for the client to hang up
    // first.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

} // namespace
