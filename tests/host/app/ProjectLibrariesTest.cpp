// The host's project: libraries of real folders, the parts found in them,
// the add-on API's project operations, and the rendering engines.
#include "ProjectCalls.hpp"
#include "ScratchFolder.hpp"
#include "modeler/RenderingEngineList.hpp"
#include "resources/HostLanguage.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds real folders of part files, adds them to a project as libraries, and checks the resulting
// list of parts and the project calls that search it, list libraries and choose a rendering
// engine. Each test has its own folder and project, but the host language and the list of engines
// are shared by the whole process, so a test that changes them puts them back. Part numbers count
// from 1, in the order in which the parts became known. A successful search or get hands over a
// new location, which the test must delete.
class HostProject : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a folder that was
    // not made.
    void SetUp() override { ASSERT_TRUE(temp.IsValid()); }
    // Nothing here checks that the path exists, so tests also use it to name folders that are
    // missing.
    IO::Location Loc(const std::string& relative) const {
        return IO::Location(GS::UniString((temp.FsPath() / relative).string().c_str(), GS::CC_UTF8));
    }
    std::string Path(const std::string& relative) const { return (temp.FsPath() / relative).string(); }
    static std::string PathOf(const IO::Location& location) {
        GS::UniString path;
        return location.ToPath(&path) == NoError ? path.ToUTF8() : "<none>";
    }
    // "name kind file" for every part, the file relative to the temporary folder.
    std::vector<std::string> Parts() const {
        std::vector<std::string> parts;
        const std::string root = temp.Path() + "/";
        for (const orva::LibraryPart& part : project.libraries.Parts().All()) {
            std::string file = PathOf(part.file);
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the path begins with the root. The root ends in a slash, so what remains is
            // relative, such as "Lib/a.GsM".
            if (file.rfind(root, 0) == 0)
                file = file.substr(root.size());
            parts.push_back(part.name.ToUTF8() + " " + std::to_string(part.kind) + " " +
                            (part.missingDefinition ? "missing" : file));
        }
        return parts;
    }
    // The record starts zeroed and only the characters of the name are copied, so the zero after
    // them ends it. The name must therefore be shorter than the field; the copy does not check its
    // length.
    API_LibPart Record(const char* name, API_LibTypeID type) const {
        API_LibPart libPart{};
        libPart.typeID = type;
        const GS::UniString text(name, GS::CC_UTF8);
        std::copy(text.ToUStr(), text.ToUStr() + text.GetLength(), libPart.documentName);
        return libPart;
    }

    // Declared before the project, so it is destroyed after it and the folder outlives the project
    // that refers to it.
    ScratchFolder temp;
    orva::Project project;
};

// The extension counts in any case, and only the last one is cut off, so d.e.gsm is named "d.e". A
// file called just ".gsm" has no base name and is no part.
TEST_F(HostProject, APartIsAFileWithThePartExtensionNamedByItsBaseName) {
    temp.Write("Lib/b.gsm", "kind window\nrest of the part");
    temp.Write("Lib/a.GsM", "");
    temp.Write("Lib/notes.txt", "");
    temp.Write("Lib/c.gsm.bak", "");
    temp.Write("Lib/.gsm", "");
    // Extra spaces and a carriage return do not spoil the kind line, and the one in l.gsm below
    // needs no line end.
    temp.Write("Lib/Sub/d.e.gsm", "kind   macro  \r\n");
    temp.Write("Lib/Sub/f.gsm", "kind sofa\n");         // no such kind: an object
    temp.Write("Lib/Sub/g.gsm", "kind door extra\n");   // not the kind line
    temp.Write("Lib/Sub/h.gsm", "\x01\x02kind lamp\n"); // binary: an object
    temp.Write("Lib/Z/l.gsm", "kind lamp");
    // A folder whose name ends in the part extension must not be taken for a part.
    std::filesystem::create_directories(temp.FsPath() / "Lib/Folder.gsm");
    ASSERT_EQ(NoError, project.libraries.Add(Loc("Lib")));
    // Names in byte order: upper case before lower case.
    const std::vector<std::string> expected = {
        "d.e 5 Lib/Sub/d.e.gsm", "f 1 Lib/Sub/f.gsm", "g 1 Lib/Sub/g.gsm", "h 1 Lib/Sub/h.gsm",
        "l 4 Lib/Z/l.gsm",       "a 1 Lib/a.GsM",     "b 2 Lib/b.gsm"};
    EXPECT_EQ(expected, Parts());
}

TEST_F(HostProject, PartsKeepTheirNumbersAndAreKnownOnce) {
    temp.Write("A/one.gsm", "");
    temp.Write("A/Inner/two.gsm", "");
    temp.Write("B/one.gsm", "");
    // The inner folder goes in before the one around it, so when A is added its two.gsm is already
    // known. Only A/one.gsm is new then, and it gets number 3 without moving the other two.
    ASSERT_EQ(NoError, project.libraries.Add(Loc("A/Inner")));
    ASSERT_EQ(NoError, project.libraries.Add(Loc("B")));
    // The path with a slash at its end names the same folder as the one without. Adding it again
    // succeeds but changes nothing, so three folders are listed after four calls.
    ASSERT_EQ(NoError, project.libraries.Add(Loc("A/")));
    ASSERT_EQ(NoError, project.libraries.Add(Loc("A"))); // the same library
    const std::vector<std::string> parts = {"two 1 A/Inner/two.gsm", "one 1 B/one.gsm", "one 1 A/one.gsm"};
    EXPECT_EQ(parts, Parts());
    const std::vector<IO::Location> folders = {Loc("A/Inner"), Loc("B"), Loc("A")};
    EXPECT_EQ(folders, project.libraries.Folders());
    // The first of two parts of one name is the one found.
    EXPECT_EQ(2, project.libraries.Parts().Find(GS::UniString("one"), APILib_ObjectID, false));
}

TEST_F(HostProject, OnlyExistingFoldersBecomeLibraries) {
    temp.Write("file.gsm", "");
    // A path that does not exist, a file and an empty location are refused alike, and none of them
    // leaves an entry behind.
    for (const IO::Location& bad : {Loc("missing"), Loc("file.gsm"), IO::Location()})
        EXPECT_EQ(APIERR_BADPARS, project.libraries.Add(bad));
    EXPECT_TRUE(project.libraries.Folders().empty());

    std::filesystem::create_directories(temp.FsPath() / "E");
    std::filesystem::create_directories(temp.FsPath() / "F");
    ASSERT_EQ(NoError, project.libraries.Add(Loc("F")));
    // F is already an ordinary library and cannot become the embedded one too. Unlike Add, which
    // accepts a folder it knows, AddEmbedded refuses a repeat.
    EXPECT_EQ(APIERR_REFUSEDCMD, project.libraries.AddEmbedded(Loc("F")));
    ASSERT_EQ(NoError, project.libraries.AddEmbedded(Loc("E")));
    EXPECT_EQ(APIERR_REFUSEDCMD, project.libraries.AddEmbedded(Loc("E")));
    EXPECT_EQ(1, project.libraries.EmbeddedIndex());
}

TEST_F(HostProject, ASearchFillsTheRecordAndHandsOverANewLocation) {
    temp.Write("Lib/Chair.gsm", "");
    temp.Write("Lib/Macro.gsm", "kind macro\n");
    ASSERT_EQ(NoError, project.libraries.Add(Loc("Lib")));
    // The missing part has the same name and kind as the real Chair, so the search below has two
    // candidates to choose from.
    const Int32 ghost = project.libraries.Parts().AddMissing(GS::UniString("Chair"), APILib_ObjectID);

    API_LibPart chair = Record("Chair", APILib_ObjectID);
    ASSERT_EQ(NoError, orva::ProjectLibPartSearch(project, &chair, false, false));
    EXPECT_EQ(1, chair.index); // the part with a definition, not the missing one
    EXPECT_FALSE(chair.missingDefinition);
    ASSERT_NE(nullptr, chair.location);
    EXPECT_EQ(Path("Lib/Chair.gsm"), PathOf(*chair.location));
    // The search allocated this location for the caller, who owns it from here on.
    delete chair.location;

    API_LibPart byIndex{};
    // The number alone identifies the part; the rest of the record is filled by the call.
    byIndex.index = ghost;
    ASSERT_EQ(NoError, orva::ProjectLibPartGet(project, &byIndex));
    EXPECT_TRUE(byIndex.missingDefinition);
    EXPECT_EQ("Chair", GS::UniString(byIndex.documentName).ToUTF8());
    // A missing part has no file, yet the caller still gets a location object, an empty one, and
    // has to delete it like any other.
    ASSERT_NE(nullptr, byIndex.location);
    EXPECT_TRUE(byIndex.location->IsEmpty());
    delete byIndex.location;

    // Name and kind must both match, and the name is compared with its case. A macro cannot be
    // placed, so asking for a placeable one finds nothing, and permission to create does not help.
    // An empty name, no kind or an unknown kind is a bad parameter rather than a part not found.
    struct Case {
        const char* name;
        API_LibTypeID type;
        bool create;
        bool placeable;
        GSErrCode result;
    } cases[] = {
        {"Macro", APILib_MacroID, false, false, NoError},
        {"Macro", APILib_MacroID, false, true, APIERR_NOTFOUND},
        {"Macro", APILib_MacroID, true, true, APIERR_NOTFOUND},
        {"Macro", APILib_ObjectID, false, false, APIERR_NOTFOUND},
        {"chair", APILib_ObjectID, false, false, APIERR_NOTFOUND},
        {"", APILib_ObjectID, false, false, APIERR_BADPARS},
        {"Chair", APILib_NoKind, false, false, APIERR_BADPARS},
        {"Chair", static_cast<API_LibTypeID>(77), false, false, APIERR_BADPARS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
        API_LibPart libPart = Record(c.name, c.type);
        EXPECT_EQ(c.result, orva::ProjectLibPartSearch(project, &libPart, c.create, c.placeable));
        // A location is handed over only on success. Otherwise the pointer stays null, and
        // deleting it does nothing.
        EXPECT_EQ(c.result == NoError, libPart.location != nullptr);
        delete libPart.location;
    }
    // Chair, Macro and the missing Chair: the failed search that was allowed to create has added
    // no part.
    EXPECT_EQ(3u, project.libraries.Parts().All().size());

    // A name that fills the field to its end, without a terminator.
    API_LibPart unterminated = Record("", APILib_ObjectID);
    // Every character of the field is taken, so nothing marks the end of the name. The call has to
    // refuse it even though it may create parts.
    std::fill(unterminated.documentName, unterminated.documentName + API_LibPartNameLen, GS::UniChar('x'));
    EXPECT_EQ(APIERR_BADPARS, orva::ProjectLibPartSearch(project, &unterminated, true, false));
    EXPECT_EQ(APIERR_BADPARS, orva::ProjectLibPartSearch(project, nullptr, false, false));
    EXPECT_EQ(APIERR_BADPARS, orva::ProjectLibPartGet(project, nullptr));
    // The parts are numbered 1 to 3, so these are the numbers just outside that range and a
    // negative one.
    for (Int32 index : {0, -1, 4}) {
        API_LibPart libPart{};
        libPart.index = index;
        EXPECT_EQ(APIERR_BADID, orva::ProjectLibPartGet(project, &libPart));
        EXPECT_EQ(nullptr, libPart.location);
    }
}

TEST_F(HostProject, ASearchMayMakeAMissingPart) {
    API_LibPart sofa = Record("Sofa", APILib_ObjectID);
    // The project has no libraries, so nothing can match, and the third argument lets the search
    // add a missing part, which gets number 1.
    ASSERT_EQ(NoError, orva::ProjectLibPartSearch(project, &sofa, true, false));
    EXPECT_TRUE(sofa.missingDefinition);
    EXPECT_EQ(1, sofa.index);
    // Deleted before the record is replaced below, since the new record would overwrite the only
    // pointer to it.
    delete sofa.location;
    // Known from then on, without being made again.
    sofa = Record("Sofa", APILib_ObjectID);
    ASSERT_EQ(NoError, orva::ProjectLibPartSearch(project, &sofa, true, false));
    // The same number as before shows that the second search found the part made by the first,
    // though it too was allowed to create one.
    EXPECT_EQ(1, sofa.index);
    delete sofa.location;
    EXPECT_EQ(std::vector<std::string>{"Sofa 1 missing"}, Parts());
}

TEST_F(HostProject, EnvironmentListsAndAddsLibrariesAndTellsTheProject) {
    for (const char* folder : {"A", "B", "C"})
        std::filesystem::create_directories(temp.FsPath() / folder);
    ASSERT_EQ(NoError, project.libraries.Add(Loc("A")));
    ASSERT_EQ(NoError, project.libraries.AddEmbedded(Loc("B")));

    IO::Location c = Loc("C");
    EXPECT_EQ(NoError, orva::ProjectEnvironment(project, APIEnv_AddLibrariesID, &c, nullptr, nullptr));
    // The list and the index start with values that cannot be right, so the test notices a call
    // that appends to the list or leaves the index alone.
    API_LibraryList list = {API_LibraryInfo{Loc("left over")}};
    Int32 embedded = 9;
    ASSERT_EQ(NoError, orva::ProjectEnvironment(project, APIEnv_GetLibrariesID, &list, &embedded, nullptr));
    std::vector<std::string> paths;
    for (const API_LibraryInfo& info : list)
        paths.push_back(PathOf(info.location));
    EXPECT_EQ((std::vector<std::string>{Path("A"), Path("B"), Path("C")}), paths);
    EXPECT_EQ(1, embedded);
    // The index of the embedded library is optional, so a caller may pass null for it.
    EXPECT_EQ(NoError, orva::ProjectEnvironment(project, APIEnv_GetLibrariesID, &list, nullptr, nullptr));

    API_ProjectInfo info{};
    ASSERT_EQ(NoError, orva::ProjectEnvironment(project, APIEnv_ProjectID, &info, nullptr, nullptr));
    EXPECT_TRUE(info.untitled);
    EXPECT_TRUE(info.location.IsEmpty());
    // Naming the file is enough to make the project titled; House.pln does not exist on disk.
    project.file.Set(Loc("House.pln"));
    ASSERT_EQ(NoError, orva::ProjectEnvironment(project, APIEnv_ProjectID, &info, nullptr, nullptr));
    EXPECT_FALSE(info.untitled);
    EXPECT_EQ(Path("House.pln"), PathOf(info.location));

    // Each of these operations reads or fills its first argument, so null there is refused,
    // whatever the code.
    for (API_EnvironmentID code : {APIEnv_GetLibrariesID, APIEnv_AddLibrariesID, APIEnv_ProjectID,
                                   APIEnv_GetRenderingEngineID, APIEnv_ChangeRenderingEngineID})
        EXPECT_EQ(APIERR_BADPARS, orva::ProjectEnvironment(project, code, nullptr, nullptr, nullptr));
    // The pointer is valid here, which leaves the unknown code as the only reason to refuse.
    EXPECT_EQ(APIERR_NOTSUPPORTED,
              orva::ProjectEnvironment(project, API_FourCharCode("XXXX"), &info, nullptr, nullptr));
}

TEST_F(HostProject, TheHostsOwnEnginesAreNamedInItsLanguage) {
    using orva::modeler::kHostDeveloperID;
    // Engines are numbered from 1, so 0 and 4 below lie just outside the three the host has.
    ASSERT_EQ(3, EXPGetRendCount());
    RenderingEngineID id{};
    ASSERT_EQ(NoError, EXPGetRendMDID(2, &id));
    EXPECT_EQ(kHostDeveloperID, id.developerID);
    EXPECT_EQ(2u, id.localID);
    GS::UniString name;
    // The identifier stays the same while the name is looked up anew in the current language: 1 is
    // English, 0 Italian and 3 German.
    for (const auto& [language, expected] : std::vector<std::pair<int, std::string>>{
             {1, "Sketch Engine"}, {0, "Motore schizzo"}, {3, "Skizzen-Engine"}}) {
        orva::SetHostLanguage(language);
        ASSERT_EQ(NoError, EXPGetRendMenuStr(id, &name));
        EXPECT_EQ(expected, name.ToUTF8());
    }
    // The language belongs to the process, not to the fixture, so it goes back to English for the
    // tests that follow.
    orva::SetHostLanguage(1);
    for (int number : {0, 4})
        EXPECT_EQ(EXPErr_NoSuchEngine, EXPGetRendMDID(number, &id));
    EXPECT_EQ(EXPErr_BadParameter, EXPGetRendMDID(1, nullptr));
    // The developer is the right one, but no engine of the host has the local number 9.
    EXPECT_EQ(EXPErr_NoSuchEngine, EXPGetRendMenuStr(RenderingEngineID{kHostDeveloperID, 9}, &name));
    EXPECT_EQ(EXPErr_BadParameter, EXPGetRendMenuStr(id, nullptr));
}

TEST_F(HostProject, TheCurrentEngineIsOneTheModellerOffers) {
    // This is the one list that all projects and the EXP functions share, so the changes below
    // outlast the test unless they are undone.
    auto& list = orva::modeler::RenderingEngineList::Get();
    RenderingEngineID current{};
    ASSERT_EQ(NoError,
              orva::ProjectEnvironment(project, APIEnv_GetRenderingEngineID, &current, nullptr, nullptr));
    EXPECT_EQ(1u, current.localID); // the first engine until another is chosen

    RenderingEngineID photoreal{orva::modeler::kHostDeveloperID, 3};
    EXPECT_EQ(NoError, orva::ProjectEnvironment(project, APIEnv_ChangeRenderingEngineID, &photoreal, nullptr,
                                                nullptr));
    // The local number 3 exists, but under another developer: both halves of an identifier have to
    // match.
    RenderingEngineID unknown{orva::modeler::kHostDeveloperID + 1, 3};
    EXPECT_EQ(APIERR_BADID,
              orva::ProjectEnvironment(project, APIEnv_ChangeRenderingEngineID, &unknown, nullptr, nullptr));
    ASSERT_EQ(NoError, project.engines.Current(&current));
    EXPECT_EQ(3u, current.localID);

    // An engine the modeller stops offering is no longer current; with no
    // engines at all there is no current one.
    list.Set({{{5, 5}, "Other"}, {{5, 5}, "Same identifier"}});
    ASSERT_EQ(NoError, project.engines.Current(&current));
    EXPECT_EQ(5u, current.developerID);
    EXPECT_EQ(1, EXPGetRendCount());
    list.Set({});
    EXPECT_EQ(APIERR_GENERAL, project.engines.Current(&current));
    // Brings back the host's own three engines, for the checks below as well as for later tests.
    // Number 4 is then one past the last, and 2 can be chosen.
    list.Reset();
    EXPECT_EQ(APIERR_BADID, project.engines.ChangeToNumber(4));
    EXPECT_EQ(NoError, project.engines.ChangeToNumber(2));
    ASSERT_EQ(NoError, project.engines.Current(&current));
    EXPECT_EQ(2u, current.localID);
}

} // namespace
