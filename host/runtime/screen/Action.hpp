// What a user does at the screen.
#pragma once

namespace orva::screen {

struct Action {
    enum class Kind {
        Click,       // window, item
        SelectRow,   // window, item (a list), row
        CloseWindow, // window: the close box of a modeless window
        PickMenu,    // menu, item
        Quit,        // the host may end (only when no modal window waits)
        GiveUp,      // the user cannot go on: input ended, or a script failed
    };
    Kind kind = Kind::GiveUp;
    short window = 0; // dialog identifier
    short item = 0;
    short row = 0;
    short menu = 0;

    static Action Click(short window, short item) { return {Kind::Click, window, item, 0, 0}; }
    static Action SelectRow(short window, short item, short row) {
        return {Kind::SelectRow, window, item, row, 0};
    }
    static Action CloseWindow(short window) { return {Kind::CloseWindow, window, 0, 0, 0}; }
    static Action PickMenu(short menu, short item) { return {Kind::PickMenu, 0, item, 0, menu}; }
    static Action Quit() { return {Kind::Quit, 0, 0, 0, 0}; }
    static Action GiveUp() { return {Kind::GiveUp, 0, 0, 0, 0}; }
};

} // namespace orva::screen
