/*
 * Turns the byte arrays linked into the program into the three files the page server hands out.
 * Script and style go out as they are; the markup first gets the host's language and the waiting
 * text in place of its marks.
 */
#include "PageFiles.hpp"

#include "FontSet.hpp"
#include "HtmlText.hpp"
#include "resources/HostLanguage.hpp"

#include <cstddef>

extern const unsigned char kOrvaPageHtml[];
extern const std::size_t kOrvaPageHtmlSize;
extern const unsigned char kOrvaPageScript[];
extern const std::size_t kOrvaPageScriptSize;
extern const unsigned char kOrvaPageStyle[];
extern const std::size_t kOrvaPageStyleSize;

namespace orva::web {

namespace {

std::string Bytes(const unsigned char* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Goes on behind each inserted text, so a replacement that contains the mark is not replaced
// again. The mark must not be empty.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

std::vector<PageServer::File> PageFiles(const std::string& connecting) {
    std::string html = Bytes(kOrvaPageHtml, kOrvaPageHtmlSize);
    const char* suffix = LanguageSuffix(HostLanguage());
    ReplaceAll(html, "@LANG@", typeset::FontSet::LanguageTag(suffix != nullptr ? suffix : "int"));
    // Done after the language, so that "@LANG@" inside the message would stay as written.
    ReplaceAll(html, "@CONNECTING@", pictures::HtmlEscaped(connecting));
    return {
        {"/", "text/html; charset=utf-8", std::move(html), std::string()},
        {"/page.js", "text/javascript; charset=utf-8", Bytes(kOrvaPageScript, kOrvaPageScriptSize),
         std::string()},
        {"/page.css", "text/css; charset=utf-8", Bytes(kOrvaPageStyle, kOrvaPageStyleSize), std::string()},
    };
}

} // namespace orva::web
