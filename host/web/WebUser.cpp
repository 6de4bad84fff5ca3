#include "WebUser.hpp"

#include "PageServer.hpp"
#include "ScreenState.hpp"
#include "dg/DialogManager.hpp"
#include "open/DesktopOpener.hpp"
#include "resources/HostTexts.hpp"
#include "resources/LineReader.hpp"
#include "screen/Screen.hpp"
#include "screen/Script.hpp"
#include "screen/TextDrawing.hpp"
#include "screen/TypedPath.hpp"
#include "screen/WindowNames.hpp"

namespace orva::web {

namespace {

using nlohmann::json;
using screen::Action;

// A message's field as a short; false when it is missing or not one.
bool ShortField(const json& message, const char* name, short& value) {
    const auto it = message.find(name);
    if (it == message.end() || !it->is_number_integer())
        return false;
    const long long v = it->get<long long>();
    if (v < -32768 || v > 32767)
        return false;
    value = static_cast<short>(v);
    return true;
}

bool TextField(const json& message, const char* name, std::string& value) {
    const auto it = message.find(name);
    if (it == message.end() || !it->is_string())
        return false;
    value = it->get<std::string>();
    return true;
}

std::string Type(const json& message) {
    std::string type;
    TextField(message, "type", type);
    return type;
}

bool BoolField(const json& message, const char* name, bool& value) {
    const auto it = message.find(name);
    if (it == message.end() || !it->is_boolean())
        return false;
    value = it->get<bool>();
    return true;
}

// What the page sends about an item of a window, or a window's close box.
bool IsWindowAction(const std::string& type) {
    return type == "click" || type == "select" || type == "close" || type == "type" || type == "check" ||
           type == "choose";
}

IO::Location LocationOf(const std::string& path) {
    return IO::Location(GS::UniString(path.c_str(), GS::CC_UTF8));
}

} // namespace

// A request of the host to the page: while it lasts, the page shows it on
// top of everything it shows (a host dialog) or lets the person act
// (a command, a modal window's action).
class WebUser::Request {
public:
    Request(WebUser& user, bool keepsSubject, json dialog = json()) : user_(user) {
        user_.recorder_.RequestBegins(keepsSubject);
        const bool isDialog = !dialog.is_null();
        if (isDialog) {
            dialog["key"] = user_.nextKey_++;
            user_.dialogs_.push_back(std::move(dialog));
        }
        user_.requestIsDialog_.push_back(isDialog);
        user_.SendState();
    }
    ~Request() {
        if (user_.requestIsDialog_.back())
            user_.dialogs_.pop_back();
        user_.requestIsDialog_.pop_back();
        user_.recorder_.RequestEnds();
        user_.SendState();
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

private:
    WebUser& user_;
};

WebUser::WebUser(PageServer& server, ScreenState& state, SessionRecorder& recorder, json hello)
    : server_(server), state_(state), recorder_(recorder), hello_(std::move(hello)) {
    source_ = Platform::RunLoop::Main().AddFdSource(server_.WakeFd(), Platform::RunLoop::kReadable,
                                                    [this](int, unsigned) { TakeInbox(); });
}

WebUser::~WebUser() {
    Platform::RunLoop::Main().RemoveFdSource(source_);
}

void WebUser::Send(const json& message) {
    server_.Send(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void WebUser::TakeInbox() {
    for (Inbound& in : server_.Take()) {
        switch (in.kind) {
        case Inbound::Kind::Connected:
            SendScene();
            break;
        case Inbound::Kind::Disconnected:
            break;
        case Inbound::Kind::Message: {
            json message = json::parse(in.text, nullptr, false);
            if (message.is_discarded() || !message.is_object() || Type(message).empty()) {
                Refuse(Format(HostText::WebNotUnderstood, {in.text.substr(0, 200)}));
                break;
            }
            messages_.push_back(std::move(message));
            break;
        }
        }
    }
}

void WebUser::SendMenus(bool always) {
    json menus = state_.Menus(screen::Screen::Get().Menus());
    std::string text = menus.dump();
    if (!always && text == menusSent_)
        return;
    menusSent_ = std::move(text);
    Send({{"type", "menus"}, {"menus", std::move(menus)}});
}

void WebUser::SendState() {
    const screen::Screen& screen = screen::Screen::Get();
    json order = json::array();
    for (const dg::Dialog* window : screen.Windows())
        order.push_back(window->Id());
    const dg::Dialog* asking = screen.Asking();
    const char* active = "busy";
    if (!requestIsDialog_.empty())
        active = requestIsDialog_.back() ? "dialog" : (asking != nullptr ? "window" : "host");
    Send({{"type", "state"},
          {"order", std::move(order)},
          {"asking", asking != nullptr ? asking->Id() : 0},
          {"active", active},
          {"dialogs", dialogs_}});
}

void WebUser::SendScene() {
    Send(hello_);
    SendMenus(true);
    for (const dg::Dialog* window : screen::Screen::Get().Windows())
        Send({{"type", "window"}, {"window", state_.Window(*window)}});
    SendState();
}

void WebUser::Refuse(const std::string& reason) {
    Send({{"type", "refused"}, {"reason", reason}});
}

json WebUser::Await() {
    recorder_.AwaitBegins();
    SendMenus(false);
    const screen::Screen& screen = screen::Screen::Get();
    // A signal ends the host as "q" does: nothing more is asked of the page,
    // whatever it sends meanwhile.
    while (messages_.empty() && !screen.Interrupted()) {
        screen.Wait(
            [this] {
                // Before each turn: the menus as they are now (a command
                // that changed a text or a check mark), and the script.
                SendMenus(false);
                server_.SetScript(recorder_.Script());
                return !messages_.empty();
            },
            60.0);
    }
    if (screen.Interrupted())
        return json();
    json message = std::move(messages_.front());
    messages_.pop_front();
    return message;
}

Action WebUser::NextAction(const screen::Screen& screen) {
    typing_ = false; // the typed text, if any, was delivered
    const Request request(*this, false);
    if (screen.Asking() == nullptr) {
        // The menus as the host offers them, in the transcript whenever they
        // changed since they were last drawn there, as a script's shows them.
        std::string menus = screen::DrawMenus(screen.Menus());
        if (menus != menusDrawn_) {
            recorder_.Show(menus);
            menusDrawn_ = std::move(menus);
        }
    }
    for (;;) {
        const json message = Await();
        if (message.is_null())
            return Action::GiveUp();
        const std::string type = Type(message);
        if (type == "quit") {
            if (const dg::Dialog* top = screen.Asking()) {
                Refuse(Format(HostText::ModalWaiting, {screen::WindowName(*top)}));
                continue;
            }
            recorder_.Finished();
            server_.SetScript(recorder_.Script());
            return Action::Quit();
        }
        if (type == "pick") {
            short menu = 0;
            short item = 0;
            if (!ShortField(message, "menu", menu) || !ShortField(message, "item", item)) {
                Refuse(Format(HostText::WebNotUnderstood, {message.dump()}));
                continue;
            }
            recorder_.Pick(menu, item);
            return Action::PickMenu(menu, item);
        }
        if (IsWindowAction(type)) {
            if (std::optional<Action> action = WindowAction(message))
                return *action;
            continue;
        }
        Refuse(Text(HostText::WebNothingAsks));
    }
}

std::optional<Action> WebUser::WindowAction(const json& message) {
    const std::string type = Type(message);
    short id = 0;
    short item = 0;
    short row = 0;
    bool checked = false;
    std::string text;
    if (!ShortField(message, "window", id) || (type != "close" && !ShortField(message, "item", item)) ||
        (type == "select" && !ShortField(message, "row", row)) ||
        (type == "check" && !BoolField(message, "checked", checked)) ||
        (type == "type" && !TextField(message, "text", text))) {
        Refuse(Format(HostText::WebNotUnderstood, {message.dump()}));
        return std::nullopt;
    }
    const dg::Dialog* window = dg::DialogManager::Get().Find(id);
    if (window == nullptr || !window->IsShown()) {
        Refuse(Text(HostText::NoSuchWindow));
        return std::nullopt;
    }
    const std::string number = std::to_string(item);
    if (type == "click") {
        recorder_.Act(*window, "click " + number);
        return Action::Click(id, item);
    }
    if (type == "select") {
        // A list's row or a pop-up's; the dialog manager tells which.
        recorder_.Act(*window, "select " + number + " " + std::to_string(row));
        return Action::SelectRow(id, item, row);
    }
    if (type == "choose") {
        // A radio button, itself.
        recorder_.Act(*window, "select " + number);
        return Action::Choose(id, item, 0);
    }
    if (type == "check") {
        recorder_.Act(*window, (checked ? "check " : "uncheck ") + number);
        return Action::Check(id, item, checked);
    }
    if (type == "type") {
        std::string step = "type " + number + " " + screen::ScriptText(text);
        // The session's script must be readable to be replayed.
        if (step.size() > kLongestTextLine) {
            Refuse(Format(HostText::WebTypedTooLong, {number, std::to_string(kLongestTextLine)}));
            return std::nullopt;
        }
        recorder_.Act(*window, step);
        typing_ = true;
        return Action::Type(id, item, std::move(text));
    }
    recorder_.Act(*window, "close");
    return Action::CloseWindow(id);
}

void WebUser::Refused(const Action&, const std::string& reason) {
    recorder_.Refused();
    Refuse(reason);
}

short WebUser::Alert(const screen::AlertView& alert) {
    // Shown while a typed text is delivered: the field's refusal, or what
    // the add-on says of the change.
    const bool typing = typing_;
    typing_ = false;
    const Request request(*this, true, state_.Alert(alert));
    recorder_.Show(screen::DrawAlert(alert));
    for (;;) {
        const json message = Await();
        if (message.is_null())
            return 0;
        short button = 0;
        if (Type(message) != "press" || !ShortField(message, "button", button)) {
            // What the page sent about its windows before it showed the
            // alert that a typed text brought (a field's Enter sends the
            // default button's click after the text): that alert stops it,
            // as a refusal stops a desktop dialog's click.
            if (!(typing && IsWindowAction(Type(message))))
                Refuse(Text(HostText::WebNothingAsks));
            continue;
        }
        if (!alert.HasButton(button)) {
            Refuse(Format(HostText::ScriptNoSuchButton, {std::to_string(button)}));
            continue;
        }
        recorder_.Press(button);
        return button;
    }
}

bool WebUser::ConfirmReplace(const screen::ReplaceView& question) {
    const Request request(*this, true, state_.Replace(question));
    recorder_.Show(screen::DrawReplaceQuestion(question));
    for (;;) {
        const json message = Await();
        if (message.is_null())
            return false;
        short button = 0;
        if (Type(message) != "press" || !ShortField(message, "button", button) ||
            (button != 1 && button != 2)) {
            Refuse(Text(HostText::WebNothingAsks));
            continue;
        }
        recorder_.Replace(button == 1);
        return button == 1;
    }
}

std::optional<std::string> WebUser::ChosenPath(const char* dialog, std::size_t filters, std::size_t& index) {
    for (;;) {
        const json message = Await();
        if (message.is_null())
            return std::nullopt;
        const std::string type = Type(message);
        if (type == "cancel") {
            recorder_.Cancel(dialog);
            return std::nullopt;
        }
        std::string path;
        short filter = 1;
        if (type != "choose" || !TextField(message, "path", path) ||
            (filters > 0 && message.contains("filter") && !ShortField(message, "filter", filter))) {
            Refuse(Text(HostText::WebNothingAsks));
            continue;
        }
        if (path.empty() || path.find('\0') != std::string::npos) {
            Refuse(Text(HostText::WebNeedName));
            continue;
        }
        if (filters > 0 && (filter < 1 || static_cast<std::size_t>(filter) > filters)) {
            Refuse(Format(HostText::ScriptNoSuchFilter, {std::to_string(filter), std::to_string(filters)}));
            continue;
        }
        index = filters > 0 ? static_cast<std::size_t>(filter - 1) : 0;
        recorder_.Choose(dialog, path, index, filters);
        return path;
    }
}

std::optional<screen::SaveChoice> WebUser::Save(const screen::SaveDialogView& dialog) {
    const Request request(*this, true, state_.Save(dialog));
    recorder_.Show(screen::DrawSaveDialog(dialog));
    std::size_t index = 0;
    const std::optional<std::string> path = ChosenPath("save", dialog.filters.size(), index);
    if (!path)
        return std::nullopt;
    return screen::SaveChoice{LocationOf(screen::PathAgainstFolder(*path, screen::PathText(dialog.folder))),
                              index};
}

std::optional<IO::Location> WebUser::ChooseFolder(const screen::FolderDialogView& dialog) {
    const Request request(*this, true, state_.Folder(dialog));
    recorder_.Show(screen::DrawFolderDialog(dialog));
    std::size_t index = 0;
    const std::optional<std::string> path = ChosenPath("folder", 0, index);
    if (!path)
        return std::nullopt;
    return LocationOf(screen::PathAgainstFolder(*path, screen::PathText(dialog.folder)));
}

bool WebUser::Open(const screen::OpenRequest& request) {
    recorder_.Opened(request);
    std::string text = screen::DrawOpenRequest(request);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    Send({{"type", "notice"}, {"text", text}});
    return StartDesktopOpener(request.target);
}

void WebUser::WindowShown(const dg::Dialog& window) {
    recorder_.Show(screen::DrawWindow(window));
    Send({{"type", "window"}, {"window", state_.Window(window)}});
    SendState();
}

void WebUser::WindowClosed(const dg::Dialog& window, short item) {
    recorder_.Show(screen::DrawWindowClosed(window, item));
    Send({{"type", "closed"}, {"id", window.Id()}});
    SendState();
}

void WebUser::Notice(const std::string& text) {
    recorder_.Show(text + "\n");
    Send({{"type", "notice"}, {"text", text}});
}

} // namespace orva::web
