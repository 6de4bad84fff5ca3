#include "TestHttpServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace OrvaTest {

namespace {

// Period of the standard pattern: a prime, so that a body shifted by any
// amount short of a whole period no longer matches.
constexpr std::size_t kPatternPeriod = 65521;

// Filled once, at the first call, and then only read, so workers can share it without a lock. The
// first entries are 5, 25 and 59, from i = 0, 1 and 2.
const std::array<char, kPatternPeriod>& PatternTable() {
    static const auto table = [] {
        std::array<char, kPatternPeriod> t{};
        for (std::size_t i = 0; i < kPatternPeriod; ++i)
            t[i] = static_cast<char>((i * i * 7 + i * 13 + 5) % 251);
        return t;
    }();
    return table;
}

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Port and address go in network byte order. Port 0 lets the system choose a free port, which
// getsockname then reports.
sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Requests from the tests must reach this server, never a proxy.
void KeepProxiesAway() {
    // This changes the environment of the whole process, and it stays changed after the server has
    // gone.
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    setenv("no_proxy", "*", 1);
}

} // namespace

TestHttpServer::Route TestHttpServer::Body(int status, std::string body, std::vector<std::string> headers) {
    Route route;
    route.kind = Route::Kind::Body;
    route.status = status;
    route.body = std::move(body);
    route.headers = std::move(headers);
    return route;
}

TestHttpServer::Route TestHttpServer::Redirect(int status, const std::string& location) {
    return Body(status, "", {"Location: " + location});
}

// The client sees a body cut short when declaredLength is greater than the size of sent: the head
// announces the former, then the connection closes after the latter.
TestHttpServer::Route TestHttpServer::CloseMidBody(std::string sent, std::uint64_t declaredLength) {
    Route route;
    route.kind = Route::Kind::CloseMidBody;
    route.body = std::move(sent);
    route.declaredLength = declaredLength;
    return route;
}

// Sends the head with its Content-Length and then no body, holding the connection until the client
// leaves or the server stops.
TestHttpServer::Route TestHttpServer::Stall(std::uint64_t declaredLength) {
    Route route;
    route.kind = Route::Kind::Stall;
    route.declaredLength = declaredLength;
    return route;
}

TestHttpServer::Route TestHttpServer::Trickle(std::string body, double secondsPerByte,
                                              std::size_t chunkBytes) {
    Route route;
    route.kind = Route::Kind::Trickle;
    route.body = std::move(body);
    route.secondsPerByte = secondsPerByte;
    route.chunkBytes = chunkBytes > 0 ? chunkBytes : 1;
    return route;
}

// The generator gets the offset of each block within the body, so a long body needs no more memory
// than one block. It runs on a worker thread, and each request uses its own copy; state that
// copies share needs its own locking.
TestHttpServer::Route TestHttpServer::Generated(std::uint64_t length, Generator generator) {
    Route route;
    route.kind = Route::Kind::Generated;
    route.declaredLength = length;
    route.generator = std::move(generator);
    return route;
}

// Accepts and reads the request but sends nothing back, not even a status line, for tests of a
// client's wait for an answer.
TestHttpServer::Route TestHttpServer::Silent() {
    Route route;
    route.kind = Route::Kind::Silent;
    return route;
}

TestHttpServer::Route TestHttpServer::EndlessChunked(Generator generator) {
    Route route;
    route.kind = Route::Kind::EndlessChunked;
    route.generator = std::move(generator);
    return route;
}

// Gives the byte that Pattern writes at the same offset, for checking received data: offset 65523
// wraps to entry 2, which is 59.
char TestHttpServer::PatternByte(std::uint64_t offset) {
    return PatternTable()[offset % kPatternPeriod];
}

TestHttpServer::Generator TestHttpServer::Pattern() {
    return [](std::uint64_t offset, char* data, std::size_t count) {
        const auto& table = PatternTable();
        std::size_t at = static_cast<std::size_t>(offset % kPatternPeriod);
        while (count > 0) {
            // Copies up to the end of the table and goes on from its start. At offset 65520 with 4
            // bytes wanted, the first run is 1 byte and the second is 3.
            const std::size_t run = std::min(count, kPatternPeriod - at);
            std::memcpy(data, table.data() + at, run);
            data += run;
            count -= run;
            at = 0;
        }
    };
}

// The socket is bound but does not listen, and it is closed before the return, so nothing answers
// on the port unless another program takes it meanwhile. Returns 0 if no port could be had.
std::uint16_t TestHttpServer::UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    std::uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

TestHttpServer::TestHttpServer() {
    // The environment is changed before this server starts its threads, because setenv and
    // unsetenv are not made for use beside threads that read it.
    KeepProxiesAway();
    PatternTable();
    mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (mListen < 0 || ::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mListen, 64) != 0 ||
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(mWake, O_CLOEXEC) != 0)
        throw std::runtime_error("test HTTP server: cannot listen on 127.0.0.1");
    mPort = ntohs(address.sin_port);
    // Started last, since the accept loop uses the listening socket and the pipe at once.
    mAcceptor = std::thread([this] { AcceptLoop(); });
}

// The order matters: set mStopping and shut the open sockets down, wake the pollers, join the
// acceptor, join the workers, then close the descriptors they used. The lock is released before
// the joins, because a worker needs it to finish.
TestHttpServer::~TestHttpServer() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        for (int fd : mOpen)
            ::shutdown(fd, SHUT_RDWR); // frees workers blocked in send or recv
    }
    // Nobody reads this byte, so the pipe stays readable and wakes the acceptor and every pausing
    // worker, not just the first to look.
    const char byte = 0;
    (void)!::write(mWake[1], &byte, 1);
    // Joined before the workers, as the acceptor is what adds to mWorkers; after this the list no
    // longer changes.
    mAcceptor.join();
    for (auto& worker : mWorkers)
        worker.join();
    ::close(mListen);
    ::close(mWake[0]);
    ::close(mWake[1]);
}

// Replaces an earlier route for the target. A request already being answered keeps the copy it
// took.
void TestHttpServer::Serve(const std::string& target, Route route) {
    std::lock_guard<std::mutex> lock(mMutex);
    mRoutes[target] = std::move(route);
}

std::string TestHttpServer::Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + target;
}

std::vector<std::string> TestHttpServer::RequestLines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequestLines;
}

// Counts body bytes handed to the socket, without head or chunk framing, which may be more than
// the client has read. The target is the one given to Serve; a request matched without its query
// is counted there.
std::uint64_t TestHttpServer::BodyBytesSent(const std::string& target) const {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mSent.find(target);
    return it == mSent.end() ? 0 : it->second;
}

// Returns false if connections are still open at the limit. Workers add their counts before they
// leave mOpen, so after true the counts of the accepted connections are complete.
bool TestHttpServer::WaitIdle(double limitSeconds) const {
    std::unique_lock<std::mutex> lock(mMutex);
    return mIdle.wait_for(lock, std::chrono::duration<double>(limitSeconds),
                          [this] { return mOpen.empty(); });
}

void TestHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{mListen, POLLIN, 0}, {mWake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Looked at before the listening socket, so stopping wins over a connection that is
        // waiting.
        if ((fds[1].revents & POLLIN) != 0)
            return;
        const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Checking mStopping and adding the socket happen under one lock. Either the destructor
        // finds the socket in mOpen and shuts it down, or this loop sees mStopping and closes it.
        std::lock_guard<std::mutex> lock(mMutex);
        if (mStopping) {
            ::close(fd);
            return;
        }
        mOpen.insert(fd);
        mWorkers.emplace_back([this, fd] { ServeConnection(fd); });
    }
}

// One send may take only part of the data, so the loop goes on with the rest: after 4 of 10 bytes,
// 6 remain. False means the client has gone or the socket was shut down.
bool TestHttpServer::Send(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and by default end the test program.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// True when the time has passed, false when the server stops or the client leaves, so callers can
// use the result to decide whether to go on.
bool TestHttpServer::Pause(int fd, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // The cast drops fractions, so less than one millisecond left counts as elapsed.
        if (left.count() <= 0)
            return true;
        pollfd fds[2] = {{fd, POLLIN, 0}, {mWake[0], POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0)
            continue;
        if (fds[1].revents != 0)
            return false; // stopping
        if (fds[0].revents != 0) {
            char byte;
            // Peeking leaves any data in place; a result of 0 means the client has closed its
            // side.
            if (::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
                return false; // the client left
        }
    }
}

// Call it with mMutex held, and copy the route before letting go, as the pointer leads into
// mRoutes. An exact match wins; otherwise the query is cut off, so "/a?x=1" falls back to "/a".
// Without a match, key stays as the caller set it.
const TestHttpServer::Route* TestHttpServer::Find(const std::string& target, std::string& key) const {
    auto it = mRoutes.find(target);
    if (it == mRoutes.end())
        it = mRoutes.find(target.substr(0, target.find('?')));
    if (it == mRoutes.end())
        return nullptr;
    key = it->first;
    return &it->second;
}

void TestHttpServer::CountSent(const std::string& key, std::uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mMutex);
    mSent[key] += bytes;
}

void TestHttpServer::ServeConnection(int fd) {
    std::string request;
    char chunk[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        request.append(chunk, static_cast<std::size_t>(n));
    }
    const std::size_t lineEnd = request.find("\r\n");
    if (lineEnd != std::string::npos && request.find("\r\n\r\n") != std::string::npos) {
        const std::string line = request.substr(0, lineEnd);
        const std::size_t first = line.find(' ');
        const std::size_t second = line.find(' ', first == std::string::npos ? line.size() : first + 1);
        const std::string target = first == std::string::npos || second == std::string::npos
                                       ? std::string()
                                       : line.substr(first + 1, second - first - 1);
        Route route = Body(404, "no such test path\n");
        std::string key = target;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mRequestLines.push_back(line);
            if (const Route* found = Find(target, key))
                route = *found;
        }
        std::uint64_t length = route.body.size();
        if (route.kind == Route::Kind::CloseMidBody || route.kind == Route::Kind::Stall ||
            route.kind == Route::Kind::Generated)
            length = route.declaredLength;
        std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n";
        head += route.kind == Route::Kind::EndlessChunked
                    ? std::string("Transfer-Encoding: chunked\r\n")
                    : "Content-Length: " + std::to_string(length) + "\r\n";
        head += "Connection: close\r\n";
        for (const auto& header : route.headers)
            head += header + "\r\n";
        head += "\r\n";
        if (route.kind == Route::Kind::Silent) {
            while (Pause(fd, 3600.0)) {
            }
        } else if (Send(fd, head.data(), head.size())) {
            switch (route.kind) {
            case Route::Kind::Body:
            case Route::Kind::CloseMidBody:
                if (Send(fd, route.body.data(), route.body.size()))
                    CountSent(key, route.body.size());
                break;
            case Route::Kind::Stall:
                while (Pause(fd, 3600.0)) {
                }
                break;
            case Route::Kind::Trickle:
                for (std::size_t i = 0; i < route.body.size(); i += route.chunkBytes) {
                    const std::size_t n = std::min(route.chunkBytes, route.body.size() - i);
                    if (!Send(fd, route.body.data() + i, n))
                        break;
                    CountSent(key, n);
                    if (i + n < route.body.size() && !Pause(fd, route.secondsPerByte))
                        break;
                }
                break;
            case Route::Kind::Generated: {
                std::vector<char> block(256 * 1024);
                for (std::uint64_t offset = 0; offset < length;) {
                    const std::size_t n =
                        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), length - offset));
                    route.generator(offset, block.data(), n);
                    if (!Send(fd, block.data(), n))
                        break;
                    CountSent(key, n);
                    offset += n;
                }
                break;
            }
            case Route::Kind::EndlessChunked: {
                const std::size_t size = 64 * 1024;
                std::string chunk = "10000\r\n" + std::string(size, '\0') + "\r\n";
                for (std::uint64_t offset = 0;; offset += size) {
                    route.generator(offset, &chunk[7], size);
                    if (!Send(fd, chunk.data(), chunk.size()))
                        break;
                    CountSent(key, size);
                }
                break;
            }
            case Route::Kind::Silent:
                break;
            }
        }
    }
    {
        // Closed under the lock: the destructor's shutdown never meets a
        // number that has been closed and reused.
        std::lock_guard<std::mutex> lock(mMutex);
        ::close(fd);
        mOpen.erase(fd);
    }
    mIdle.notify_all();
}

} // namespace OrvaTest
