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

// Every drawing is whole lines, each ending in "\n".
std::string DrawWindow(const dg::Dialog& window);
std::string DrawAlert(const AlertView& alert);
std::string DrawSaveDialog(const SaveDialogView& dialog);
std::string DrawFolderDialog(const FolderDialogView& dialog);
std::string DrawMenus(const std::vector<MenuView>& menus);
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
// A location's path text ("" for the empty location).
std::string PathText(const IO::Location& location);

} // namespace orva::screen
