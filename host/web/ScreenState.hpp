// What the page is told, as JSON: the windows, the host's own dialogs and
// the menus, laid out as the pictures lay them out (host/pictures), so that
// a window in the page matches its picture: every text comes as the lines
// Pango broke it into, each at its place in the window, and the page only
// puts them there. This is the one place that knows how each kind of item
// is sent (ItemState); the page's one place that draws it is its table of
// item kinds (page/page.js).
#pragma once

#include "FontSet.hpp"
#include "dg/Dialog.hpp"
#include "screen/Views.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace orva::web {

class PageServer;

class ScreenState {
public:
    // Pictures (icons) are handed out by the server, which is asked for
    // their addresses.
    ScreenState(const typeset::FontSet& fonts, PageServer& server);

    // The sizes, colours and fonts the page draws with: the pictures' own.
    nlohmann::json Style(const std::vector<typeset::FontFile>& fonts) const;

    nlohmann::json Window(const dg::Dialog& window);
    nlohmann::json Menus(const std::vector<screen::MenuView>& menus) const;

    // The host's own dialogs: "alert", "replace", "save", "folder".
    nlohmann::json Alert(const screen::AlertView& alert);
    nlohmann::json Replace(const screen::ReplaceView& question);
    nlohmann::json Save(const screen::SaveDialogView& dialog);
    nlohmann::json Folder(const screen::FolderDialogView& dialog);

private:
    PangoContext* Context(int language);
    nlohmann::json ItemState(PangoContext* context, const dg::Dialog& window, const dg::DialogItem& item);
    nlohmann::json ListRows(PangoContext* context, const dg::DialogItem& item);
    std::string PictureOf(const DG::Icon& icon);

    const typeset::FontSet& fonts_;
    PageServer& server_;
    std::map<int, typeset::GObjectPtr<PangoContext>> contexts_;
};

} // namespace orva::web
