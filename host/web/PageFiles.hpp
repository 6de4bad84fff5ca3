// The page's own files, carried inside the program: index.html, page.js and
// page.css (host/web/page/).
#pragma once

#include "PageServer.hpp"

#include <string>
#include <vector>

namespace orva::web {

// The page in the host's language: connecting is shown until the host has
// told the page what to show, set into the markup as text (the pictures'
// HtmlEscaped).
std::vector<PageServer::File> PageFiles(const std::string& connecting);

} // namespace orva::web
