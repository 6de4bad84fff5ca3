// Windows, alerts, the save and folder dialogs and menus drawn as text, in
// the host's language: the terminal user's screen and the transcripts.
#pragma once

#include "DG.hpp"
#include "screen/Views.hpp"

#include <string>
#include <vector>

namespace orva::dg {
class Dialog;
}

namespace orva::screen {

// Every drawing is whole lines, each ending in "\n". With columns > 0 (a
// terminal's width) no line is wider than that: long texts wrap at word
// boundaries (and between East Asian wide characters), a word longer than a
// line is broken, every line inside a frame begins with the frame, and
// nothing is left out but blanks at a break. With 0 each line of a text stays one line.
//
// A window is drawn as a person sees it (its title; its texts, pictures,
// buttons and lists, those that take input with their numbers) or with its
// details too (the window's kind and size, each item's number and kind, the
// items hidden and those without text), as transcripts keep it.
enum class WindowDetail { Person, Full };
std::string DrawWindow(const dg::Dialog& window, std::size_t columns = 0,
                       WindowDetail detail = WindowDetail::Full);
std::string DrawAlert(const AlertView& alert, std::size_t columns = 0);
// The save dialog's question whether to replace a file, drawn as an alert
// with its two buttons: 1 replaces, 2 goes back to the save dialog.
AlertView ReplaceAlert(const ReplaceView& question);
std::string DrawReplaceQuestion(const ReplaceView& question, std::size_t columns = 0);
std::string DrawSaveDialog(const SaveDialogView& dialog, std::size_t columns = 0);
std::string DrawFolderDialog(const FolderDialogView& dialog, std::size_t columns = 0);
std::string DrawMenus(const std::vector<MenuView>& menus, std::size_t columns = 0);
// "Window … closed with item N.", or without the item when none closed it.
std::string DrawWindowClosed(const dg::Dialog& window, short item);
// "open document “PATH”": a request to open something.
std::string DrawOpenRequest(const OpenRequest& request);
// "document “PATH”", "folder “PATH”", "address “URL”", with line breaks, tabs
// and other control bytes of the target written as escapes.
std::string DescribeOpenRequest(const OpenRequest& request);

// The icon's description from its module's icon resources, or its number.
std::string DescribeIcon(const DG::Icon& icon);
// The columns a UTF-8 text takes on a terminal (East Asian wide characters
// two, combining marks none).
std::size_t DisplayColumns(const std::string& utf8);
// One line of text (no "\n") broken into lines of at most `columns` columns:
// at blanks, which the break swallows; between East Asian wide characters,
// though not before their closing punctuation; inside a word only when the
// word alone is longer than a line. At least one line, even for "".
std::vector<std::string> WrapLine(const std::string& utf8, std::size_t columns);
// Every line of a text wrapped so (its line ends kept); 0 leaves it as it is.
std::string WrapText(const std::string& utf8, std::size_t columns);
// A location's path text ("" for the empty location).
std::string PathText(const IO::Location& location);

} // namespace orva::screen
