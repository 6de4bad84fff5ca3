// orva-host --web's page as a module of the host's own (liborva_web.so, in
// the host's folder of the libraries), loaded only when --web asks for it:
// the page lays its windows out with the pictures' text engine (Pango,
// Cairo, fontconfig and the forty libraries under them), which a host that
// serves no page (--list, a script, the terminal, every child of the
// validator) never maps.
//
// The module gives one entry: the version it was built with and a maker of
// the session. Both sides are built from one tree, and the host refuses a
// module of another version.
#pragma once

#include "screen/User.hpp"

#include <cstdint>
#include <ostream>
#include <string>

namespace orva::web {

// What the host's main starts and ends for --web (WebSession.hpp).
class PageSession {
public:
    virtual ~PageSession() = default;
    // Listens on 127.0.0.1:port (0: a free port); false with a one-line
    // reason in the host's language.
    virtual bool Start(std::uint16_t port, std::string& error) = 0;
    // http://127.0.0.1:PORT/?token=TOKEN
    virtual std::string Address() const = 0;
    virtual screen::User& User() = 0;
    // The page is told that the host has ended, and let go.
    virtual void End() = 0;
};

struct PageModuleEntry {
    const char* version; // the host's version the module was built with
    // A session whose transcript goes to transcript, as a script's does.
    PageSession* (*create)(std::ostream& transcript);
};

using PageModuleEntryProc = const PageModuleEntry* (*)();
constexpr const char kPageModuleEntrySymbol[] = "orva_web_page_module";

} // namespace orva::web
