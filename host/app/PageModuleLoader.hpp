// orva-host --web's page, loaded from its module (PageModule.hpp) when the
// host serves a page, and only then.
#pragma once

#include "PageModule.hpp"

#include <memory>
#include <ostream>
#include <string>

namespace orva {

// A page session whose transcript goes to transcript; null with a one-line
// reason in the host's language when the module cannot be loaded or is of
// another version. The module stays loaded for the rest of the process.
std::unique_ptr<web::PageSession> LoadPageSession(std::ostream& transcript, std::string& error);

} // namespace orva
