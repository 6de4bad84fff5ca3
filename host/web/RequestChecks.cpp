/*
 * Takes request targets apart and compares Host and Origin headers with the loopback names, by
 * plain string comparison and without percent-decoding.
 */
#include "RequestChecks.hpp"

#include <algorithm>
#include <cctype>

namespace orva::web {

std::string TargetPath(const std::string& target) {
    // Without a '?', find returns npos and the whole target is kept.
    return target.substr(0, target.find('?'));
}

std::string QueryValue(const std::string& target, const std::string& name) {
    const std::size_t question = target.find('?');
    if (question == std::string::npos)
        return std::string();
    std::size_t begin = question + 1;
    while (begin <= target.size()) {
        std::size_t end = target.find('&', begin);
        if (end == std::string::npos)
            end = target.size();
        const std::string pair = target.substr(begin, end - begin);
        const std::size_t equals = pair.find('=');
        // The name must fill everything before the '=': in "/ws?a=1&token=x" the pair "token=x"
        // matches with equals at 5, while "mytoken=x" does not. The first match wins, and a
        // parameter without '=' is passed over.
        if (equals != std::string::npos && pair.compare(0, equals, name) == 0 && equals == name.size())
            return pair.substr(equals + 1);
        begin = end + 1;
    }
    return std::string();
}

bool IsOwnHost(const std::string& host, std::uint16_t port) {
    std::string lower = host;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string suffix = ":" + std::to_string(port);
    return lower == "127.0.0.1" + suffix || lower == "localhost" + suffix;
}

bool IsOwnOrigin(const std::string& origin, const std::string& host, std::uint16_t port) {
    if (!IsOwnHost(host, port))
        return false;
    std::string lower = origin;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string ownHost = host;
    std::transform(ownHost.begin(), ownHost.end(), ownHost.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "http://" + ownHost;
}

} // namespace orva::web
