#include "PageServer.hpp"

#include "PageToken.hpp"
#include "RequestChecks.hpp"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace orva::web {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

constexpr std::size_t kLargestRequestBody = 4096;
constexpr std::uint32_t kLargestRequestHeader = 16 * 1024;
// 4,194,304 bytes; a picture one byte larger is answered as not found.
constexpr std::size_t kLargestPicture = 4 * 1024 * 1024;
// Set anew by each HttpSession::Read. It runs on while the answer is written, so it limits a slow
// reader as well as a silent one.
constexpr auto kIdleRequest = std::chrono::seconds(60);

// What every answer carries: nothing of the page may be framed by another
// site, run a script or load anything from elsewhere, or hand the address
// (and its token) on as a referrer.
void SecureHeaders(http::response<http::string_body>& res) {
    res.set(http::field::server, "orva-host");
    res.set(http::field::cache_control, "no-store");
    res.set("X-Content-Type-Options", "nosniff");
    res.set("X-Frame-Options", "DENY");
    res.set("Referrer-Policy", "no-referrer");
    res.set("Cross-Origin-Resource-Policy", "same-origin");
    res.set("Content-Security-Policy",
            "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; font-src 'self'; "
            "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
}

// A file of exactly limit bytes passes. After false, contents may hold part or all of the file, so
// the callers refuse the request without using it.
bool ReadFile(const std::string& path, std::size_t limit, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && contents.size() <= limit;
}

std::string PictureType(const std::string& path) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        // The length is compared first, as the subtraction would wrap for a path shorter than the
        // suffix. For "a.svg" the comparison starts at 5 - 4 = 1. Case counts: "a.SVG" is not
        // taken for a picture type.
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    if (endsWith(".svg"))
        return "image/svg+xml";
    if (endsWith(".png"))
        return "image/png";
    return "application/octet-stream";
}

} // namespace

class PageServer::Impl {
public:
    class HttpSession;
    class PageSocket;

    // The token is ready before the body runs and is written into the files kept in memory, once
    // for all requests. Files with a disk path are read at each request and go out without this
    // replacement.
    Impl(Words w, std::vector<File> f) : words(std::move(w)), files(std::move(f)), token(NewPageToken()) {
        for (File& file : files)
            if (file.diskPath.empty())
                for (std::size_t at = file.body.find("@TOKEN@"); at != std::string::npos;
                     at = file.body.find("@TOKEN@", at))
                    file.body.replace(at, 7, token);
    }

    // Declared first, so that it goes last: the sessions its handlers hold
    // need the rest while they are destroyed.
    net::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    // Keeps run() from returning while no operation is pending; Stop releases it.
    std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
    std::thread thread;
    Words words;
    std::vector<File> files;
    std::string token;
    std::uint16_t port = 0;
    // Read end and write end. They stay -1 until Listen opens the pipe, and the destructor closes
    // only what was opened.
    int wake[2] = {-1, -1};

    // The server's thread only.
    std::weak_ptr<PageSocket> page;

    // Shared between the threads.
    std::mutex mutex;
    std::deque<Inbound> inbox;
    std::string script;
    // A picture's place here is the number in its address, so entries are only added at the end;
    // removing or moving one would make addresses already given out show another picture.
    std::vector<std::string> pictures;

    // Called on the server's thread. The message is stored before the byte is written, so a reader
    // woken by the byte finds it in the inbox.
    void Post(Inbound in) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            inbox.push_back(std::move(in));
        }
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1); // a full pipe is awake already
    }

    void Accept();
};

// The websocket connection of a page. Its pending operations hold it through shared_from_this,
// while the server keeps only a weak pointer, so it goes away by itself once the last handler has
// run. All its methods run on the server's thread, which is why its fields need no lock.
class PageServer::Impl::PageSocket : public std::enable_shared_from_this<PageSocket> {
public:
    PageSocket(tcp::socket&& socket, Impl& server) : ws_(std::move(socket)), server_(server) {}

    void Accept(http::request<http::string_body> request) {
        // The suggested settings limit the handshake and ping a quiet peer, so a page that has
        // vanished ends the pending read with an error and Gone is reached.
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "orva-host"); }));
        ws_.read_message_max(PageServer::kLargestMessage);
        ws_.text(true);
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->Accepted(ec); });
    }

    void Queue(std::string json) {
        if (closing_)
            return;
        queue_.push_back(std::move(json));
        // Only one write may be under way on the stream. A size of 1 means that nothing was
        // waiting or being written; otherwise the handler of the current write takes up the new
        // message.
        if (queue_.size() == 1)
            WriteNext();
    }

    // Closes once what is queued has gone out, then calls closed (when given).
    void CloseAfterWrites(websocket::close_code code, std::function<void()> closed = nullptr) {
        if (closing_)
            return;
        closed_ = std::move(closed);
        closeCode_ = code;
        // From here Queue drops new messages, while those already waiting still go out. If some
        // are, the handler of the last write calls Close.
        closing_ = true;
        if (queue_.empty())
            Close();
    }

private:
    void Accepted(beast::error_code ec) {
        if (ec)
            return;
        // A second page gets the busy message and a close. It never becomes the page and starts no
        // read, so the host hears neither Connected nor Disconnected from it.
        if (server_.page.lock()) {
            // One page drives the host at a time.
            Queue(server_.words.busy);
            CloseAfterWrites(websocket::close_code::policy_error);
            return;
        }
        server_.page = shared_from_this();
        isPage_ = true;
        // Posted before the first read, so the host sees Connected ahead of any message from this
        // page.
        server_.Post({Inbound::Kind::Connected, std::string()});
        Read();
    }

    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                self->Gone();
                return;
            }
            // Once closing has begun, messages are thrown away, but reading goes on until it
            // fails, so that Gone is still reached.
            if (self->isPage_ && !self->closing_)
                self->server_.Post({Inbound::Kind::Message, beast::buffers_to_string(self->buffer_.data())});
            // Without this the next message would be appended to the one just handled.
            self->buffer_.consume(self->buffer_.size());
            self->Read();
        });
    }

    // Reached when a read fails, whether the page closed or the connection broke. Clearing isPage_
    // keeps Disconnected to one for each Connected, and freeing the slot lets a reloaded page take
    // over.
    void Gone() {
        if (!isPage_)
            return;
        isPage_ = false;
        if (server_.page.lock().get() == this)
            server_.page.reset();
        server_.Post({Inbound::Kind::Disconnected, std::string()});
    }

    void WriteNext() {
        // The buffer only points at the front string, so that string stays in the queue until the
        // write has ended. Adding to the back of a deque does not move it.
        ws_.async_write(net::buffer(queue_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec) {
                                // Nothing more can be sent after a failed write. The waiting
                                // messages are dropped, and closed_ is still called so that Stop
                                // need not wait for its timer.
                                self->queue_.clear();
                                if (self->closing_ && self->closed_)
                                    self->closed_();
                                return;
                            }
                            self->queue_.pop_front();
                            if (!self->queue_.empty())
                                self->WriteNext();
                            else if (self->closing_)
                                self->Close();
                        });
    }

    void Close() {
        // The result is not looked at: closed_ is called whether or not the page answered the
        // close.
        ws_.async_close(closeCode_, [self = shared_from_this()](beast::error_code) {
            if (self->closed_)
                self->closed_();
        });
    }

    websocket::stream<beast::tcp_stream> ws_;
    Impl& server_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    bool isPage_ = false;
    bool closing_ = false;
    websocket::close_code closeCode_ = websocket::close_code::normal;
    std::function<void()> closed_;
};

// One HTTP connection, which may carry several requests one after another: Read, Handle, Write and
// then Read again. A pending operation holds the object; when a handler starts no further one, the
// object and its socket go.
class PageServer::Impl::HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket&& socket, Impl& server) : stream_(std::move(socket)), server_(server) {}

    void Read() {
        // A parser takes a single message, so each request gets a new one. The buffer stays, as it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(kLargestRequestBody);
        parser_->header_limit(kLargestRequestHeader);
        stream_.expires_after(kIdleRequest);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) {
                                 self->Shut();
                                 return;
                             }
                             self->Handle(self->parser_->release());
                         });
    }

private:
    // Each path through here ends in one answer or in the handover to a PageSocket. Host and token
    // are checked before the path, so a request without the token learns nothing about which paths
    // exist.
    void Handle(http::request<http::string_body> request) {
        const std::string host(request[http::field::host]);
        const std::string target(request.target());
        if (!IsOwnHost(host, server_.port))
            return Refuse(request, http::status::forbidden, server_.words.refusedHost);
        if (!SameToken(QueryValue(target, "token"), server_.token))
            return Refuse(request, http::status::forbidden, server_.words.refusedToken);
        const std::string path = TargetPath(target);
        if (websocket::is_upgrade(request)) {
            if (path != "/ws")
                return Refuse(request, http::status::not_found, server_.words.notFound);
            if (!IsOwnOrigin(std::string(request[http::field::origin]), host, server_.port))
                return Refuse(request, http::status::forbidden, server_.words.refusedOrigin);
            // The websocket stream keeps time by itself, so the HTTP deadline is lifted before the
            // socket is handed over. This session starts nothing more and goes away.
            stream_.expires_never();
            std::make_shared<PageSocket>(stream_.release_socket(), server_)->Accept(std::move(request));
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return Refuse(request, http::status::method_not_allowed, server_.words.notFound);
        if (path == "/script") {
            std::string script;
            {
                // Copied under the lock and sent without it, so SetScript does not wait for a slow
                // connection.
                const std::lock_guard<std::mutex> lock(server_.mutex);
                script = server_.script;
            }
            return Answer(request, "text/plain; charset=utf-8", std::move(script),
                          "attachment; filename=\"session.script\"");
        }
        if (path.rfind("/icon/", 0) == 0) {
            std::string file;
            {
                const std::lock_guard<std::mutex> lock(server_.mutex);
                const std::string number = path.substr(6);
                std::size_t index = 0;
                // At most seven digits, so stoul can neither throw nor overflow: "/icon/12" gives
                // 12, while "/icon/", "/icon/1a" and "/icon/12345678" find nothing. Only files
                // registered through PictureAddress can be reached, as the request names a number
                // and no path.
                bool digits = !number.empty() && number.size() < 8;
                for (char c : number)
                    digits = digits && c >= '0' && c <= '9';
                if (digits)
                    index = static_cast<std::size_t>(std::stoul(number));
                if (digits && index < server_.pictures.size())
                    file = server_.pictures[index];
            }
            std::string body;
            if (file.empty() || !ReadFile(file, kLargestPicture, body))
                return Refuse(request, http::status::not_found, server_.words.notFound);
            return Answer(request, PictureType(file), std::move(body));
        }
        for (const File& file : server_.files)
            if (file.path == path) {
                // A copy, since the stored body serves later requests too. For a file on disk it
                // is replaced by what the disk holds now, up to 64 MiB.
                std::string body = file.body;
                if (!file.diskPath.empty() && !ReadFile(file.diskPath, 64 * 1024 * 1024, body))
                    return Refuse(request, http::status::not_found, server_.words.notFound);
                return Answer(request, file.contentType, std::move(body));
            }
        Refuse(request, http::status::not_found, server_.words.notFound);
    }

    void Refuse(const http::request<http::string_body>& request, http::status status,
                const std::string& why) {
        Write(request, status, "text/plain; charset=utf-8", why + "\n", std::string());
    }

    void Answer(const http::request<http::string_body>& request, const std::string& type, std::string body,
                const std::string& disposition = std::string()) {
        Write(request, http::status::ok, type, std::move(body), disposition);
    }

    void Write(const http::request<http::string_body>& request, http::status status, const std::string& type,
               std::string body, const std::string& disposition) {
        auto res = std::make_shared<http::response<http::string_body>>(status, request.version());
        SecureHeaders(*res);
        res->set(http::field::content_type, type);
        if (!disposition.empty())
            res->set(http::field::content_disposition, disposition);
        res->keep_alive(request.keep_alive());
        const bool head = request.method() == http::verb::head;
        res->body() = std::move(body);
        // Sets Content-Length from the body, so it comes after the body is in place. For HEAD the
        // body is emptied only afterwards: the answer then states the length GET would have
        // without sending the bytes.
        res->prepare_payload();
        if (head)
            res->body().clear();
        // async_write refers to the response without copying it; the handler's share of res keeps
        // it alive until the write is done.
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec || !res->keep_alive()) {
                self->Shut();
                return;
            }
            self->Read();
        });
    }

    // Ends only the sending side. The socket itself is closed when the session goes, after the
    // handler that called this lets go of it.
    void Shut() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream_;
    Impl& server_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

// Takes one connection and then asks for the next. The new session is held only by the read it
// starts here.
void PageServer::Impl::Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec)
            return; // closed: the server stops
        // Small messages go out at once, not after the peer's delayed
        // acknowledgement (some 40 ms a message otherwise).
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpSession>(std::move(socket), *this)->Read();
        Accept();
    });
}

PageServer::PageServer(Words words, std::vector<File> files)
    : impl_(std::make_shared<Impl>(std::move(words), std::move(files))) {}

PageServer::~PageServer() {
    // The thread has to be gone before the pipe is closed, or Post could write to a descriptor
    // that is closed or already used for something else. After an earlier Stop this call does
    // nothing.
    Stop(std::string());
    for (int fd : impl_->wake)
        if (fd >= 0)
            ::close(fd);
}

// Gives false with a reason at the first step that fails, and then no thread has been started. The
// later steps on the acceptor are skipped once ec is set.
bool PageServer::Listen(std::uint16_t port, std::string& error) {
    Impl& s = *impl_;
    if (s.token.empty()) {
        error = "no random bytes for the session's token";
        return false;
    }
    // Neither end may block: Take reads until the pipe is empty, and Post must not hold up the
    // server's thread when the pipe is full.
    if (::pipe2(s.wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = "no pipe";
        return false;
    }
    beast::error_code ec;
    const tcp::endpoint endpoint(net::ip::make_address_v4("127.0.0.1"), port);
    s.acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        s.acceptor.bind(endpoint, ec);
    if (!ec)
        s.acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Asked of the socket, because with port 0 the system has picked one. It is set before the
    // thread starts, which compares it with each request's Host.
    s.port = s.acceptor.local_endpoint().port();
    s.work.emplace(s.ioc.get_executor());
    // The first accept is set up before the thread runs, so the acceptor is not used by two
    // threads at once.
    s.Accept();
    s.thread = std::thread([&s] { s.ioc.run(); });
    return true;
}

std::uint16_t PageServer::Port() const {
    return impl_->port;
}

const std::string& PageServer::Token() const {
    return impl_->token;
}

// Of use only after Listen has succeeded; before that the port is 0.
std::string PageServer::Address() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/?token=" + impl_->token;
}

// Can be called from another thread: the message is handed to the server's thread, and posted
// messages keep their order. With no page connected it is dropped, not kept for the next one.
void PageServer::Send(std::string json) {
    Impl* s = impl_.get();
    net::post(s->ioc, [s, json = std::move(json)]() mutable {
        if (auto page = s->page.lock())
            page->Queue(std::move(json));
    });
}

// Becomes readable when something has been posted. It is to be watched, not read; Take empties it.
int PageServer::WakeFd() const {
    return impl_->wake[0];
}

std::vector<Inbound> PageServer::Take() {
    char bytes[256];
    // The pipe is emptied before the inbox is taken. A message arriving in between is taken now
    // and at worst leaves a byte for one needless wake; the other way round, its byte could be
    // lost and the message left lying.
    while (::read(impl_->wake[0], bytes, sizeof bytes) > 0) {
    }
    const std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<Inbound> taken(std::make_move_iterator(impl_->inbox.begin()),
                               std::make_move_iterator(impl_->inbox.end()));
    impl_->inbox.clear();
    return taken;
}

void PageServer::SetScript(std::string text) {
    const std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->script = std::move(text);
}

// The same path gets the same number each time. The first picture becomes "icon/0" followed by the
// token, which Handle asks of pictures too. The address is relative to the page's own.
std::string PageServer::PictureAddress(const std::string& diskPath) {
    const std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<std::string>& pictures = impl_->pictures;
    std::size_t index = 0;
    while (index < pictures.size() && pictures[index] != diskPath)
        ++index;
    if (index == pictures.size())
        pictures.push_back(diskPath);
    return "icon/" + std::to_string(index) + "?token=" + impl_->token;
}

void PageServer::Stop(const std::string& json) {
    Impl* s = impl_.get();
    // True before a successful Listen and after an earlier Stop, so calling it again does no harm.
    if (!s->thread.joinable())
        return;
    // The acceptor and the page belong to the server's thread, so the closing is done there. s
    // stays valid, as this call waits for the thread at the end.
    net::post(s->ioc, [s, json] {
        beast::error_code ignored;
        s->acceptor.close(ignored);
        s->work.reset();
        auto page = s->page.lock();
        if (!page) {
            // With no page to tell, the loop ends at once and leaves other open connections
            // unanswered.
            s->ioc.stop();
            return;
        }
        // The page is told why it goes, and the server stops once it has
        // been; a page that does not answer the close is cut off after a
        // second, as are connections a browser keeps open.
        auto deadline = std::make_shared<net::steady_timer>(s->ioc, std::chrono::seconds(1));
        // The handler holds the timer, which would otherwise be destroyed at the end of this block
        // and so be cancelled, stopping the loop too early.
        deadline->async_wait([s, deadline](beast::error_code) { s->ioc.stop(); });
        if (!json.empty())
            page->Queue(json);
        // Comes after Queue, which takes nothing once closing has begun. Whichever is first, this
        // callback or the timer, stops the loop.
        page->CloseAfterWrites(websocket::close_code::going_away, [s] { s->ioc.stop(); });
    });
    // Must not be called from the server's own thread, which cannot wait for itself.
    s->thread.join();
}

} // namespace orva::web
