// The project description that orva-host reads with --project: what each
// line does, and the one-line message for each mistake.
#include "ProjectDescription.hpp"
#include "ScratchFolder.hpp"
#include "resources/HostLanguage.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string PathOf(const IO::Location& location) {
    GS::UniString path;
    return location.ToPath(&path) == NoError ? path.ToUTF8() : "<none>";
}

// Every kind of line appears here. Relative paths are taken from the folder that holds
// project.txt, which is why the expected paths all start at the scratch folder, while the second
// library is given by its absolute path.
TEST(ProjectDescription, DescribesTheProjectsFileLibrariesPartsAndEngine) {
    ScratchFolder temp;
    ASSERT_TRUE(temp.IsValid());
    temp.Write("Libraries/Furniture/Chair.gsm", "");
    temp.Write("Embedded/Logo.gsm", "");
    temp.Write("Elsewhere/Lamp.gsm", "kind lamp\n");
    const std::string elsewhere = (temp.FsPath() / "Elsewhere").string();
    // House.pln is never written: the project line names a file that need not exist, unlike a
    // library, whose folder must. The comment after the quoted path must end that line without
    // counting as another argument.
    temp.Write("project.txt", "# a house\n"
                              "project \"House.pln\"\n"
                              "library \"Libraries/Furniture\"  # relative\n"
                              "embedded-library \"Embedded\"\n"
                              "library \"" +
                                  elsewhere +
                                  "\"\n"
                                  "missing-part \"Old Chair\" door\n"
                                  "rendering-engine 3\n");
    const std::string file = (temp.FsPath() / "project.txt").string();
    orva::Project project;
    std::string error;
    ASSERT_TRUE(orva::LoadProjectDescription(file, project, error)) << error;

    EXPECT_FALSE(project.file.Untitled());
    EXPECT_EQ((temp.FsPath() / "House.pln").string(), PathOf(project.file.Location()));
    std::vector<std::string> folders;
    for (const IO::Location& folder : project.libraries.Folders())
        folders.push_back(PathOf(folder));
    // Folders come in the order of their lines, the embedded library among the others. It is the
    // second one, hence the index 1 below, counted from 0.
    EXPECT_EQ((std::vector<std::string>{(temp.FsPath() / "Libraries/Furniture").string(),
                                        (temp.FsPath() / "Embedded").string(), elsewhere}),
              folders);
    EXPECT_EQ(1, project.libraries.EmbeddedIndex());
    std::vector<std::string> parts;
    for (const orva::LibraryPart& part : project.libraries.Parts().All())
        parts.push_back(part.name.ToUTF8() + " " + std::to_string(part.kind) +
                        (part.missingDefinition ? " missing" : ""));
    // The number is the part's kind: an empty file is an object (1), "kind lamp" gives 4, and the
    // missing door is 3. The missing part comes last, as its line follows the libraries.
    EXPECT_EQ((std::vector<std::string>{"Chair 1", "Logo 1", "Lamp 4", "Old Chair 3 missing"}), parts);
    RenderingEngineID engine{};
    ASSERT_EQ(NoError, project.engines.Current(&engine));
    EXPECT_EQ(3u, engine.localID);
}

TEST(ProjectDescription, AnEmptyDescriptionIsAnUntitledProject) {
    orva::Project project;
    std::string error;
    ASSERT_TRUE(orva::ParseProjectDescription("\n# nothing\n", "p.txt", "/", project, error)) << error;
    EXPECT_TRUE(project.file.Untitled());
    EXPECT_TRUE(project.libraries.Folders().empty());
}

TEST(ProjectDescription, AMistakeIsNamedWithItsLine) {
    // The messages below are compared word for word in English, so the language is fixed first and
    // does not depend on what ran before.
    orva::SetHostLanguage(1);
    ScratchFolder temp;
    ASSERT_TRUE(temp.IsValid());
    // With a file and a folder in place, "file.gsm" fails for not being a folder and "missing" for
    // not existing, while the lines that name Lib pass and leave the mistake to the line after
    // them.
    temp.Write("file.gsm", "");
    std::filesystem::create_directories(temp.FsPath() / "Lib");
    // Each message starts with the name handed to the parser and the line number, counted from 1
    // with blank lines included: the second project line after an empty one is reported as
    // p.txt:3. Engine 0 is a wrong argument, but 4 is a well-formed number that no engine has, so
    // the two get different messages.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"library \"Lib\"\nbogus 1\n", "p.txt:2: unknown line “bogus”; the lines are project, library, "
                                       "embedded-library, missing-part and rendering-engine"},
        {"\"library\" \"Lib\"\n", "p.txt:1: unknown line “library”; the lines are project, library, "
                                  "embedded-library, missing-part and rendering-engine"},
        {"library Lib\n", "p.txt:1: wrong arguments; the line is written: library \"PATH\""},
        {"library\n", "p.txt:1: wrong arguments; the line is written: library \"PATH\""},
        {"library \"\"\n", "p.txt:1: wrong arguments; the line is written: library \"PATH\""},
        {"project \"a\" \"b\"\n", "p.txt:1: wrong arguments; the line is written: project \"PATH\""},
        {"library \"missing\"\n", "p.txt:1: missing is not a folder: a library is a folder that exists"},
        {"library \"file.gsm\"\n", "p.txt:1: file.gsm is not a folder: a library is a folder that exists"},
        {"embedded-library \"missing\"\n",
         "p.txt:1: missing is not a folder: a library is a folder that exists"},
        {"library \"Lib\"\nembedded-library \"Lib\"\n", "p.txt:2: “Lib” may be given only once"},
        {"project \"a\"\n\nproject \"b\"\n", "p.txt:3: “project” may be given only once"},
        {"rendering-engine 1\nrendering-engine 2\n", "p.txt:2: “rendering-engine” may be given only once"},
        {"rendering-engine 4\n", "p.txt:1: there is no rendering engine number 4; the host has 1 to 3"},
        {"rendering-engine 0\n", "p.txt:1: wrong arguments; the line is written: rendering-engine NUMBER"},
        {"rendering-engine \"2\"\n",
         "p.txt:1: wrong arguments; the line is written: rendering-engine NUMBER"},
        {"missing-part \"Chair\"\n", "p.txt:1: wrong arguments; the line is written: missing-part \"NAME\" "
                                     "object|window|door|lamp|macro"},
        {"missing-part \"Chair\" sofa\n", "p.txt:1: wrong arguments; the line is written: missing-part "
                                          "\"NAME\" object|window|door|lamp|macro"},
        {"missing-part Chair object\n", "p.txt:1: wrong arguments; the line is written: missing-part "
                                        "\"NAME\" object|window|door|lamp|macro"},
        {"library \"Lib\"\nproject \"\xFF\"\n", "p.txt:2: expected UTF-8 text, found the byte 0xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new project for each case, so that nothing an earlier case had set before its mistake
        // can affect the next one.
        orva::Project project;
        std::string error;
        EXPECT_FALSE(orva::ParseProjectDescription(c.text, "p.txt", temp.Path(), project, error));
        EXPECT_EQ(c.error, error);
    }
    orva::Project project;
    std::string error;
    const std::string missing = (temp.FsPath() / "none.txt").string();
    // A file that cannot be read has no line to blame, so the message gives the whole path instead
    // of a name and number.
    EXPECT_FALSE(orva::LoadProjectDescription(missing, project, error));
    EXPECT_EQ("The project description " + missing + " cannot be read.", error);
}

} // namespace
