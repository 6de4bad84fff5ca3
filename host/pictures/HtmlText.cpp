/*
 * Escapes text for HTML and closes a table page, reporting whether it was written.
 */
#include "HtmlText.hpp"

#include <fstream>

namespace orva::pictures {

std::string HtmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Works byte by byte on the input, so an ampersand it adds is not escaped again and multi-byte
    // UTF-8 passes unchanged.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool EndTablePage(std::ofstream& out, const std::string& path, std::string& error) {
    out << "</tbody>\n</table>\n</body>\n</html>\n";
    // Closing flushes the buffer, so the test below also catches late write errors.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace orva::pictures
