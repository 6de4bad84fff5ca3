// The maker's update server played on this machine: a small HTTP/1.1 server
// on 127.0.0.1, on a port of its own choosing, that answers the request for
// the versions file in one of the outcomes an update check can meet, and
// records every request it receives. Programs that drive an add-on through
// its update check (the picture maker, a validator) point the add-on's
// update service at it, so that nothing they do leaves the machine.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orva {

class LoopbackUpdateServer {
public:
    // The path the update service asks for.
    static constexpr const char* kVersionsPath = "/update_plugins/versions16.txt";

    enum class Outcome {
        UpToDate,        // the versions file given for this outcome
        UpdateAvailable, // the versions file given for this outcome
        Failure,         // the connection is closed without an answer
        Checking,        // the answer's headers, then nothing until the client leaves
        NotFound,        // 404, with a page that is no versions file
        Reset,           // the connection is reset (a TCP reset) without an answer
        Silent,          // the request is taken and nothing is ever answered
        HugeBody,        // 200 and kHugeBodyBytes of comment lines, far more than any versions file
    };

    // The body of the HugeBody outcome: four times what the update check
    // downloads at most.
    static constexpr std::uint64_t kHugeBodyBytes = 32ull * 1024 * 1024;

    struct Request {
        std::string method;
        std::string target;               // path and query, as sent
        std::vector<std::string> headers; // "Name: value", as sent
    };

    // Listens at once; Failed() tells whether it could.
    LoopbackUpdateServer();
    // Stops serving and closes every connection.
    ~LoopbackUpdateServer();
    LoopbackUpdateServer(const LoopbackUpdateServer&) = delete;
    LoopbackUpdateServer& operator=(const LoopbackUpdateServer&) = delete;

    // Why the server could not listen ("" when it does).
    const std::string& Failed() const { return failure_; }
    std::uint16_t Port() const;
    // "http://127.0.0.1:PORT": the base address of the update service.
    std::string Base() const;

    // The versions file served in the UpToDate or UpdateAvailable outcome
    // (empty until given).
    void SetVersionsFile(Outcome outcome, std::string contents);
    // How the next requests for the versions file are answered. Requests
    // for other paths get 404.
    void SetOutcome(Outcome outcome);
    // The next requests for the versions file are answered in these
    // outcomes in turn, from the first again after the last (none: as
    // SetOutcome(UpToDate)).
    void SetOutcomes(std::vector<Outcome> outcomes);

    // Every well-formed request received, in arrival order. A client that
    // takes the server for a proxy (http_proxy) sends the whole address
    // ("GET http://host/path") or asks for a tunnel ("CONNECT host:443"):
    // those are recorded as sent, and answered as requests to this server
    // when they name it, refused with 403 otherwise.
    std::vector<Request> Requests() const;
    // Whether a request named this server: a path, or an address of
    // Base() (or of localhost on its port).
    bool Names(const Request& request) const;

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
    std::string failure_;
};

} // namespace orva
