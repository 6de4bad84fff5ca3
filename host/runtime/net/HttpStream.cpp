#include "net/NetModule.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// Unread body kept per stream: the transfer pauses at kHighWater and goes on
// once the client has read it down to kLowWater. libcurl hands over at most
// one receive buffer (kReceiveBuffer) past kHighWater.
constexpr std::size_t kHighWater = 512 * 1024;
// The gap between the marks avoids a pause and a resume at each small read: a transfer paused with
// 512 KB unread goes on only after 384 KB of it have been read.
constexpr std::size_t kLowWater = 128 * 1024;
constexpr long kReceiveBuffer = 64 * 1024;
// kBytesAvailable events one turn may raise for a stream before the others
// (and the timers) get their turn.
constexpr int kReadsPerTurn = 64;
constexpr long kMaxRedirects = 20;

// The function-local static runs curl_global_init once, at the first CreateGet. A failure is
// remembered too, so later calls return false without trying again.
bool GlobalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

// Folds only the ASCII letters A to Z, so the result does not depend on the process's locale, as
// tolower's would.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The scheme of url, or of location resolved against it when location is
// given (a relative location keeps url's scheme), in lower case; empty when
// either does not parse.
std::string SchemeOf(const char* url, const std::string* location = nullptr) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr)
        return {};
    std::string scheme;
    char* part = nullptr;
    // Setting a second URL on the same handle resolves it against the first: "/login" after an
    // https URL still gives https, while an absolute http location gives http.
    if (curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK &&
        (location == nullptr || curl_url_set(parsed, CURLUPART_URL, location->c_str(), 0) == CURLUE_OK) &&
        curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        for (const char* p = part; *p != '\0'; ++p)
            scheme += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    }
    curl_free(part);
    curl_url_cleanup(parsed);
    return scheme;
}

bool IsHttpUrl(const std::string& url) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr)
        return false;
    bool ok = false;
    // With no flags libcurl does not guess a scheme, so text without one fails to parse here and
    // the URL is refused.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            ok = (EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https")) && host[0] != '\0';
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return ok;
}

// What a transfer's owner learns from the driver; the easy handle's private
// pointer points at one.
class TransferSink {
public:
    // Called from CurlDriver::Act while it is still reading the multi handle's messages, so an
    // implementation must not release the driver or remove the easy handle here. Impl records the
    // result and leaves the rest to a timer.
    virtual void Finished(CURLcode code) = 0;

protected:
    ~TransferSink() = default;
};

// One libcurl multi handle per run loop, living while any of the loop's
// streams is open: its sockets become the loop's sources, its time-outs the
// loop's timers (on the steady clock, libcurl keeps real time).
class CurlDriver {
public:
    // Returns the loop's driver, made on first use, and counts the caller as a user; each success
    // needs one Release. If the multi handle cannot be made, the empty map entry is erased again
    // and null returned.
    static CurlDriver* Acquire(RunLoop& loop) {
        auto& slot = Drivers()[&loop];
        if (!slot) {
            auto driver = std::unique_ptr<CurlDriver>(new CurlDriver(loop));
            if (driver->mMulti == nullptr) {
                Drivers().erase(&loop);
                return nullptr;
            }
            slot = std::move(driver);
        }
        ++slot->mUsers;
        return slot.get();
    }

    // The last user's Release destroys the driver, so a caller must drop its pointer and must
    // already have removed its easy handle from Multi().
    void Release() {
        if (--mUsers == 0)
            Drivers().erase(&mLoop); // destroys this
    }

    CURLM* Multi() const { return mMulti; }

    ~CurlDriver() {
        // Cleaned up first, while mSockets and mTimer are still valid, because libcurl may call
        // OnSocket or OnTimer as it closes connections. What is registered after that is removed
        // from the loop below, so no callback keeps a dangling self.
        if (mMulti != nullptr)
            curl_multi_cleanup(mMulti);
        for (const auto& [socket, source] : mSockets)
            mLoop.RemoveFdSource(source);
        if (mTimer != 0)
            mLoop.RemoveTimer(mTimer);
    }

private:
    explicit CurlDriver(RunLoop& loop) : mLoop(loop), mMulti(curl_multi_init()) {
        if (mMulti == nullptr)
            return;
        curl_multi_setopt(mMulti, CURLMOPT_SOCKETFUNCTION, &CurlDriver::OnSocket);
        curl_multi_setopt(mMulti, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(mMulti, CURLMOPT_TIMERFUNCTION, &CurlDriver::OnTimer);
        curl_multi_setopt(mMulti, CURLMOPT_TIMERDATA, this);
    }

    static std::map<RunLoop*, std::unique_ptr<CurlDriver>>& Drivers() {
        static std::map<RunLoop*, std::unique_ptr<CurlDriver>> drivers;
        return drivers;
    }

    // libcurl tells here which events it wants for a socket. mSockets maps each socket to its loop
    // source: a known socket has its events changed, a new one gets a source, and CURL_POLL_REMOVE
    // drops it.
    static int OnSocket(CURL*, curl_socket_t socket, int what, void* userp, void*) {
        auto* self = static_cast<CurlDriver*>(userp);
        auto it = self->mSockets.find(socket);
        if (what == CURL_POLL_REMOVE) {
            if (it != self->mSockets.end()) {
                self->mLoop.RemoveFdSource(it->second);
                self->mSockets.erase(it);
            }
            return 0;
        }
        unsigned events = 0;
        if (what == CURL_POLL_IN || what == CURL_POLL_INOUT)
            events |= RunLoop::kReadable;
        if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT)
            events |= RunLoop::kWritable;
        if (it != self->mSockets.end()) {
            self->mLoop.SetFdEvents(it->second, events);
        } else {
            const RunLoop::SourceId id = self->mLoop.AddFdSource(
                socket, events, [self](int fd, unsigned ready) { self->OnReady(fd, ready); },
                RunLoop::kCommonModes);
            self->mSockets.emplace(socket, id);
        }
        return 0;
    }

    // libcurl has one time-out per multi handle, so each call replaces the pending timer. A
    // negative value means no timer; 1500 becomes a one-shot timer of 1.5 seconds, and 0 fires on
    // a coming turn of the loop.
    static int OnTimer(CURLM*, long timeoutMs, void* userp) {
        auto* self = static_cast<CurlDriver*>(userp);
        if (self->mTimer != 0)
            self->mLoop.RemoveTimer(self->mTimer);
        self->mTimer = 0;
        if (timeoutMs >= 0)
            self->mTimer = self->mLoop.AddTimer(
                static_cast<double>(timeoutMs) / 1000.0, 0.0,
                [self](RunLoop::TimerId) {
                    // Cleared before Act, because Act may lead libcurl back into OnTimer. Clearing
                    // it afterwards would lose the id of the timer just set there.
                    self->mTimer = 0;
                    self->Act(CURL_SOCKET_TIMEOUT, 0);
                },
                RunLoop::kCommonModes, RunLoop::TimeBase::Steady);
        return 0;
    }

    void OnReady(int fd, unsigned ready) {
        int flags = 0;
        if ((ready & RunLoop::kReadable) != 0)
            flags |= CURL_CSELECT_IN;
        if ((ready & RunLoop::kWritable) != 0)
            flags |= CURL_CSELECT_OUT;
        if ((ready & RunLoop::kFdError) != 0)
            flags |= CURL_CSELECT_ERR;
        Act(fd, flags);
    }

    void Act(curl_socket_t socket, int flags);

    RunLoop& mLoop;
    CURLM* mMulti;
    int mUsers = 0;
    RunLoop::TimerId mTimer = 0;
    std::map<curl_socket_t, RunLoop::SourceId> mSockets;
};

// HttpStream's names, for the module's side of it.
using Status = HttpStream::Status;
using Event = HttpStream::Event;
using Client = HttpStream::Client;
constexpr Event kOpenCompleted = HttpStream::kOpenCompleted;
constexpr Event kBytesAvailable = HttpStream::kBytesAvailable;
constexpr Event kErrorOccurred = HttpStream::kErrorOccurred;
constexpr Event kEndEncountered = HttpStream::kEndEncountered;
constexpr unsigned kAllEvents = HttpStream::kAllEvents;
constexpr long kWouldBlock = HttpStream::kWouldBlock;

// One transfer.
struct Impl final : TransferSink, std::enable_shared_from_this<Impl> {
    HttpStream* owner = nullptr;
    CURL* easy = nullptr;
    bool follow = false;
    std::uint64_t maxBody = 0; // decoded bytes, 0 for no limit
    std::uint64_t bodyTaken = 0;
    bool overLimit = false;
    unsigned mask = 0;
    std::shared_ptr<Client> client;
    RunLoop* loop = nullptr;
    RunLoop::Modes modes = 0;
    // Non-null from a successful Open until Close; it stands for one use counted in
    // CurlDriver::Acquire.
    CurlDriver* driver = nullptr;
    Status status = Status::NotOpen;

    // Unread body: buffer[head, size).
    std::vector<char> buffer;
    std::size_t head = 0;
    bool paused = false;

    // What the transfer has told so far.
    int responseCode = 0;
    std::string location; // of the response whose headers are coming in
    bool refusedDowngrade = false;
    bool headersDone = false;
    bool transferDone = false;
    CURLcode result = CURLE_OK;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // What the client has been told.
    bool openDelivered = false;
    bool finalDelivered = false;
    bool fresh = false;      // bytes arrived since the last kBytesAvailable
    bool readSince = false;  // the client read since the last kBytesAvailable
    // Stays true when Deliver returns early on a closed stream; Closed is final, so no later
    // delivery needs it.
    bool delivering = false; // inside Deliver, possibly in a nested run
    bool again = false;      // something happened while delivering
    RunLoop::TimerId dispatchTimer = 0;

    ~Impl() { Close(); }

    std::size_t Available() const { return buffer.size() - head; }

    // Arms at most one zero-delay timer, so several writes in one turn lead to a single Deliver.
    // During a delivery it only sets again, which Deliver looks at when it ends. Without a loop or
    // modes nothing is armed; Schedule asks again later.
    void RequestDispatch() {
        if (delivering) {
            again = true;
            return;
        }
        if (dispatchTimer != 0 || loop == nullptr || modes == 0 || status == Status::Closed)
            return;
        // The timer holds only a weak reference, so a waiting delivery does not keep a dropped
        // stream alive.
        std::weak_ptr<Impl> weak = shared_from_this();
        dispatchTimer = loop->AddTimer(
            0.0, 0.0,
            [weak](RunLoop::TimerId) {
                if (auto self = weak.lock()) {
                    self->dispatchTimer = 0;
                    self->Deliver();
                }
            },
            modes, RunLoop::TimeBase::Steady);
    }

    void CancelDispatch() {
        if (dispatchTimer != 0 && loop != nullptr)
            loop->RemoveTimer(dispatchTimer);
        dispatchTimer = 0;
    }

    // An event the client has not asked for is dropped, not queued. Deliver marks open and end as
    // told before calling this, so a client set later does not get them.
    void Notify(Event event) {
        if ((mask & event) == 0 || !client || owner == nullptr)
            return;
        std::shared_ptr<Client> keep = client; // the client may replace itself
        (*keep)(*owner, event);
    }

    void Deliver() {
        std::shared_ptr<Impl> keep = shared_from_this(); // the client may release the stream
        if (status == Status::Closed || delivering)
            return;
        delivering = true;
        if (!openDelivered && (headersDone || Available() > 0 || (transferDone && result == CURLE_OK))) {
            openDelivered = true;
            status = Status::Open;
            Notify(kOpenCompleted);
            if (status == Status::Closed)
                return;
        }
        if (openDelivered) {
            for (int round = 0; round < kReadsPerTurn && Available() > 0 && (fresh || readSince); ++round) {
                fresh = false;
                readSince = false;
                Notify(kBytesAvailable);
                if (status == Status::Closed)
                    return;
                if (!readSince)
                    break;
            }
        }
        if (Available() == 0 && transferDone && !finalDelivered) {
            finalDelivered = true;
            const bool ok = result == CURLE_OK;
            status = ok ? Status::AtEnd : Status::Error;
            Notify(ok ? kEndEncountered : kErrorOccurred);
            if (status == Status::Closed)
                return;
        }
        delivering = false;
        if (paused && Available() <= kLowWater) {
            paused = false;
            // May hand over bytes at once; a write refused then (the body
            // past its limit) is told here, not as the transfer's result.
            const CURLcode resumed = curl_easy_pause(easy, CURLPAUSE_CONT);
            if (resumed != CURLE_OK)
                Finished(resumed);
        }
        if (again || (Available() > 0 && readSince)) {
            again = false;
            RequestDispatch();
        }
    }

    // Safe to repeat: the first call sets Closed and later ones return. The easy handle leaves the
    // multi handle before the driver is released, which may destroy that multi handle, and is
    // cleaned up last.
    void Close() {
        if (status == Status::Closed)
            return;
        status = Status::Closed;
        CancelDispatch();
        if (driver != nullptr) {
            curl_multi_remove_handle(driver->Multi(), easy);
            driver->Release();
            driver = nullptr;
        }
        if (easy != nullptr)
            curl_easy_cleanup(easy);
        easy = nullptr;
        // Swapping with an empty vector gives the memory back at once, where clear() would keep
        // the capacity.
        std::vector<char>().swap(buffer);
        head = 0;
    }

    void Finished(CURLcode code) override {
        // The first failure stands: libcurl may report the transfer as done
        // after a failed resume, and a body past its limit is no whole body.
        if (transferDone && result != CURLE_OK)
            return;
        transferDone = true;
        result = overLimit ? CURLE_WRITE_ERROR : code;
        RequestDispatch();
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* userp) {
        auto* self = static_cast<Impl*>(userp);
        const std::size_t length = size * count;
        if (length == 0)
            return 0;
        if (self->Available() >= kHighWater) {
            self->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        // The bytes here are decoded (Content-Encoding): a small compressed
        // body that unpacks past the limit stops at it, and none of the bytes
        // beyond it is kept.
        if (self->overLimit || (self->maxBody != 0 && length > self->maxBody - self->bodyTaken)) {
            self->overLimit = true;
            return 0; // ends the transfer with an error
        }
        self->bodyTaken += length;
        if (self->head > 0 && self->buffer.size() + length > self->buffer.capacity()) {
            self->buffer.erase(self->buffer.begin(), self->buffer.begin() + static_cast<long>(self->head));
            self->head = 0;
        }
        self->buffer.insert(self->buffer.end(), data, data + length);
        self->fresh = true;
        self->RequestDispatch();
        return length;
    }

    // Whether following the redirect being received would leave https for
    // another scheme: an https page must not hand its reader to plain http,
    // where anyone on the way can answer in the server's name.
    bool RedirectLeavesHttps() const {
        char* current = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || current == nullptr)
            return false;
        if (SchemeOf(current) != "https")
            return false;
        const std::string target = SchemeOf(current, &location);
        return !target.empty() && target != "https";
    }

    // libcurl passes one header line per call, for each response of a redirect chain. A status
    // line starts a new response, and the blank line ends its headers and decides whether they are
    // the final ones.
    static size_t OnHeader(char* data, size_t size, size_t count, void* userp) {
        auto* self = static_cast<Impl*>(userp);
        const std::size_t length = size * count;
        const std::string_view line(data, length);
        if (line.substr(0, 5) == "HTTP/") {
            // Reads the digits after the first space: "HTTP/1.1 302 Found" gives 302, and a line
            // without a space leaves 0.
            const std::size_t space = line.find(' ');
            self->responseCode = 0;
            for (std::size_t i = space == std::string_view::npos ? line.size() : space + 1;
                 i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
                self->responseCode = self->responseCode * 10 + (line[i] - '0');
            self->location.clear();
        } else if (line == "\r\n" || line == "\n") {
            const int code = self->responseCode;
            const bool interim = code / 100 == 1;
            const bool redirected = self->follow && !self->location.empty() &&
                                    (code == 301 || code == 302 || code == 303 || code == 307 || code == 308);
            if (redirected && self->RedirectLeavesHttps()) {
                self->refusedDowngrade = true;
                return 0; // ends the transfer with an error
            }
            // Interim 1xx responses and redirects about to be followed do not count as the answer,
            // so the client's open event waits for the last response. With following off, a 302 is
            // itself the answer.
            if (!interim && !redirected) {
                self->headersDone = true;
                self->RequestDispatch();
            }
        } else if (line.size() > 9 && EqualsNoCase(line.substr(0, 9), "location:")) {
            // Trims blanks and the line end: for "Location: /a\r\n" first is 10 and last is 11,
            // which gives "/a". An empty value leaves location as it was.
            const std::size_t first = line.find_first_not_of(" \t", 9);
            const std::size_t last = line.find_last_not_of(" \t\r\n");
            if (first != std::string_view::npos && last != std::string_view::npos && last >= first)
                self->location = std::string(line.substr(first, last - first + 1));
        }
        return length;
    }
};

// Lets libcurl work on one socket or on its time-out, then reads all finished transfers from the
// queue, since one action can end several streams of the loop.
void CurlDriver::Act(curl_socket_t socket, int flags) {
    int running = 0;
    curl_multi_socket_action(mMulti, socket, flags, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The private pointer was stored as a TransferSink*, so it must be read back as that type.
        // Storing an Impl* instead could give a wrong address, as Impl has more than one base.
        char* info = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &info);
        if (info != nullptr)
            reinterpret_cast<TransferSink*>(info)->Finished(message->data.result);
    }
}

std::shared_ptr<Impl> CreateGet(const std::string& url) {
    if (!GlobalInit() || !IsHttpUrl(url))
        return nullptr;
    auto impl = std::make_shared<Impl>();
    CURL* easy = curl_easy_init();
    if (easy == nullptr)
        return nullptr;
    impl->easy = easy;
    Impl* raw = impl.get();
    // Redirects from https stay on https (checked again at every redirect
    // of the chain, see RedirectLeavesHttps).
    const bool secure = SchemeOf(url.c_str()) == "https";
    bool ok =
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        // Each stream's connection ends with it: nothing lingers in a cache.
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "orva-host/" ORVA_RUNTIME_VERSION) == CURLE_OK &&
        // Every encoding this libcurl decodes is offered; the body is read
        // decoded.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, raw->errorBuffer) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<TransferSink*>(raw)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnWrite) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw) == CURLE_OK;
    // The OpenSSL convention for another set of authorities (a company's
    // own, a test's), which libcurl does not follow by itself.
    const char* authorities = std::getenv("SSL_CERT_FILE");
    if (ok && authorities != nullptr && authorities[0] != '\0')
        ok = curl_easy_setopt(easy, CURLOPT_CAINFO, authorities) == CURLE_OK;
    if (!ok)
        return nullptr; // impl's destructor cleans the handle up
    return impl;
}

} // namespace

// What the runtime holds of a stream: the transfer, which pending deliveries
// share.
struct Net::Stream {
    std::shared_ptr<Impl> impl;
};

namespace {

using Net::Stream;

Stream* NetCreateGet(const std::string& url, HttpStream* owner) {
    std::shared_ptr<Impl> impl = CreateGet(url);
    if (!impl)
        return nullptr;
    impl->owner = owner;
    return new Stream{std::move(impl)};
}

void NetDetach(Stream& stream) {
    Impl& s = *stream.impl;
    s.owner = nullptr;
    s.client.reset();
    s.Close();
}

void NetRelease(Stream* stream) {
    delete stream;
}

bool NetSetFollowRedirects(Stream& stream, bool follow) {
    Impl& s = *stream.impl;
    if (s.status != Status::NotOpen)
        return false;
    s.follow = follow;
    return true;
}

bool NetSetMaxBodyBytes(Stream& stream, std::uint64_t limit) {
    Impl& s = *stream.impl;
    if (s.status != Status::NotOpen)
        return false;
    s.maxBody = limit;
    return true;
}

void NetSetClient(Stream& stream, unsigned events, Client client) {
    Impl& s = *stream.impl;
    if (client) {
        s.mask = events & kAllEvents;
        s.client = std::make_shared<Client>(std::move(client));
    } else {
        s.mask = 0;
        s.client.reset();
    }
}

bool NetSchedule(Stream& stream, RunLoop& loop, RunLoop::Modes modes) {
    Impl& s = *stream.impl;
    if (s.status == Status::Closed || (s.loop != nullptr && s.loop != &loop))
        return false;
    s.loop = &loop;
    if ((s.modes | modes) == s.modes)
        return true;
    s.modes |= modes;
    // A pending delivery moves to the wider set of modes.
    const bool pending = s.dispatchTimer != 0;
    s.CancelDispatch();
    if (pending || s.status != Status::NotOpen)
        s.RequestDispatch();
    return true;
}

void NetUnschedule(Stream& stream, RunLoop& loop, RunLoop::Modes modes) {
    Impl& s = *stream.impl;
    if (s.loop != &loop || (s.modes & modes) == 0)
        return;
    s.modes &= ~modes;
    const bool pending = s.dispatchTimer != 0;
    s.CancelDispatch();
    if (s.modes == 0) {
        if (s.driver == nullptr)
            s.loop = nullptr; // never opened: free to go to another loop
        return;
    }
    if (pending)
        s.RequestDispatch();
}

bool NetOpen(Stream& stream) {
    Impl& s = *stream.impl;
    if (s.status != Status::NotOpen || s.loop == nullptr || s.modes == 0)
        return false;
    if (curl_easy_setopt(s.easy, CURLOPT_FOLLOWLOCATION, s.follow ? 1L : 0L) != CURLE_OK)
        return false;
    CurlDriver* driver = CurlDriver::Acquire(*s.loop);
    if (driver == nullptr)
        return false;
    if (curl_multi_add_handle(driver->Multi(), s.easy) != CURLM_OK) {
        driver->Release();
        return false;
    }
    s.driver = driver;
    s.status = Status::Opening;
    return true;
}

long NetRead(Stream& stream, void* buffer, std::size_t max) {
    Impl& s = *stream.impl;
    if (s.status == Status::NotOpen || s.status == Status::Closed)
        return -1;
    if (max == 0)
        return 0; // asked for nothing
    const std::size_t available = s.Available();
    if (available > 0) {
        const std::size_t n = std::min({available, max, static_cast<std::size_t>(LONG_MAX)});
        std::memcpy(buffer, s.buffer.data() + s.head, n);
        s.head += n;
        if (s.head == s.buffer.size()) {
            s.buffer.clear();
            s.head = 0;
        }
        s.readSince = true;
        // Outside an event, a read asks for the next one (and lets a paused
        // transfer go on); inside one, the delivery loop sees to it.
        if (!s.delivering)
            s.RequestDispatch();
        return static_cast<long>(n);
    }
    if (s.transferDone)
        return s.result == CURLE_OK ? 0 : -1;
    return kWouldBlock;
}

bool NetHasBytesAvailable(const Stream& stream) {
    return stream.impl->Available() > 0;
}

void NetClose(Stream& stream) {
    stream.impl->Close();
}

Status NetStatus(const Stream& stream) {
    return stream.impl->status;
}

int NetResponseStatus(const Stream& stream) {
    return stream.impl->headersDone ? stream.impl->responseCode : 0;
}

std::string NetErrorText(const Stream& stream) {
    const Impl& s = *stream.impl;
    if (!s.transferDone || s.result == CURLE_OK)
        return {};
    if (s.refusedDowngrade)
        return "redirect from https to " + s.location + " refused: redirects from https stay on https";
    if (s.overLimit)
        return "the body is larger than " + std::to_string(s.maxBody) + " bytes";
    return s.errorBuffer[0] != '\0' ? std::string(s.errorBuffer) : std::string(curl_easy_strerror(s.result));
}

} // namespace

} // namespace Platform

// The module's one export (the rest of it is hidden).
extern "C" __attribute__((visibility("default"))) const Platform::Net::Operations* orva_net_operations() {
    using namespace Platform;
    static const Net::Operations operations = {
        ORVA_RUNTIME_VERSION,
        NetCreateGet,
        NetDetach,
        NetRelease,
        NetSetFollowRedirects,
        NetSetMaxBodyBytes,
        NetSetClient,
        NetSchedule,
        NetUnschedule,
        NetOpen,
        NetRead,
        NetHasBytesAvailable,
        NetClose,
        NetStatus,
        NetResponseStatus,
        NetErrorText,
    };
    return &operations;
}
