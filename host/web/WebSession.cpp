#include "WebSession.hpp"

#include "FontSet.hpp"
#include "PageFiles.hpp"
#include "PageServer.hpp"
#include "ScreenState.hpp"
#include "SessionRecorder.hpp"
#include "WebUser.hpp"
#include "resources/HostLanguage.hpp"
#include "resources/HostTexts.hpp"

#include <nlohmann/json.hpp>

namespace orva::web {

namespace {

using nlohmann::json;

// The page's own words, in the host's language.
json Hello(const ScreenState& state, const std::vector<typeset::FontFile>& fonts) {
    const char* suffix = LanguageSuffix(HostLanguage());
    return {
        {"type", "hello"},
        {"lang", typeset::FontSet::LanguageTag(suffix != nullptr ? suffix : "int")},
        {"style", state.Style(fonts)},
        {"texts",
         {{"sessionMenu", Text(HostText::WebSessionMenu)},
          {"saveAsScript", Text(HostText::WebSaveAsScript)},
          {"quit", Text(HostText::WebQuit)},
          {"closeBox", Text(HostText::WebCloseBox)},
          {"ended", Text(HostText::WebEnded)},
          {"disconnected", Text(HostText::WebDisconnected)},
          {"tooLarge", Format(HostText::WebMessageTooLarge, {std::to_string(PageServer::kLargestMessage)})}}},
        {"largestMessage", PageServer::kLargestMessage}};
}

} // namespace

struct WebSession::Parts {
    std::unique_ptr<typeset::FontSet> fonts;
    std::vector<typeset::FontFile> fontFiles;
    std::unique_ptr<PageServer> server;
    std::unique_ptr<ScreenState> state;
    std::unique_ptr<SessionRecorder> recorder;
    std::unique_ptr<WebUser> user;
};

WebSession::WebSession(std::ostream& transcript) : transcript_(transcript) {}

WebSession::~WebSession() {
    End();
}

bool WebSession::Start(std::uint16_t port, std::string& error) {
    auto parts = std::make_unique<Parts>();
    std::string why;
    parts->fonts = typeset::FontSet::Load(why);
    if (parts->fonts)
        parts->fontFiles = typeset::FontSet::Files(why);
    if (!parts->fonts || parts->fontFiles.empty()) {
        error = Format(HostText::WebNoFonts, {why});
        return false;
    }
    std::vector<PageServer::File> files = PageFiles(Text(HostText::WebConnecting));
    for (std::size_t i = 0; i < parts->fontFiles.size(); ++i)
        files.push_back({"/font/" + std::to_string(i), "font/ttf", std::string(), parts->fontFiles[i].path});
    PageServer::Words words;
    words.refusedHost = Text(HostText::WebRefusedHost);
    words.refusedToken = Text(HostText::WebRefusedToken);
    words.refusedOrigin = Text(HostText::WebRefusedOrigin);
    words.notFound = Text(HostText::WebNotFound);
    words.busy = json{{"type", "busy"}, {"text", Text(HostText::WebBusy)}}.dump();
    parts->server = std::make_unique<PageServer>(std::move(words), std::move(files));
    if (!parts->server->Listen(port, why)) {
        error = Format(HostText::WebListenFailed, {std::to_string(port), why});
        return false;
    }
    parts->state = std::make_unique<ScreenState>(*parts->fonts, *parts->server);
    parts->recorder = std::make_unique<SessionRecorder>(transcript_);
    parts->server->SetScript(parts->recorder->Script());
    parts->user = std::make_unique<WebUser>(*parts->server, *parts->state, *parts->recorder,
                                            Hello(*parts->state, parts->fontFiles));
    parts_ = std::move(parts);
    return true;
}

std::string WebSession::Address() const {
    return parts_ ? parts_->server->Address() : std::string();
}

screen::User& WebSession::User() {
    return *parts_->user;
}

void WebSession::End() {
    if (!parts_)
        return;
    parts_->user.reset();
    parts_->server->Stop(json{{"type", "ended"}}.dump());
    parts_.reset();
}

} // namespace orva::web
