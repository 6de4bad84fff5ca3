// The page's server: HTTP and one WebSocket on 127.0.0.1, on a thread of its
// own (Boost.Beast on one io_context). It never touches the host's state:
// what the page sends is queued for the main thread, which is woken through
// a pipe that its run loop watches, and what the main thread sends is handed
// to the server's thread. So the add-ons are only ever called on the main
// thread.
//
// Every request must carry the session's token (?token=...) and a Host
// header naming this server; the WebSocket at /ws also an Origin that is
// this server's own. One page drives the host at a time: a second WebSocket
// is told so and closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orva::web {

// What the page did, in the order it happened.
struct Inbound {
    enum class Kind { Connected, Message, Disconnected } kind = Kind::Message;
    std::string text; // a message's JSON
};

class PageServer {
public:
    // The largest message the page may send; a larger one ends its
    // connection, so the page sends none (it says so instead).
    static constexpr std::size_t kLargestMessage = 64 * 1024;

    // The words the server's thread needs, in the host's language: it may
    // not read the host's texts itself.
    struct Words {
        std::string refusedHost;   // a request for another host (DNS rebinding)
        std::string refusedToken;  // a request without the session's token
        std::string refusedOrigin; // a WebSocket from another origin
        std::string notFound;
        std::string busy; // JSON told to a second page before it is closed
    };
    // A file the server hands out, by path: the page's own files (held in
    // memory) and the fonts (read from disk when asked for).
    struct File {
        std::string path;        // "/page.js"
        std::string contentType; // "text/javascript; charset=utf-8"
        std::string body;        // held in memory, or
        std::string diskPath;    // read when asked for
    };

    PageServer(Words words, std::vector<File> files);
    // Stops the thread and closes every connection.
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    // Listens on 127.0.0.1:port (0: a port the system chooses) and starts the
    // thread; false with the reason when it cannot.
    bool Listen(std::uint16_t port, std::string& error);
    std::uint16_t Port() const;
    const std::string& Token() const;
    // http://127.0.0.1:PORT/?token=TOKEN
    std::string Address() const;

    // To the page, in order; dropped while no page is connected.
    void Send(std::string json);
    // Readable when the page did something; Take() empties it.
    int WakeFd() const;
    std::vector<Inbound> Take();

    // What /script answers: the session as a script, kept up to date by the
    // main thread.
    void SetScript(std::string text);
    // A picture (an icon's SVG file) the page may ask for: its address,
    // "icon/N?token=...", the same for the same file.
    std::string PictureAddress(const std::string& diskPath);

    // Tells the page json (its last message), closes it and stops serving;
    // waits at most a second for the page to take it.
    void Stop(const std::string& json);

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace orva::web
