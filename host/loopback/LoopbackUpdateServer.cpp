/*
 * Runs a small HTTP server on one background thread that sleeps in poll() and serves non-blocking
 * sockets. The public class only forwards to Engine, whose constructor opens the listener and
 * starts the thread. Loop accepts connections and calls Serve, which collects a request up to its
 * blank line, picks the answer and leaves it in the connection's `out`; later rounds send it piece
 * by piece. The outcomes, versions files and recorded requests are shared with the callers'
 * threads under one mutex, while the connections belong to the server thread. Destruction wakes
 * the thread through a pipe and joins it before any connection is closed from outside.
 */
#include "LoopbackUpdateServer.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace orva {

namespace {

// A request whose headers do not end within this many bytes is refused.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// The stalled answer announces a body it never sends.
constexpr const char kStalledHeaders[] = "HTTP/1.1 200 OK\r\n"
                                         "Content-Type: text/plain; charset=utf-8\r\n"
                                         "Content-Length: 4096\r\n"
                                         "\r\n";

// What the HugeBody outcome sends, line after line.
constexpr const char kFillerLine[] =
    "# This line is no part of any versions file, and neither is the next.\n";

// Content-Length counts the body's bytes, so an empty body announces 0. "Connection: close"
// matches Serve, which ends the connection once the answer is sent.
std::string Answer(int status, const char* reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// "GET /path HTTP/1.1", then header lines, up to the blank line.
bool ParseRequest(const std::string& head, LoopbackUpdateServer::Request& request) {
    // The head arrives without its closing blank line, so the last header has no "\r\n" after it.
    // For a request without headers `end` is npos at once: the line is the whole head and the loop
    // below does not run.
    std::size_t end = head.find("\r\n");
    const std::string line = head.substr(0, end);
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    if (second == std::string::npos)
        return false;
    request.method = line.substr(0, first);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4:
    // "/a". What follows the second space is not examined.
    request.target = line.substr(first + 1, second - first - 1);
    while (end != std::string::npos) {
        const std::size_t from = end + 2;
        end = head.find("\r\n", from);
        const std::string header =
            head.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!header.empty())
            request.headers.push_back(header);
    }
    // A line that starts with a space gives an empty method, and two spaces after the method give
    // an empty target; Serve answers both with 400.
    return !request.method.empty() && !request.target.empty();
}

// The path of a request to this server: its target when that is a path, the
// part after the origin when it names this server's origin ("http://
// 127.0.0.1:PORT/..."); "" when the request is for another server.
std::string OwnPath(const LoopbackUpdateServer::Request& request, std::uint16_t port) {
    const std::string& target = request.target;
    // A tunnel request names a host and port but no path, so there is nothing to return for it.
    if (request.method == "CONNECT")
        return std::string();
    if (!target.empty() && target.front() == '/')
        return target;
    const std::string suffix = ":" + std::to_string(port);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        const std::string origin = std::string("http://") + host + suffix;
        if (target.compare(0, origin.size(), origin) != 0)
            continue;
        const std::string rest = target.substr(origin.size());
        if (rest.empty())
            return "/";
        if (rest.front() == '/' || rest.front() == '?')
            return rest.front() == '/' ? rest : "/" + rest;
    }
    return std::string();
}

} // namespace

class LoopbackUpdateServer::Engine {
public:
    // sin_port stays 0, so the system picks a free port, and getsockname reads it back for port_.
    // The steps run in order and stop at the first that fails; then no thread is started, port_
    // stays 0 and the destructor closes whatever was opened.
    explicit Engine(std::string& failure) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            failure = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Loop(); });
    }

    // The thread must be joined first: until it ends it still uses connections_ and the
    // descriptors closed below. It is not joinable when the constructor gave up early. The byte in
    // the pipe ends the endless poll in Loop, and the write is repeated if a signal interrupts it.
    ~Engine() {
        if (thread_.joinable()) {
            const char byte = 1;
            while (::write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
            }
            thread_.join();
        }
        for (Connection& c : connections_)
            ::close(c.fd);
        for (int fd : {listen_, wake_[0], wake_[1]})
            if (fd >= 0)
                ::close(fd);
    }

    std::uint16_t Port() const { return port_; }

    void SetVersionsFile(Outcome outcome, std::string contents) {
        std::lock_guard<std::mutex> lock(mutex_);
        files_[outcome] = std::move(contents);
    }
    void SetOutcomes(std::vector<Outcome> outcomes) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The list is never left empty, because Serve indexes it and takes a remainder by its
        // size.
        outcomes_ = outcomes.empty() ? std::vector<Outcome>{Outcome::UpToDate} : std::move(outcomes);
        nextOutcome_ = 0;
    }
    std::vector<Request> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    struct Connection {
        // Closed by Loop once `done` is set, or by the engine's destructor if the connection is
        // still open then.
        int fd = -1;
        std::string in;
        std::string out;
        bool answered = false;      // the request was read; what is left is to send `out`
        bool keepOpen = false;      // stalled: stays open once `out` is sent
        std::uint64_t fillLeft = 0; // HugeBody: filler bytes still to send after `out`
        bool reset = false;         // closed with a TCP reset
        // Serve only sets this mark; Loop closes and erases afterwards, so the positions that
        // match the poll list do not shift while it is being walked.
        bool done = false;
    };

    void Loop() {
        for (;;) {
            // Slots 0 and 1 are fixed, so connection i sits in slot i + 2. A connection is polled
            // for writing only while it has bytes to send; an idle socket is nearly always
            // writable and would keep poll from sleeping.
            std::vector<pollfd> polled = {{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
            for (const Connection& c : connections_)
                polled.push_back({c.fd, static_cast<short>(c.out.empty() ? POLLIN : POLLOUT), 0});
            if (::poll(polled.data(), polled.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (polled[0].revents != 0)
                return;
            // New connections are appended behind those already polled, so the slots still match
            // below; the new ones are first served in the next round.
            if (polled[1].revents & POLLIN)
                Accept();
            for (std::size_t i = 2; i < polled.size(); ++i)
                if (polled[i].revents != 0)
                    Serve(connections_[i - 2], polled[i].revents);
            // Walking backwards keeps the positions still to be visited valid after an erase.
            for (std::size_t i = connections_.size(); i-- > 0;)
                if (connections_[i].done) {
                    if (connections_[i].reset) {
                        // Lingering switched on with a time of zero makes close() drop the
                        // connection with a reset instead of the normal shutdown.
                        const linger abort{1, 0};
                        ::setsockopt(connections_[i].fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                    }
                    ::close(connections_[i].fd);
                    connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
                }
        }
    }

    // Takes every waiting client and stops when accept4 fails, normally because the queue is
    // empty. This relies on the listener being non-blocking; otherwise the last call would hang
    // the thread.
    void Accept() {
        for (;;) {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            Connection c;
            c.fd = fd;
            connections_.push_back(std::move(c));
        }
    }

    void Serve(Connection& c, short events) {
        if (!c.out.empty()) {
            // MSG_NOSIGNAL turns a client that has gone into an error return; without it the
            // signal could end the whole process. A send may take only part of `out`, and the rest
            // waits for the next round.
            const ssize_t sent = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
            if (sent < 0) {
                c.done = errno != EAGAIN && errno != EINTR;
                return;
            }
            c.out.erase(0, static_cast<std::size_t>(sent));
            // Must come before the test for an empty `out`: after the HugeBody headers are sent,
            // the filler makes it non-empty again and keeps the connection going.
            Refill(c);
            if (c.out.empty() && !c.keepOpen)
                c.done = true;
            return;
        }
        if (!(events & (POLLIN | POLLHUP | POLLERR)))
            return;
        char buffer[4096];
        const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            c.done = true; // the client left
            return;
        }
        if (got < 0 || c.answered)
            return; // a stalled answer's client may send more; nothing reads it
        c.in.append(buffer, static_cast<std::size_t>(got));
        // The whole input is searched each time, since the blank line may be split between two
        // reads. The size limit is tested only while it is missing, so `in` can exceed 65536 bytes
        // by at most one read of 4096.
        const std::size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (c.in.size() > kMaxRequestBytes) {
                c.answered = true;
                c.out = Answer(431, "Request Header Fields Too Large", "");
            }
            return;
        }
        c.answered = true;
        Request request;
        if (!ParseRequest(c.in.substr(0, end), request)) {
            c.out = Answer(400, "Bad Request", "");
            return;
        }
        // Held to the end, because the outcome list, its position and the files are used below
        // too. The request is recorded before its target is judged, so those answered with 403 or
        // 404 are in Requests() as well.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        const std::string own = OwnPath(request, port_);
        if (own.empty()) {
            c.out = Answer(403, "Forbidden", "");
            return;
        }
        const std::string path = own.substr(0, own.find('?'));
        if (request.method != "GET" || path != kVersionsPath) {
            c.out = Answer(404, "Not Found", "");
            return;
        }
        const Outcome outcome = outcomes_[nextOutcome_];
        // Only requests that reach this point move the position on: with two outcomes A and B,
        // three of them get A, B, A, whatever other paths are asked for in between.
        nextOutcome_ = (nextOutcome_ + 1) % outcomes_.size();
        switch (outcome) {
        case Outcome::UpToDate:
        case Outcome::UpdateAvailable:
            // A file that was not given is created empty by the lookup, so the answer is a 200
            // with a length of 0.
            c.out = Answer(200, "OK", files_[outcome]);
            break;
        case Outcome::Failure:
            c.done = true;
            break;
        case Outcome::Checking:
            c.out = kStalledHeaders;
            c.keepOpen = true;
            break;
        case Outcome::NotFound:
            c.out = Answer(404, "Not Found", "<html><body>No such file.</body></html>\n");
            break;
        case Outcome::Reset:
            c.reset = true;
            c.done = true;
            break;
        // `out` stays empty, so the connection goes on being polled for reading and ends when recv
        // shows that the client has left.
        case Outcome::Silent:
            c.keepOpen = true;
            break;
        case Outcome::HugeBody:
            c.out = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                    std::to_string(kHugeBodyBytes) + "\r\nConnection: close\r\n\r\n";
            c.fillLeft = kHugeBodyBytes;
            break;
        }
    }

    // Tops up a HugeBody answer from its filler as the client takes it, so
    // that the whole body never lies in memory.
    static void Refill(Connection& c) {
        constexpr std::size_t kChunk = 64 * 1024;
        constexpr std::size_t kLine = sizeof kFillerLine - 1;
        while (c.out.size() < kChunk && c.fillLeft > 0) {
            // The last piece is cut to what is left, so that the body has exactly the length the
            // headers announced. kLine leaves out the literal's closing null.
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kLine, c.fillLeft));
            c.out.append(kFillerLine, n);
            c.fillLeft -= n;
        }
    }

    int listen_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::vector<Connection> connections_; // the server thread's own

    // Guards the four members below. port_ needs no lock: it is set before the thread starts and
    // does not change afterwards.
    mutable std::mutex mutex_;
    std::vector<Outcome> outcomes_{Outcome::UpToDate};
    std::size_t nextOutcome_ = 0;
    std::map<Outcome, std::string> files_;
    std::vector<Request> requests_;
};

LoopbackUpdateServer::LoopbackUpdateServer() : engine_(std::make_unique<Engine>(failure_)) {}

// Defined here because destroying the unique_ptr needs the complete Engine, which the header only
// declares.
LoopbackUpdateServer::~LoopbackUpdateServer() = default;

std::uint16_t LoopbackUpdateServer::Port() const {
    return engine_->Port();
}

std::string LoopbackUpdateServer::Base() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

void LoopbackUpdateServer::SetVersionsFile(Outcome outcome, std::string contents) {
    engine_->SetVersionsFile(outcome, std::move(contents));
}

void LoopbackUpdateServer::SetOutcome(Outcome outcome) {
    engine_->SetOutcomes({outcome});
}

void LoopbackUpdateServer::SetOutcomes(std::vector<Outcome> outcomes) {
    engine_->SetOutcomes(std::move(outcomes));
}

// Uses the same test as Serve, so a recorded request for which this is false is one that was
// answered with 403.
bool LoopbackUpdateServer::Names(const Request& request) const {
    return !OwnPath(request, Port()).empty();
}

std::vector<LoopbackUpdateServer::Request> LoopbackUpdateServer::Requests() const {
    return engine_->Requests();
}

} // namespace orva
