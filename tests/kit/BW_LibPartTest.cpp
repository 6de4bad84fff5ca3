// Library parts by name, by file and by index, through the in-process host
// and its project of real folders.
#include "BW_LibPart.hpp"
#include "LibraryFixture.hpp"
#include "StringAssertions.hpp"

#include <string>

namespace {

// Turns the record's name field into UTF-8, so that a test can compare it with a plain literal.
std::string NameOf(const API_LibPart& libPart) {
    return GS::UniString(libPart.documentName).ToUTF8();
}

// Each test starts with four part files on disk and their folder loaded as one library. The files
// are written before AddLibrary, and the call log is cleared last, so that a test sees just the
// host calls it caused itself.
class LibParts : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        Part("Furniture/Table.gsm");
        Part("Furniture/Shelf.v2.gsm");
        // The file's text decides the kind: this one is found as a window, while the parts written
        // without text are found as objects.
        Part("Furniture/Openings/Window 01.gsm", "kind window\n");
        Part("Furniture/Chair.GSM");
        ASSERT_EQ(NoError, AddLibrary("Furniture"));
        host.ClearCalls();
    }
};

// The cut is made at the last dot whatever follows it, so a name that holds a dot of its own needs
// its extension. "Shelf.v2.gsm" is searched as "Shelf.v2" and found, but "Shelf.v2" alone is
// searched as "Shelf", which no part has. Letter case in the extension does not matter, in the
// name it does: "table" finds nothing.
TEST_F(LibParts, ByNameLoseEverythingFromTheLastDot) {
    struct Case {
        const char* name;
        API_LibTypeID type;
        const char* searched; // the name the host is asked for
        const char* file;     // the part found, nullptr: none
    } cases[] = {
        {"Table", APILib_ObjectID, "Table", "Furniture/Table.gsm"},
        {"Table.gsm", APILib_ObjectID, "Table", "Furniture/Table.gsm"},
        {"Table.GSM", APILib_ObjectID, "Table", "Furniture/Table.gsm"},
        {"Shelf.v2.gsm", APILib_ObjectID, "Shelf.v2", "Furniture/Shelf.v2.gsm"},
        {"Shelf.v2", APILib_ObjectID, "Shelf", nullptr},
        {"Chair.txt", APILib_ObjectID, "Chair", "Furniture/Chair.GSM"},
        {"Window 01.gsm", APILib_WindowID, "Window 01", "Furniture/Openings/Window 01.gsm"},
        {"Window 01", APILib_ObjectID, "Window 01", nullptr}, // another kind
        {"table", APILib_ObjectID, "table", nullptr},
        {".gsm", APILib_ObjectID, "", nullptr},
        {"", APILib_ObjectID, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ClearCalls();
        API_LibPart libPart;
        const bool found = BW_LibPart::LibPart(BW_String(c.name), c.type, libPart);
        // Compared before Index is called below, so that the log holds the search of LibPart
        // alone.
        EXPECT_EQ(std::vector<std::string>{std::string("LibPart_Search ") + c.searched + " " +
                                           std::to_string(c.type) + " 0 0"},
                  host.Calls("LibPart_Search"));
        EXPECT_EQ(c.file != nullptr, found);
        const long index = BW_LibPart::Index(BW_String(c.name), c.type);
        // Nothing was found, so there is no record to compare and no location to release.
        if (c.file == nullptr) {
            EXPECT_EQ(-1, index);
            continue;
        }
        EXPECT_EQ(HostIndexOf(c.file), libPart.index);
        EXPECT_EQ(libPart.index, index);
        EXPECT_EQ(c.type, libPart.typeID);
        EXPECT_EQ(c.searched, NameOf(libPart));
        EXPECT_EQ(Path(c.file), PathOf(libPart.location));
        delete libPart.location; // the caller's
    }
}

// Only the last name of the path is used; its folder is not compared with that of the part.
// "/somewhere/else/Table.gsm" therefore finds the Table in Furniture, and a bare "Table.gsm" does
// too.
TEST_F(LibParts, ByFileSearchTheBaseName) {
    struct Case {
        std::string file;
        const char* searched;
        bool found;
    } cases[] = {
        {Path("Furniture/Table.gsm"), "Table", true},
        {"/somewhere/else/Table.gsm", "Table", true},
        {"Table.gsm", "Table", true},
        {"/x/Shelf.v2.gsm", "Shelf.v2", true},
        {"/x/Window 01.gsm", "Window 01", false}, // a window, not an object
        {"/x/Table", "Table", true},
        {"/x/my.parts/Table", "", false}, // the last dot lies in a folder's name
        {"/x/Table.gsm//", "", false},    // kept as "/x/Table.gsm/"
        {"/x/.gsm", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        host.ClearCalls();
        API_LibPart libPart;
        const bool found = BW_LibPart::LibPart(LocationOf(c.file), APILib_ObjectID, libPart);
        EXPECT_EQ(std::vector<std::string>{std::string("LibPart_Search ") + c.searched + " 1 0 0"},
                  host.Calls("LibPart_Search"));
        EXPECT_EQ(c.found, found);
        // A location has to be released only after a successful lookup.
        if (found) {
            EXPECT_EQ(c.searched, NameOf(libPart));
            delete libPart.location;
        }
    }
    API_LibPart libPart;
    EXPECT_FALSE(BW_LibPart::LibPart(BW_Location(), APILib_ObjectID, libPart));
}

// The path passed in serves just as a source for the name. The answer is the path the host has
// loaded the part from, here the Shelf.v2 in Furniture and not the one in /elsewhere.
TEST_F(LibParts, LocationIsTheFileTheHostUses) {
    BW_Location location = KitLoc("untouched");
    EXPECT_TRUE(BW_LibPart::Location(LocationOf("/elsewhere/Shelf.v2.gsm"), APILib_ObjectID, location));
    EXPECT_EQ(Path("Furniture/Shelf.v2.gsm"), Utf8(location));

    BW_Location byIndex = KitLoc("untouched");
    EXPECT_TRUE(BW_LibPart::Location(HostIndexOf("Furniture/Openings/Window 01.gsm"), byIndex));
    EXPECT_EQ(Path("Furniture/Openings/Window 01.gsm"), Utf8(byIndex));

    // A part not found leaves the caller's location alone.
    EXPECT_FALSE(BW_LibPart::Location(LocationOf("/x/Sofa.gsm"), APILib_ObjectID, location));
    // Index 0 belongs to no part, so this fails like the unknown name above.
    EXPECT_FALSE(BW_LibPart::Location(0, byIndex));
    EXPECT_EQ(Path("Furniture/Shelf.v2.gsm"), Utf8(location));
    EXPECT_EQ(Path("Furniture/Openings/Window 01.gsm"), Utf8(byIndex));
}

TEST_F(LibParts, ByIndexAnswerWhatTheHostHasAtThatIndex) {
    const Int32 table = HostIndexOf("Furniture/Table.gsm");
    API_LibPart libPart;
    ASSERT_TRUE(BW_LibPart::LibPart(static_cast<long>(table), libPart));
    EXPECT_EQ("Table", NameOf(libPart));
    EXPECT_EQ(APILib_ObjectID, libPart.typeID);
    EXPECT_EQ(Path("Furniture/Table.gsm"), PathOf(libPart.location));
    delete libPart.location;

    const long count = static_cast<long>(host.OpenProject().libraries.Parts().All().size());
    // The values tried lie just outside the range from 1 to count, at both ends.
    for (long index : {0L, -1L, count + 1}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(BW_LibPart::LibPart(index, libPart));
        // The location released above still stands in the record as a dangling pointer. A failing
        // lookup has to set it to null, or a caller could release it a second time.
        EXPECT_EQ(nullptr, libPart.location);
    }
    // An index the host's record cannot hold is not cut down to another part's.
    host.ClearCalls();
    // With a 64-bit long the sum keeps its low 32 bits equal to the table's index: for index 1 it
    // is 4294967297, which cut to 32 bits is 1 again. Passed on unchecked, it would find the
    // table.
    EXPECT_FALSE(BW_LibPart::LibPart((1L << 32) + table, libPart));
    // The index is refused by the kit itself, before any call to the host.
    EXPECT_EQ(std::vector<std::string>{}, host.Calls("LibPart_Get"));

    host.FailLibPartGet(APIERR_GENERAL);
    EXPECT_FALSE(BW_LibPart::LibPart(static_cast<long>(table), libPart));
}

// The project knows such a part by name and index but has no definition for it. Search tells this
// case apart with a code of its own, while the lookups that answer with a bool or an index treat
// it like a part that does not exist.
TEST_F(LibParts, AMissingDefinitionIsNotFoundAnywhere) {
    const Int32 ghost =
        host.OpenProject().libraries.Parts().AddMissing(GS::UniString("Ghost"), APILib_ObjectID);
    API_LibPart libPart;
    // The host's record is released by the kit: the caller gets no location.
    EXPECT_EQ(BW_LibPart_MissingDefinition, BW_LibPart::Search(BW_String("Ghost"), APILib_ObjectID, libPart));
    EXPECT_EQ(nullptr, libPart.location);
    // The index is filled in even though Search did not succeed, so a caller must go by the
    // returned code and not by the record.
    EXPECT_EQ(ghost, libPart.index);
    EXPECT_FALSE(BW_LibPart::LibPart(BW_String("Ghost.gsm"), APILib_ObjectID, libPart));
    EXPECT_FALSE(BW_LibPart::LibPart(LocationOf("/x/Ghost.gsm"), APILib_ObjectID, libPart));
    EXPECT_FALSE(BW_LibPart::LibPart(static_cast<long>(ghost), libPart));
    EXPECT_EQ(nullptr, libPart.location);
    EXPECT_EQ(-1, BW_LibPart::Index(BW_String("Ghost"), APILib_ObjectID));
    BW_Location location;
    EXPECT_FALSE(BW_LibPart::Location(static_cast<long>(ghost), location));
    // The location was null before the call and still is.
    EXPECT_TRUE(IsString(location, nullptr));
}

TEST_F(LibParts, SearchPassesHostErrorsAndRefusesNamesTheRecordCannotHold) {
    API_LibPart libPart;
    EXPECT_EQ(NoError, BW_LibPart::Search(BW_String("Table"), APILib_ObjectID, libPart));
    delete libPart.location;
    EXPECT_EQ(APIERR_NOTFOUND, BW_LibPart::Search(BW_String("Sofa"), APILib_ObjectID, libPart));
    EXPECT_EQ(APIERR_BADPARS, BW_LibPart::Search(BW_String("Table"), APILib_NoKind, libPart));

    // The longest name the field holds goes to the host; one unit more would
    // be searched cut short, so it does not.
    host.ClearCalls();
    // One unit of the field stays free for the terminating zero, hence the length less one.
    const std::string longest(API_LibPartNameLen - 1, 'n');
    EXPECT_EQ(APIERR_NOTFOUND, BW_LibPart::Search(BW_String(longest.c_str()), APILib_ObjectID, libPart));
    EXPECT_EQ(APIERR_BADPARS,
              BW_LibPart::Search(BW_String((longest + "n").c_str()), APILib_ObjectID, libPart));
    // The length is given explicitly because the text has a zero in its middle. In a
    // zero-terminated field it would read as "Ta" and could match another part.
    const BW_Char withZero[] = {'T', 'a', 0, 'b'};
    EXPECT_EQ(APIERR_BADPARS, BW_LibPart::Search(BW_String(withZero, 4), APILib_ObjectID, libPart));
    // Of the three searches since the log was cleared only the one with the longest name reached
    // the host; the other two were refused before.
    EXPECT_EQ(1u, host.Calls("LibPart_Search").size());

    host.FailLibPartSearch(APIERR_GENERAL);
    // The host's own error code comes back unchanged, with no location to release.
    EXPECT_EQ(APIERR_GENERAL, BW_LibPart::Search(BW_String("Table"), APILib_ObjectID, libPart));
    EXPECT_EQ(nullptr, libPart.location);
}

} // namespace
