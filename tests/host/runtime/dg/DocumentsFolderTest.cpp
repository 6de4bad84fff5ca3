// Where the save and folder dialogs open when the add-on names no folder:
// the documents folder the desktop names, as other desktop programs find it.
#include "dg/DocumentsFolder.hpp"

#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string PathOf(const IO::Location& location) {
    GS::UniString path;
    return location.ToPath(&path) == NoError ? path.ToUTF8() : "<empty>";
}

TEST(DocumentsEntry, ReadsTheTwoFormsTheFileHas) {
    struct Case {
        const char* name;
        const char* file;
        const char* found;
    } cases[] = {
        {"under the home folder",
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/home/ada/Dokumente"},
        {"an absolute path", "XDG_DOCUMENTS_DIR=\"/srv/papers\"", "/srv/papers"},
        {"escapes and blanks", "  XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Files\\\"\"  \n",
         "/home/ada/My \"Files\""},
        {"the home folder itself", "XDG_DOCUMENTS_DIR=\"$HOME\"", "/home/ada"},
        {"the last line counts", "XDG_DOCUMENTS_DIR=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"\n", "/b"},
        {"a comment", "# XDG_DOCUMENTS_DIR=\"/a\"\n", ""},
        {"another folder only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"a relative path, which the format has not", "XDG_DOCUMENTS_DIR=\"Documents\"", ""},
        {"no quotes", "XDG_DOCUMENTS_DIR=$HOME/Documents", ""},
        {"an unclosed quote", "XDG_DOCUMENTS_DIR=\"$HOME/Documents", ""},
        {"the empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found, orva::dg::DocumentsEntry(c.file, "/home/ada"));
    }
}

TEST(DocumentsFolder, IsTheDesktopsThenDocumentsThenTheHomeFolder) {
    ScratchFolder home;
    ScratchFolder config;
    ::setenv("HOME", home.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // Nothing named, no Documents: the home folder.
    EXPECT_EQ(home.Path(), PathOf(orva::dg::DocumentsFolder()));
    ASSERT_TRUE(home.MakeFolder("Documents"));
    EXPECT_EQ(home / "Documents", PathOf(orva::dg::DocumentsFolder()));
    // The desktop's name for it wins once that folder is there.
    ASSERT_TRUE(config.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n"));
    EXPECT_EQ(home / "Documents", PathOf(orva::dg::DocumentsFolder()));
    ASSERT_TRUE(home.MakeFolder("Documenti"));
    EXPECT_EQ(home / "Documenti", PathOf(orva::dg::DocumentsFolder()));
    // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(home / "Documents", PathOf(orva::dg::DocumentsFolder()));
    ASSERT_TRUE(home.MakeFolder(".config"));
    ASSERT_TRUE(home.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documenti/\"\n"));
    EXPECT_EQ(home / "Documenti", PathOf(orva::dg::DocumentsFolder()));
}

} // namespace
