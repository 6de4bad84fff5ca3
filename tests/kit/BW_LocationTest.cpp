// Locations: path text rules, conversion to the host's location, folder
// test, POSIX path and enumeration, on a real temporary folder.
#include "BW_Location.hpp"
#include "BW_File.hpp"
#include "ChildProcess.hpp"
#include "KitPaths.hpp"
#include "ScratchFolder.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Gives the paths in the order they were found, so the comparisons below check the order too.
std::vector<std::string> Texts(const BW_List<BW_Location>& list) {
    std::vector<std::string> out;
    for (long i = 0; i < list.count; ++i)
        out.push_back(Utf8(list[i]));
    return out;
}

// Exactly one slash goes, not all of them: "/a/b//" is kept as "/a/b/". A lone "/" becomes the
// empty text, which is not the null string; null comes only from null.
TEST(BW_Location, SetCutsOneFinalSlash) {
    struct Case {
        const char* path; // nullptr: the null string
        const char* stored;
    } cases[] = {
        {"/a/b/", "/a/b"}, {"/a/b//", "/a/b/"}, {"/", ""},          {"/a/b", "/a/b"},
        {"", ""},          {"b", "b"},          {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path == nullptr ? "<null>" : c.path);
        BW_Location loc;
        loc.Set(BW_String(c.path));
        EXPECT_TRUE(IsString(loc, c.stored));
        // Setting a location from itself follows the same rule.
        BW_Location self;
        // Assigns through the base class to get the text in without the cut. Otherwise the slash
        // would be gone before Set is called with its own object as the source.
        static_cast<BW_String&>(self) = BW_String(c.path);
        self.Set(self);
        EXPECT_TRUE(IsString(self, c.stored));
        // And so does the host's path text.
        if (c.path != nullptr && *c.path != '\0') {
            // Starts from another path, so that a Set without effect would be noticed. Null and
            // empty paths are left out here, because a host location without a path has its own
            // rule in the next test.
            BW_Location fromHost(LocationOf("/old"));
            fromHost.Set(IO::Location(GS::UniString(c.path)));
            EXPECT_TRUE(IsString(fromHost, c.stored));
        }
    }
}

// The old path must not survive, and the result is the null string and not an empty one. Converted
// back, it gives an empty host location again, so the state holds in both directions.
TEST(BW_Location, HostLocationWithoutPathGivesTheNullLocation) {
    BW_Location loc(LocationOf("/old"));
    loc.Set(IO::Location());
    EXPECT_TRUE(IsString(loc, nullptr));
    const IO::Location host = loc;
    EXPECT_TRUE(host.IsEmpty());
}

// Without a slash the whole text is replaced: "b" becomes "x.txt". After a final slash the name is
// simply added, so "/a/" gives "/a/x". An empty location takes the name, but a null one stays
// null.
TEST(BW_Location, SetLastNameReplacesTheTextAfterTheLastSlash) {
    struct Case {
        const char* path;
        const char* name;
        const char* result;
    } cases[] = {
        {"/a/b", "x.txt", "/a/x.txt"}, {"b", "x.txt", "x.txt"}, {"/a/", "x", "/a/x"},
        {"/b", "\xE9", "/\xE9"},       {"", "x", "x"},          {nullptr, "x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path == nullptr ? "<null>" : c.path);
        BW_Location loc;
        // Set would cut the final slash of "/a/", and the case would then test "/a" instead.
        static_cast<BW_String&>(loc) = BW_String(c.path);
        loc.SetLastName(c.name);
        EXPECT_TRUE(IsString(loc, c.result));
    }
}

TEST(BW_Location, ConvertsToTheHostLocationUnitForUnit) {
    // The last two units before the line feed form a surrogate pair, one character in two units.
    // It must arrive as these two units, neither joined nor replaced.
    const std::vector<BW_Char> units = {'/', 'a', ' ', 0xE9, 0x20AC, 0xD83D, 0xDE00, '\n', 'z'};
    BW_Location loc;
    loc.Set(Units(units));
    const IO::Location host = loc;
    GS::UniString path;
    ASSERT_EQ(NoError, host.ToPath(&path));
    EXPECT_EQ(units, std::vector<BW_Char>(path.ToUStr(), path.ToUStr() + path.GetLength()));
    BW_Location back;
    back.Set(host);
    // A result of 0 means equal, so the way to the host's location and back loses nothing.
    EXPECT_EQ(0, BW_String::Compare(loc, 0, back, 0, 0)) << Describe(back);
}

// Each test gets a scratch folder of its own. If it cannot be made, the assertion in SetUp keeps
// the test body from running on an invalid path.
class BW_LocationOnDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.IsValid()); }
    BW_Location At(const std::string& relative) const { return LocationOf(scratch / relative); }

    ScratchFolder scratch;
};

TEST_F(BW_LocationOnDisk, IsFolderOnlyForExistingFolders) {
    ASSERT_TRUE(scratch.MakeFolder("dir"));
    ASSERT_TRUE(scratch.Write("file", "x"));
    // The link's target is relative and is resolved from the folder the link lies in, so it leads
    // to the "dir" made above. A link to a folder counts as a folder.
    ASSERT_EQ(0, ::symlink("dir", (scratch / "link").c_str()));
    struct Case {
        BW_Location location;
        bool folder;
    } cases[] = {
        {At("dir"), true},      {At("dir/"), true},         {At("link"), true},
        {At("file"), false},    {At("missing"), false},     {At("file/x"), false},
        {BW_Location(), false}, {LocationOf("/tmp"), true}, {LocationOf("dir"), false}, // no parent to ask
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.location));
        EXPECT_EQ(c.folder, c.location.IsFolder());
    }
}

// The result is a string whose units are bytes, not characters: the é of the name becomes the two
// units 0xC3 and 0xA9. Its length is therefore the number of UTF-8 bytes.
TEST_F(BW_LocationOnDisk, POSIXPathIsTheUTF8BytesOneUnitEach) {
    const std::string utf8 = scratch / "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
    const BW_String posix = LocationOf(utf8).GetPOSIXPath();
    ASSERT_EQ(utf8.size(), posix.length);
    for (unsigned int i = 0; i < posix.length; ++i)
        ASSERT_EQ(static_cast<unsigned char>(utf8[i]), posix.data[i]) << i;
    const BW_CString bytes = posix.ToCStr(BW_String::Encoding_Default);
    // The length of the byte string includes the terminating zero, hence the one less.
    EXPECT_EQ(utf8, std::string(bytes.data, bytes.length - 1));

    EXPECT_TRUE(IsString(BW_Location().GetPOSIXPath(), nullptr));
    BW_Location unencodable;
    // Half of a surrogate pair has no UTF-8 form. The answer is then the null string and not a
    // path with a replacement character, which would name another file.
    unencodable.Set(Units({'/', 0xD800}));
    EXPECT_TRUE(IsString(unencodable.GetPOSIXPath(), nullptr));
}

// The extension is what follows the last dot, so "c.gsm.bak" matches "bak" and not "gsm", and
// ".gsm" counts as a file with that extension. An empty extension matches both "d" and "e.". The
// folder "sub.gsm" is not listed as a file, but a recursive search goes into it.
TEST_F(BW_LocationOnDisk, ExtensionListKeepsMatchingFilesIgnoringCase) {
    for (const char* name : {"a.gsm", "b.GsM", "c.gsm.bak", "d", ".gsm", "e.", "f.txt"})
        ASSERT_TRUE(scratch.Write(name, ""));
    ASSERT_TRUE(scratch.MakeFolder("sub.gsm"));
    ASSERT_TRUE(scratch.Write("sub.gsm/g.gsm", ""));
    const std::string s = scratch.Path();
    struct Case {
        std::vector<const char*> extensions; // {"*"}: no list
        bool recursive;
        std::vector<std::string> found;
    } cases[] = {
        {{"GSM"}, false, {s + "/.gsm", s + "/a.gsm", s + "/b.GsM"}},
        {{"GSM"}, true, {s + "/.gsm", s + "/a.gsm", s + "/b.GsM", s + "/sub.gsm/g.gsm"}},
        {{"txt", "bak"}, false, {s + "/c.gsm.bak", s + "/f.txt"}},
        {{""}, false, {s + "/d", s + "/e."}},
        {{}, false, {}},
        {{"*"},
         false,
         {s + "/.gsm", s + "/a.gsm", s + "/b.GsM", s + "/c.gsm.bak", s + "/d", s + "/e.", s + "/f.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extensions.empty() ? "{}" : c.extensions[0]);
        BW_List<BW_String> extensions;
        for (const char* e : c.extensions)
            extensions.AddData(BW_String(e), -1);
        // No list and an empty list are opposites: a null pointer lets every file through, an
        // empty list none. The "*" is only this table's sign for the null pointer and is not
        // passed on as a pattern.
        const bool all = c.extensions.size() == 1 && std::string(c.extensions[0]) == "*";
        BW_List<BW_Location> result;
        EXPECT_TRUE(LocationOf(s).GetFilesInFolder(all ? nullptr : &extensions, c.recursive, &result));
        EXPECT_EQ(c.found, Texts(result));
    }
}

TEST_F(BW_LocationOnDisk, RecursiveEnumerationListsAFolderBeforeItsContent) {
    ASSERT_TRUE(scratch.MakeFolder("X"));
    ASSERT_TRUE(scratch.MakeFolder("X/Y"));
    ASSERT_TRUE(scratch.MakeFolder("X/Y/Z"));
    ASSERT_TRUE(scratch.MakeFolder("X/W"));
    ASSERT_TRUE(scratch.Write("X/Y/Z/deep.txt", ""));
    ASSERT_TRUE(scratch.Write("X/Y/mid.txt", ""));
    ASSERT_TRUE(scratch.Write("X/top.txt", ""));
    const std::string x = scratch / "X";

    BW_List<BW_Location> folders;
    ASSERT_TRUE(LocationOf(x).GetSubFolders(true, &folders));
    // Y comes directly before its own Z, and W before both, so the walk finishes one folder with
    // all below it before it goes on to the next.
    EXPECT_EQ((std::vector<std::string>{x + "/W", x + "/Y", x + "/Y/Z"}), Texts(folders));
    // A second call appends after the first.
    ASSERT_TRUE(LocationOf(x + "/").GetSubFolders(false, &folders));
    EXPECT_EQ((std::vector<std::string>{x + "/W", x + "/Y", x + "/Y/Z", x + "/W", x + "/Y"}), Texts(folders));

    BW_List<BW_Location> files;
    ASSERT_TRUE(LocationOf(x).GetFilesInFolder(nullptr, true, &files));
    // The files of a subfolder stand at that folder's place: first deep.txt from Z, then mid.txt
    // beside Z, then top.txt beside Y.
    EXPECT_EQ((std::vector<std::string>{x + "/Y/Z/deep.txt", x + "/Y/mid.txt", x + "/top.txt"}),
              Texts(files));
    BW_List<BW_Location> flat;
    ASSERT_TRUE(LocationOf(x).GetFilesInFolder(nullptr, false, &flat));
    EXPECT_EQ((std::vector<std::string>{x + "/top.txt"}), Texts(flat));
}

// A missing folder, a file and a null location are refused alike. The entry put in before must
// remain, since the results are appended to the caller's list and a failure may not clear it.
TEST_F(BW_LocationOnDisk, EnumerationFailsWithoutAFolder) {
    ASSERT_TRUE(scratch.Write("file", ""));
    for (const BW_Location& loc : {At("missing"), At("file"), BW_Location()}) {
        SCOPED_TRACE(Utf8(loc));
        BW_List<BW_Location> result;
        result.AddData(LocationOf("/kept"), -1);
        EXPECT_FALSE(BW_Location(loc).GetFilesInFolder(nullptr, true, &result));
        EXPECT_FALSE(BW_Location(loc).GetSubFolders(true, &result));
        EXPECT_EQ(std::vector<std::string>{"/kept"}, Texts(result));
    }
    // Here the folder is fine, but there is no list to put the results in.
    EXPECT_FALSE(LocationOf(scratch.Path()).GetSubFolders(true, nullptr));
}

TEST_F(BW_LocationOnDisk, UnreadableSubfolderStopsARecursiveWalk) {
    // The child process runs with fewer rights, so it needs leave to read and enter the scratch
    // folder.
    ASSERT_EQ(0, ::chmod(scratch.Path().c_str(), 0755));
    for (const char* folder : {"a", "b", "c"})
        ASSERT_TRUE(scratch.MakeFolder(folder));
    // Mode 0311 takes away the right to read: the folder can be entered but its content cannot be
    // listed.
    ASSERT_EQ(0, ::chmod((scratch / "b").c_str(), 0311));
    const BW_Location root = LocationOf(scratch.Path());
    // Permission bits do not stop a process run as root, so the walk takes place in a child
    // without such rights. The child hands back a single text, which is why result and paths are
    // joined into one string.
    const std::string answer = ChildProcess::RunUnprivileged([&] {
        BW_List<BW_Location> result;
        const bool ok = BW_Location(root).GetSubFolders(true, &result);
        std::string out = ok ? "true" : "false";
        for (const std::string& t : Texts(result))
            out += " " + t;
        return out;
    });
    // What was found before the failure stays.
    EXPECT_EQ("false " + (scratch / "a") + " " + (scratch / "b"), answer);
}

// A path that a shell or a careless quoting would break apart.
const char* const kAwkwardName = "sp ace 'q' \"dq\" $HOME ;ls caf\xC3\xA9 \xD0\x96\n\xE2\x82\xAC";

// The same name is used for the folder and for the file in it, so both the middle and the end of
// the path are put to the test. The path is written through the kit, checked from outside,
// converted in each direction and then found again by enumeration.
TEST_F(BW_LocationOnDisk, AwkwardPathSurvivesEveryConversionAndFileAccess) {
    const std::string folderUtf8 = scratch / kAwkwardName;
    const std::string fileUtf8 = folderUtf8 + "/" + kAwkwardName + ".txt";
    ASSERT_TRUE(scratch.MakeFolder(kAwkwardName));

    const BW_Location file = LocationOf(fileUtf8);
    ASSERT_EQ(0, BW_File::WriteFullText(file, BW_String("content"), BW_String::Encoding_UTF8, false, false));
    // The file the system sees has exactly the UTF-8 name.
    EXPECT_EQ("content", ScratchFolder::ReadPath(fileUtf8));

    // BW_Location -> IO::Location -> BW_Location.
    BW_Location back;
    back.Set(static_cast<IO::Location>(file));
    EXPECT_EQ(fileUtf8, Utf8(back));
    // POSIX path bytes, as they go to the system.
    const BW_CString posix = file.GetPOSIXPath().ToCStr(BW_String::Encoding_Default);
    EXPECT_EQ(fileUtf8, std::string(posix.data, posix.length - 1));
    // Enumeration finds it under the same text.
    BW_List<BW_Location> found;
    ASSERT_TRUE(LocationOf(folderUtf8).GetFilesInFolder(nullptr, false, &found));
    EXPECT_EQ(std::vector<std::string>{fileUtf8}, Texts(found));
    EXPECT_TRUE(LocationOf(folderUtf8).IsFolder());

    BW_String text;
    // Uses the location that the enumeration returned and not the one built from the text, so that
    // a found path is shown to work for reading and deleting.
    ASSERT_EQ(0, BW_File::ReadFullText(found[0], text, true, BW_String::Encoding_Default));
    EXPECT_TRUE(IsString(text, "content"));
    EXPECT_TRUE(BW_File::Delete(found[0]));
    // The helper answers with this text when there is no file at the path, so the file is really
    // gone from the disk.
    EXPECT_EQ("<missing>", ScratchFolder::ReadPath(fileUtf8));
}

} // namespace
