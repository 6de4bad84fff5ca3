// Platform::Open*: a request is checked here, then handed to whoever sits at
// the screen, or to the desktop opener when nobody does.
#include "platform/open/Opener.hpp"

#include "open/DesktopOpener.hpp"
#include "screen/Screen.hpp"
#include "screen/User.hpp"

namespace {

using orva::screen::OpenRequest;

bool Open(OpenRequest::Kind kind, const std::string& target) {
    if (target.empty() || target.find('\0') != std::string::npos)
        return false;
    OpenRequest request{kind, target};
    if (kind == OpenRequest::Kind::Address) {
        if (target[0] == '-')
            return false;
    } else if (target[0] == '-') {
        // A relative path that the opener would take for an option.
        request.target = "./" + target;
    }
    if (orva::screen::User* user = orva::screen::Screen::Get().GetUser())
        return user->Open(request);
    return orva::StartDesktopOpener(request.target);
}

} // namespace

namespace Platform {

bool OpenDocument(const std::string& path) {
    return Open(OpenRequest::Kind::Document, path);
}

bool OpenFolder(const std::string& path) {
    return Open(OpenRequest::Kind::Folder, path);
}

bool OpenURL(const std::string& address) {
    return Open(OpenRequest::Kind::Address, address);
}

} // namespace Platform
