// The loopback update server answers the request for the versions file in
// each outcome, refuses what it does not serve, and records every request.
#include "LoopbackUpdateServer.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

namespace {

using orva::LoopbackUpdateServer;
using Outcome = LoopbackUpdateServer::Outcome;

// The flags tell apart answers without any bytes: closed alone is a plain end, closed with reset
// an aborted connection, and neither means that the server stayed silent or could not be reached.
struct Reply {
    std::string bytes;
    bool closed = false;    // the server closed the connection
    bool reset = false;     // by a reset
    std::uint64_t size = 0; // bytes received, also those not kept
};

// Sends the request and reads until the server closes the connection or
// nothing more comes for `quiet` seconds.
// At most `keep` bytes are kept in `bytes`.
Reply Ask(std::uint16_t port, const std::string& request, double quiet = 2.0, std::size_t keep = 1 << 20) {
    Reply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connection gives back an untouched reply: no bytes and not closed.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return reply;
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The limit applies to each wait, not to the whole exchange, so a long answer may take
        // longer as long as data keeps coming; 0.5 gives 500 ms. Running out of time leaves
        // `closed` false, which is how a stalled answer is recognised.
        if (::poll(&p, 1, static_cast<int>(quiet * 1000)) <= 0)
            break;
        char buffer[65536];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero is an orderly end and a negative result an error; both count as closed. errno has a
        // meaning only for the error, hence the test of the sign before it.
        if (got <= 0) {
            reply.closed = true;
            reply.reset = got < 0 && errno == ECONNRESET;
            break;
        }
        reply.size += static_cast<std::uint64_t>(got);
        // The inner minimum keeps the unsigned subtraction from going below zero. With 65536 to
        // keep and 60000 held, 5536 more fit; once full, the room is 0 and the data is counted but
        // not stored.
        const std::size_t room = keep - std::min(keep, reply.bytes.size());
        reply.bytes.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
    ::close(fd);
    return reply;
}

// The target goes in unchanged, so a path gives an ordinary request and a full URL the form a
// client sends to a proxy. The two header lines are compared literally in a test below.
std::string Get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n\r\n";
}

TEST(LoopbackUpdateServer, AnswersTheVersionsFileInEachOutcome) {
    LoopbackUpdateServer server;
    ASSERT_EQ(server.Failed(), "");
    EXPECT_EQ(server.Base(), "http://127.0.0.1:" + std::to_string(server.Port()));
    // Each outcome has its own text, stored before it is selected. The two differ in length, 13
    // and 14 bytes with the line end, so a mix-up also shows in Content-Length.
    server.SetVersionsFile(Outcome::UpToDate, "same release\n");
    server.SetVersionsFile(Outcome::UpdateAvailable, "later release\n");

    struct Case {
        Outcome outcome;
        std::string reply; // the whole answer; a stalled one stays open
        // Whether the server ends the connection by itself. For Checking it promises 4096 bytes,
        // sends none and keeps the connection open; for Silent not even the headers come.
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
        {Outcome::NotFound,
         "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 40\r\n"
         "Connection: close\r\n\r\n<html><body>No such file.</body></html>\n",
         true},
        {Outcome::Reset, "", true},
        {Outcome::Silent, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        server.SetOutcome(c.outcome);
        // The two outcomes that stay open end only when this wait runs out, so a short one keeps
        // the test quick.
        const Reply reply = Ask(server.Port(), Get(LoopbackUpdateServer::kVersionsPath), 0.5);
        // Failure, Reset and Silent all give no bytes; the two checks after this one are what
        // separates them.
        EXPECT_EQ(reply.bytes, c.reply);
        EXPECT_EQ(reply.closed, c.closed);
        EXPECT_EQ(reply.reset, c.outcome == Outcome::Reset);
    }
}

TEST(LoopbackUpdateServer, SendsAHugeBodyWholeAndNeverAVersionsLine) {
    LoopbackUpdateServer server;
    ASSERT_EQ(server.Failed(), "");
    server.SetOutcome(Outcome::HugeBody);
    const std::string headers =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
        std::to_string(LoopbackUpdateServer::kHugeBodyBytes) + "\r\nConnection: close\r\n\r\n";
    // Keeps the first 65536 bytes only, enough to look at the headers and the start of the body,
    // while the size still counts everything received.
    const Reply reply = Ask(server.Port(), Get(LoopbackUpdateServer::kVersionsPath), 2.0, 1 << 16);
    EXPECT_TRUE(reply.closed);
    EXPECT_EQ(reply.size, headers.size() + LoopbackUpdateServer::kHugeBodyBytes);
    // Must hold before going on, because the body is cut out at the length of these headers.
    ASSERT_EQ(reply.bytes.substr(0, headers.size()), headers);
    // Comment lines only: no add-on line a check could take for an answer.
    const std::string body = reply.bytes.substr(headers.size());
    // Steps from line start to line start. The kept part may end inside a line; then no line end
    // is found and the loop must stop, since npos + 1 wraps to 0 and would start over. If it ends
    // with a line end, the position equals the size and the loop ends by itself.
    for (std::size_t at = 0; at < body.size(); at = body.find('\n', at) + 1) {
        ASSERT_EQ(body[at], '#') << at;
        if (body.find('\n', at) == std::string::npos)
            break;
    }
}

TEST(LoopbackUpdateServer, AnswersInTurnInTheOutcomesGiven) {
    LoopbackUpdateServer server;
    ASSERT_EQ(server.Failed(), "");
    server.SetVersionsFile(Outcome::UpToDate, "same\n");
    server.SetVersionsFile(Outcome::UpdateAvailable, "later\n");
    // The outcomes are used one per request for the versions file and start over after the last:
    // the fourth request gets the first outcome again, "later".
    server.SetOutcomes({Outcome::UpdateAvailable, Outcome::NotFound, Outcome::UpToDate});
    std::vector<std::string> statuses;
    for (int i = 0; i < 4; ++i) {
        const Reply reply = Ask(server.Port(), Get(LoopbackUpdateServer::kVersionsPath), 0.5);
        const std::string body = reply.bytes.substr(reply.bytes.find("\r\n\r\n") + 4);
        // "HTTP/1.1 " is nine characters long, so the three from position 9 are the status code.
        statuses.push_back(reply.bytes.substr(9, 3) + " " + body);
    }
    // Another path does not take a turn.
    EXPECT_EQ(Ask(server.Port(), Get("/update/update.html")).bytes.substr(9, 3), "404");
    // The fifth turn is the second outcome, 404. Had the request for the other path used up a
    // turn, this would be the third, 200.
    statuses.push_back(Ask(server.Port(), Get(LoopbackUpdateServer::kVersionsPath), 0.5).bytes.substr(9, 3));
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"200 later\n", "404 <html><body>No such file.</body></html>\n",
                                        "200 same\n", "200 later\n", "404"}));
}

TEST(LoopbackUpdateServer, ServesItselfAsAProxyAndRefusesEveryOtherAddress) {
    LoopbackUpdateServer server;
    ASSERT_EQ(server.Failed(), "");
    server.SetVersionsFile(Outcome::UpToDate, "x\n");
    const std::string own = server.Base() + LoopbackUpdateServer::kVersionsPath;
    const std::string local =
        "http://localhost:" + std::to_string(server.Port()) + "/update_plugins/versions16.txt";
    // Both the numeric address and localhost, with the server's port, count as the server itself,
    // and the path is then looked up as in a direct request.
    EXPECT_EQ(Ask(server.Port(), Get(own)).bytes.substr(9, 3), "200");
    EXPECT_EQ(Ask(server.Port(), Get(local)).bytes.substr(9, 3), "200");
    EXPECT_EQ(Ask(server.Port(), Get(server.Base() + "/update/update.html")).bytes.substr(9, 3), "404");
    // Another server, the same host on another port, a tunnel: refused, recorded.
    const std::string foreign[] = {
        "http://update.orvasuite.example/update_plugins/versions16.txt",
        "http://127.0.0.1:" + std::to_string(server.Port() == 65535 ? 1 : server.Port() + 1) +
            "/update_plugins/versions16.txt",
        "http://127.0.0.1:" + std::to_string(server.Port()) + "0/update_plugins/versions16.txt",
    };
    // The second target takes the next port, or 1 when there is none above 65535. The third
    // appends a 0 to the server's port, say 54321 to 543210, so it begins with the server's own
    // base address and is refused only if the whole port is compared.
    for (const std::string& target : foreign)
        EXPECT_EQ(Ask(server.Port(), Get(target)).bytes.substr(9, 3), "403") << target;
    EXPECT_EQ(Ask(server.Port(), "CONNECT update.orvasuite.example:443 HTTP/1.1\r\n\r\n").bytes.substr(9, 3),
              "403");

    const std::vector<LoopbackUpdateServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 7u);
    std::vector<bool> named;
    for (const LoopbackUpdateServer::Request& r : requests)
        named.push_back(server.Names(r));
    // True for the three requests to the server's own address, including the one answered with
    // 404: Names goes by the address asked for, not by whether the path is served.
    EXPECT_EQ(named, (std::vector<bool>{true, true, true, false, false, false, false}));
    EXPECT_EQ(requests[0].target, own);
    EXPECT_EQ(requests[6].method, "CONNECT");
    EXPECT_EQ(requests[6].target, "update.orvasuite.example:443");
}

TEST(LoopbackUpdateServer, RefusesWhatItDoesNotServeAndRecordsEveryRequest) {
    LoopbackUpdateServer server;
    ASSERT_EQ(server.Failed(), "");
    server.SetVersionsFile(Outcome::UpToDate, "x\n");
    EXPECT_EQ(Ask(server.Port(), Get("/update/update.html")).bytes.substr(0, 22), "HTTP/1.1 404 Not Found");
    // The path is the served one, so the 404 comes from the method alone.
    EXPECT_EQ(Ask(server.Port(), "POST /update_plugins/versions16.txt HTTP/1.1\r\n\r\n").bytes.substr(0, 22),
              "HTTP/1.1 404 Not Found");
    EXPECT_EQ(Ask(server.Port(), "nonsense\r\n\r\n").bytes.substr(0, 24), "HTTP/1.1 400 Bad Request");
    // 71680 characters without an end of line or headers: the server must answer once its limit is
    // passed instead of waiting for the rest.
    EXPECT_EQ(Ask(server.Port(), "GET /" + std::string(70 * 1024, 'a')).bytes.substr(0, 12), "HTTP/1.1 431");
    // The query plays no part in finding the file, but it stays in the recorded target.
    EXPECT_EQ(Ask(server.Port(), Get("/update_plugins/versions16.txt?x=1")).bytes.substr(0, 15),
              "HTTP/1.1 200 OK");

    const std::vector<LoopbackUpdateServer::Request> requests = server.Requests();
    // Five were sent and three recorded: the malformed one and the oversized one were turned away
    // without yielding a request. The size is asserted because the entries are indexed next.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/update/update.html");
    EXPECT_EQ(requests[0].headers, (std::vector<std::string>{"Host: 127.0.0.1", "User-Agent: test"}));
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[2].target, "/update_plugins/versions16.txt?x=1");
}

TEST(LoopbackUpdateServer, EndsWhileAClientWaitsForAStalledAnswer) {
    const auto started = std::chrono::steady_clock::now();
    // Declared outside the block so that the client's socket outlives the server.
    int fd = -1;
    {
        // Its destructor runs at the end of this block, while the answer is still stalled, and
        // must end the open connection rather than wait for the client.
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
        ASSERT_EQ(1, ::poll(&p, 1, 2000)); // the headers came
        char buffer[512];
        // Takes the headers out of the socket, so that the last read finds only the end of the
        // connection.
        ASSERT_GT(::recv(fd, buffer, sizeof buffer, 0), 0);
    }
    // The server is gone: the client sees the connection end.
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(1, ::poll(&p, 1, 2000));
    char byte;
    // Zero means an orderly end with no further data; a reset would give -1 and a stray body byte
    // 1.
    EXPECT_EQ(0, ::recv(fd, &byte, 1, 0));
    ::close(fd);
    // Covers the whole test, the server's destructor included, so a shutdown that waited long for
    // the stalled answer would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

} // namespace
