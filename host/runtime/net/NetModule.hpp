// The network module: HttpStream's transfers through libcurl, in a module
// of the runtime's own (orva-runtime/liborva_net.so beside the runtime) that
// the runtime loads at the first CreateGet. A process that downloads nothing
// (the host's start-up, --list, most of the validator's children) never maps
// libcurl and the thirty libraries under it.
//
// The module gives the runtime one table of operations on its streams; the
// runtime's HttpStream members forward to it. Both sides are built from one
// tree, and the module refuses to serve a runtime of another version.
#pragma once

#include "platform/net/HttpStream.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform::Net {

// One transfer as the module keeps it; opaque to the runtime.
struct Stream;

struct Operations {
    const char* version; // the runtime's version the module was built with

    // A stream for `owner` (told to the client as the stream of its
    // events), or null as HttpStream::CreateGet describes.
    Stream* (*createGet)(const std::string& url, HttpStream* owner);
    // What destroying the HttpStream does: no event follows, the transfer
    // stops. The stream stays valid until release.
    void (*detach)(Stream& stream);
    void (*release)(Stream* stream);

    bool (*setFollowRedirects)(Stream& stream, bool follow);
    bool (*setMaxBodyBytes)(Stream& stream, std::uint64_t limit);
    void (*setClient)(Stream& stream, unsigned events, HttpStream::Client client);
    bool (*schedule)(Stream& stream, RunLoop& loop, RunLoop::Modes modes);
    void (*unschedule)(Stream& stream, RunLoop& loop, RunLoop::Modes modes);
    bool (*open)(Stream& stream);
    long (*read)(Stream& stream, void* buffer, std::size_t max);
    bool (*hasBytesAvailable)(const Stream& stream);
    void (*close)(Stream& stream);
    HttpStream::Status (*status)(const Stream& stream);
    int (*responseStatus)(const Stream& stream);
    std::string (*errorText)(const Stream& stream);
};

// The module's one export: its table.
using OperationsProc = const Operations* (*)();
constexpr const char kOperationsSymbol[] = "orva_net_operations";

// The module's place, relative to the folder of the runtime's own file.
constexpr const char kModulePath[] = "orva-runtime/liborva_net.so";

// The runtime's side: the module's table, the module loaded at the first
// call; null when it cannot be loaded (then no stream can be made).
const Operations* Module();

} // namespace Platform::Net
