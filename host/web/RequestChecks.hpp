// What a request to the page's server must show before it is served: the
// session's token in its address, a Host header that names this server on
// the loopback interface (a page of another site that a DNS rebinding
// points at 127.0.0.1 names its own host), and, for the page's WebSocket,
// an Origin that is the page's own.
#pragma once

#include <cstdint>
#include <string>

namespace orva::web {

// The path of a request target, without its query.
std::string TargetPath(const std::string& target);
// The value of the query parameter name in the target, "" when it has none.
std::string QueryValue(const std::string& target, const std::string& name);

// "127.0.0.1:PORT" or "localhost:PORT" (any case), and nothing else.
bool IsOwnHost(const std::string& host, std::uint16_t port);
// "http://" followed by the Host the request named, which must be one of
// ours: the page served from this address and no other.
bool IsOwnOrigin(const std::string& origin, const std::string& host, std::uint16_t port);

} // namespace orva::web
