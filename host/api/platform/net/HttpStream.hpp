// An HTTP GET read stream driven by a run loop: no thread, nothing blocks.
// The stream reports to its client on the loop's thread, never from inside
// one of its own calls:
//   kOpenCompleted   the response (after any redirects followed) has begun;
//   kBytesAvailable  body bytes wait to be read; raised again on a later turn
//                    while bytes remain and the client keeps reading;
//   kErrorOccurred   the transfer failed (after every byte received was read);
//   kEndEncountered  the body is complete and has all been read.
// Whatever the status code, the body the server sends is the body read;
// ResponseStatus tells the status, for the client to judge. Every content
// encoding libcurl knows (gzip, deflate, ...) is offered, and the body is
// read decoded.
// A redirect never leads from https to http: the transfer fails instead,
// at whichever redirect of a chain would leave https.
// HTTPS verifies the certificate against the system's authorities, or those
// of the file named by SSL_CERT_FILE when that variable is set.
// The stream holds a bounded amount of unread body: while the client does
// not read, the transfer waits. Connections are not kept for reuse, so no
// socket, timer or descriptor of the streams outlives the last one closed.
//
// Life: CreateGet, SetFollowRedirects, SetClient, Schedule, Open; then Read in
// the events; at the end SetClient({}) to detach, Unschedule, Close, and
// destroy (release). Destroying an open stream does all of that. A client may
// do any of it from inside its callback, the stream's destruction included.
#pragma once

#include "platform/loop/RunLoop.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class HttpStream {
public:
    enum Event : unsigned {
        kOpenCompleted = 1u,
        kBytesAvailable = 2u,
        kErrorOccurred = 8u,
        kEndEncountered = 16u,
    };
    static constexpr unsigned kAllEvents =
        kOpenCompleted | kBytesAvailable | kErrorOccurred | kEndEncountered;

    enum class Status { NotOpen, Opening, Open, AtEnd, Error, Closed };

    // Read's result when no byte has arrived yet and the body is not over.
    static constexpr long kWouldBlock = -2;

    using Client = std::function<void(HttpStream& stream, Event event)>;

    // A GET request (HTTP/1.1) for an absolute http or https URL, certificate
    // verification on. Null when the URL is malformed or of another scheme,
    // or when the runtime's network module cannot be loaded.
    static std::unique_ptr<HttpStream> CreateGet(const std::string& url);

    ~HttpStream();
    HttpStream(const HttpStream&) = delete;
    HttpStream& operator=(const HttpStream&) = delete;

    // Whether redirects (to http or https only, at most 20) are followed;
    // off at first.
    // Refused (false) once the stream has been opened.
    bool SetFollowRedirects(bool follow);
    // The most body bytes the stream takes, counted as they are decoded
    // (a compressed body is offered and unpacked): past them the transfer
    // fails, with none of the bytes beyond the limit readable. 0, the
    // default, for no limit. Refused (false) once the stream has been opened.
    bool SetMaxBodyBytes(std::uint64_t limit);

    // The events the client wants (a mask of Event bits) and the client; an
    // empty client detaches, and no event reaches it afterwards.
    void SetClient(unsigned events, Client client);

    // Schedules the stream's events on `loop` in `modes` (added to any modes
    // it had). A stream lives on one loop: false for another loop, or after
    // Close.
    bool Schedule(RunLoop& loop, RunLoop::Modes modes);
    // Removes `modes`; with none left no event is delivered until scheduled
    // again (the transfer itself waits once the unread bytes fill up).
    void Unschedule(RunLoop& loop, RunLoop::Modes modes);

    // Starts the transfer. False when the stream is not scheduled, was opened
    // before or is closed.
    bool Open();

    // Copies at most `max` unread body bytes into `buffer`. Returns the count
    // (> 0), 0 at the end of the body, -1 after a failure, before Open or
    // after Close, kWouldBlock when nothing is there yet. Never blocks.
    long Read(void* buffer, std::size_t max);
    bool HasBytesAvailable() const;

    // Stops the transfer and releases its connection; no event follows.
    void Close();

    Status GetStatus() const;
    // The status code of the final response (after the redirects followed),
    // known from kOpenCompleted on; 0 while no response has begun.
    int ResponseStatus() const;
    // Why the transfer failed, in words; empty while it has not.
    std::string ErrorText() const;

private:
    struct Impl;
    explicit HttpStream(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> mImpl;
};

} // namespace Platform
