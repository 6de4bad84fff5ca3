// A small HTTP/1.1 server for tests, listening on 127.0.0.1 on a port of its
// own choosing and serving from its own threads. Each path (or path with
// query) is scripted to one behaviour; every request line is recorded.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace OrvaTest {

class TestHttpServer {
public:
    // Fills `count` bytes of the body that start at `offset`.
    using Generator = std::function<void(std::uint64_t offset, char* data, std::size_t count)>;

    struct Route {
        enum class Kind {
            Body,
            CloseMidBody,
            Stall,
            Trickle,
            Generated,
            Silent,
            EndlessChunked
        } kind = Kind::Body;
        int status = 200;
        std::string body;                 // Body, CloseMidBody (the part sent), Trickle
        std::vector<std::string> headers; // extra header lines, without CRLF
        std::uint64_t declaredLength = 0; // CloseMidBody, Stall, Generated
        double secondsPerByte = 0.0;      // Trickle: the pause between two chunks
        std::size_t chunkBytes = 1;       // Trickle
        Generator generator;              // Generated, EndlessChunked
    };

    // The full body with that status.
    static Route Body(int status, std::string body, std::vector<std::string> headers = {});
    // An empty-bodied redirect to `location` (a path or a URL).
    static Route Redirect(int status, const std::string& location);
    // Announces declaredLength bytes, sends `sent` and closes the connection.
    static Route CloseMidBody(std::string sent, std::uint64_t declaredLength);
    // Sends the headers of a declaredLength body, then nothing until the
    // client leaves or the server stops.
    static Route Stall(std::uint64_t declaredLength);
    // Sends the body a byte (or chunkBytes) at a time, one every
    // secondsPerByte.
    static Route Trickle(std::string body, double secondsPerByte, std::size_t chunkBytes = 1);
    // A body of `length` bytes made by `generator` while it is sent.
    static Route Generated(std::uint64_t length, Generator generator);
    // Takes the request and answers nothing, not even a status line, until
    // the client leaves or the server stops.
    static Route Silent();
    // A chunked body that never ends: chunks made by `generator`, sent as
    // fast as the client takes them, until it leaves or the server stops.
    static Route EndlessChunked(Generator generator);

    // The byte at `offset` of the standard generated body (Pattern()).
    static char PatternByte(std::uint64_t offset);
    static Generator Pattern();

    // A loopback port nothing listens on (at the moment of asking).
    static std::uint16_t UnusedPort();

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Scripts the response for a request target: an exact target with its
    // query matches first, then its path alone. Unscripted paths get 404.
    void Serve(const std::string& target, Route route);

    std::uint16_t Port() const { return mPort; }
    std::string Url(const std::string& target) const;

    // Request lines in arrival order, e.g. "GET /a%20b HTTP/1.1".
    std::vector<std::string> RequestLines() const;
    // Body bytes sent so far in answer to requests for `target`.
    std::uint64_t BodyBytesSent(const std::string& target) const;
    // Waits (real time) until no connection is open on the server's side.
    bool WaitIdle(double limitSeconds = 5.0) const;

private:
    void AcceptLoop();
    void ServeConnection(int fd);
    bool Send(int fd, const char* data, std::size_t size);
    bool Pause(int fd, double seconds);
    const Route* Find(const std::string& target, std::string& key) const;
    void CountSent(const std::string& key, std::uint64_t bytes);

    int mListen = -1;
    int mWake[2] = {-1, -1};
    std::uint16_t mPort = 0;
    std::thread mAcceptor;

    mutable std::mutex mMutex;
    mutable std::condition_variable mIdle;
    bool mStopping = false;
    std::map<std::string, Route> mRoutes;
    std::vector<std::string> mRequestLines;
    std::map<std::string, std::uint64_t> mSent;
    std::set<int> mOpen;
    std::vector<std::thread> mWorkers;
};

} // namespace OrvaTest
