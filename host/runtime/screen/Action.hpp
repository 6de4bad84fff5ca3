// What a user does at the screen.
#pragma once

#include <string>

namespace orva::screen {

struct Action {
    enum class Kind {
        Click,       // window, item
        SelectRow,   // window, item (a list, a pop-up, a radio button), row: see Choose
        CloseWindow, // window: the close box of a modeless window
        PickMenu,    // menu, item
        Quit,        // the host may end (only when no modal window waits)
        GiveUp,      // the user cannot go on: input ended, or a script failed
        Type,        // window, item (a text or number field), text: typed over its content
        Check,       // window, item (a check box), row: 1 checks it, 0 clears it
        // window, item and one of: row, a row of a list or pop-up, or the
        // row-th radio button of the item's group; text, the row or button
        // whose text begins so; neither, the radio button itself.
        Choose,
    };
    Kind kind = Kind::GiveUp;
    short window = 0; // dialog identifier
    short item = 0;
    short row = 0;
    short menu = 0;
    std::string text; // UTF-8

    static Action Click(short window, short item) { return {Kind::Click, window, item, 0, 0, {}}; }
    static Action SelectRow(short window, short item, short row) {
        return {Kind::SelectRow, window, item, row, 0, {}};
    }
    static Action CloseWindow(short window) { return {Kind::CloseWindow, window, 0, 0, 0, {}}; }
    static Action PickMenu(short menu, short item) { return {Kind::PickMenu, 0, item, 0, menu, {}}; }
    static Action Quit() { return {Kind::Quit, 0, 0, 0, 0, {}}; }
    static Action GiveUp() { return {Kind::GiveUp, 0, 0, 0, 0, {}}; }
    static Action Type(short window, short item, std::string text) {
        return {Kind::Type, window, item, 0, 0, std::move(text)};
    }
    static Action Check(short window, short item, bool checked) {
        return {Kind::Check, window, item, static_cast<short>(checked ? 1 : 0), 0, {}};
    }
    static Action Choose(short window, short item, short row) {
        return {Kind::Choose, window, item, row, 0, {}};
    }
    static Action ChooseNamed(short window, short item, std::string text) {
        return {Kind::Choose, window, item, 0, 0, std::move(text)};
    }

    bool operator==(const Action& other) const {
        return kind == other.kind && window == other.window && item == other.item && row == other.row &&
               menu == other.menu && text == other.text;
    }
};

} // namespace orva::screen
