// Folders on a real temporary folder: status, entry types, enumeration and
// deletion.
#include "ChildProcess.hpp"
#include "IOTestPaths.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Tests IO::Folder on a real directory tree: whether a folder is there, what kind its entries are,
// listing them through a callback, and deleting them. Enumerate hands the callback an untyped
// pointer, through which Record and WalkInto collect what they saw and by whose return value they
// let the listing go on or end it. Entries are addressed by single names inside the folder, while
// a Location built from folder and name leads on to a file or subfolder. Permission cases run in
// an unprivileged child, after the parent has prepared the tree.
class IOFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.IsValid()); }
    IO::Location At(const std::string& relative) const { return LocationOf(scratch / relative); }

    ScratchFolder scratch;
};

// A plain file counts as a missing folder. The location given to the constructor comes back
// unchanged, also when the status is an error.
TEST_F(IOFolder, StatusTellsWhetherAFolderIsThere) {
    ASSERT_TRUE(scratch.MakeFolder("sub"));
    ASSERT_TRUE(scratch.Write("file", "x"));
    struct Case {
        IO::Location location;
        GSErrCode status;
    } cases[] = {
        {LocationOf(scratch.Path()), NoError},
        {At("sub"), NoError},
        {At("sub/"), NoError},
        {At("missing"), IO::ErrorEntryNotFound},
        {At("file"), IO::ErrorEntryNotFound},
        {At("file/inner"), IO::ErrorEntryNotFound},
        {IO::Location(), IO::ErrorBadParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BytesOf(c.location));
        const IO::Folder folder(c.location);
        EXPECT_EQ(c.status, folder.GetStatus());
        EXPECT_EQ(c.location, folder.GetLocation());
    }
}

// A link is reported as the kind of its target, so one without a target is ErrorEntryNotFound. A
// name has to be one part: "dir/file" and the empty name are refused as bad parameters.
TEST_F(IOFolder, GetTypeFollowsLinks) {
    ASSERT_TRUE(scratch.MakeFolder("dir"));
    ASSERT_TRUE(scratch.Write("file", ""));
    // A relative link target is resolved from the folder holding the link, so "dir" needs no
    // scratch path in front.
    ASSERT_EQ(0, ::symlink("dir", (scratch / "linkToDir").c_str()));
    ASSERT_EQ(0, ::symlink("file", (scratch / "linkToFile").c_str()));
    ASSERT_EQ(0, ::symlink("nowhere", (scratch / "dangling").c_str()));
    ASSERT_EQ(0, ::mkfifo((scratch / "fifo").c_str(), 0600));

    const IO::Folder folder(LocationOf(scratch.Path()));
    ASSERT_EQ(NoError, folder.GetStatus());
    struct Case {
        const char* name;
        GSErrCode err;
        IO::Folder::EntryType type;
    } cases[] = {
        {"dir", NoError, IO::Folder::FolderEntry},
        {"file", NoError, IO::Folder::FileEntry},
        {"linkToDir", NoError, IO::Folder::FolderEntry},
        {"linkToFile", NoError, IO::Folder::FileEntry},
        {"fifo", NoError, IO::Folder::OtherEntry},
        {"dangling", IO::ErrorEntryNotFound, IO::Folder::OtherEntry},
        {"missing", IO::ErrorEntryNotFound, IO::Folder::OtherEntry},
        {"dir/file", IO::ErrorBadParameter, IO::Folder::OtherEntry},
        {"", IO::ErrorBadParameter, IO::Folder::OtherEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IO::Folder::EntryType type = IO::Folder::OtherEntry;
        EXPECT_EQ(c.err, folder.GetType(NameOf(c.name), &type));
        EXPECT_EQ(c.type, type);
    }
}

// Collects what Record is told; it reaches the callback through the void pointer of Enumerate and
// must outlive that call.
struct Seen {
    std::vector<std::pair<std::string, bool>> entries;
    std::string folder;
    std::size_t stopAfter = 0; // 0: never stop
};

// The entry is stored before the limit is tested, so the one that ends the listing is counted too.
// With stopAfter 2 the first call compares 1 < 2 and goes on, the second 2 < 2 and stops.
bool Record(IO::Folder& folder, const IO::Name& name, bool isFolder, void* data) {
    auto* seen = static_cast<Seen*>(data);
    seen->folder = BytesOf(folder.GetLocation());
    seen->entries.emplace_back(BytesOf(name), isFolder);
    return seen->stopAfter == 0 || seen->entries.size() < seen->stopAfter;
}

// Hidden entries are listed, and a link to a folder counts as a folder. The order compares
// unsigned bytes: "." (0x2E) precedes "Z" (0x5A) and "a" (0x61), and names starting with 0xC3 or
// 0xFF come last. Signed bytes would put those first.
TEST_F(IOFolder, EnumerateListsEveryEntryInByteOrder) {
    for (const char* name : {"b.txt", ".hidden", "a", "Z", "\xC3\xA9t\xC3\xA9", "with space", "\xFF\xFE"})
        ASSERT_TRUE(scratch.Write(name, name));
    ASSERT_TRUE(scratch.MakeFolder("sub"));
    ASSERT_EQ(0, ::symlink("sub", (scratch / "linkToSub").c_str()));

    IO::Folder folder(LocationOf(scratch.Path()));
    Seen seen;
    ASSERT_EQ(NoError, folder.Enumerate(&Record, &seen));
    const std::vector<std::pair<std::string, bool>> expected = {
        {".hidden", false},  {"Z", false},  {"a", false},          {"b.txt", false},
        {"linkToSub", true}, {"sub", true}, {"with space", false}, {"\xC3\xA9t\xC3\xA9", false},
        {"\xFF\xFE", false},
    };
    EXPECT_EQ(expected, seen.entries);
    EXPECT_EQ(scratch.Path(), seen.folder);
}

// A Linux file name is a run of bytes and need not be valid UTF-8. The name must come through
// Enumerate unchanged, as one replaced byte would lead to a file that is not there.
TEST_F(IOFolder, EntryNamesThatAreNotUTF8StillReachTheirFile) {
    const std::string name = "\xFF\xC3(\xE2\x82.bin";
    ASSERT_TRUE(scratch.Write(name, "payload"));
    IO::Folder folder(LocationOf(scratch.Path()));
    Seen seen;
    ASSERT_EQ(NoError, folder.Enumerate(&Record, &seen));
    ASSERT_EQ(1u, seen.entries.size());

    // Rebuilding the name from its recorded bytes also tests the way from bytes to IO::Name and on
    // to the path.
    IO::Location file(folder.GetLocation(), NameOf(seen.entries[0].first));
    IO::File f(file);
    ASSERT_EQ(NoError, f.Open(IO::File::ReadMode));
    char buffer[16] = {};
    std::uint64_t read = 0;
    ASSERT_EQ(NoError, f.ReadBin(buffer, sizeof buffer, &read));
    EXPECT_EQ("payload", std::string(buffer, read));
}

TEST_F(IOFolder, CallbackCanStopTheEnumeration) {
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(scratch.Write(name, ""));
    IO::Folder folder(LocationOf(scratch.Path()));
    Seen seen;
    seen.stopAfter = 2;
    // A stop by the callback has its own error code, which tells it from a complete listing.
    EXPECT_EQ(IO::ErrorEnumerationStopped, folder.Enumerate(&Record, &seen));
    EXPECT_EQ(2u, seen.entries.size());
    EXPECT_EQ(IO::ErrorBadParameter, folder.Enumerate(nullptr, nullptr));
}

// The paths in the order visited; their number also serves as the brake in WalkInto.
struct Walk {
    std::vector<std::string> paths;
};

// Walks depth first by enumerating again from inside the callback. A false result makes the inner
// Enumerate fail, which makes the caller's callback false in turn, so a failure at depth ends the
// whole walk.
bool WalkInto(IO::Folder& folder, const IO::Name& name, bool isFolder, void* data) {
    auto* walk = static_cast<Walk*>(data);
    const IO::Location entry(folder.GetLocation(), name);
    walk->paths.push_back(BytesOf(entry));
    // Past 100 paths the walk gives up, so an endless loop shows as a failed test and not as one
    // that hangs.
    if (!isFolder || walk->paths.size() > 100)
        return walk->paths.size() <= 100;
    IO::Folder sub(entry);
    return sub.GetStatus() == NoError && sub.Enumerate(&WalkInto, data) == NoError;
}

// The walk enters x, then x/up, which is the scratch folder, and meets x again as x/up/x. That
// path is recorded, but enumerating it must return NoError without calling back, or the walk would
// either go round again or fail.
TEST_F(IOFolder, LinkLoopsDoNotMakeAWalkEndless) {
    ASSERT_TRUE(scratch.MakeFolder("x"));
    ASSERT_TRUE(scratch.Write("x/f", ""));
    ASSERT_EQ(0, ::symlink("..", (scratch / "x/up").c_str()));
    IO::Folder folder(At("x"));
    Walk walk;
    ASSERT_EQ(NoError, folder.Enumerate(&WalkInto, &walk));
    // "up" leads to the scratch folder, whose "x" is already being walked.
    const std::vector<std::string> expected = {scratch / "x/f", scratch / "x/up", scratch / "x/up/x"};
    EXPECT_EQ(expected, walk.paths);
}

TEST_F(IOFolder, UnreadableFolderCannotBeEnumerated) {
    ASSERT_EQ(0, ::chmod(scratch.Path().c_str(), 0755));
    ASSERT_TRUE(scratch.MakeFolder("locked"));
    ASSERT_TRUE(scratch.Write("locked/f", ""));
    // Mode 0311 takes read permission from everybody but leaves search permission, which separates
    // listing a folder from looking up a known name. The file inside is written beforehand.
    ASSERT_EQ(0, ::chmod((scratch / "locked").c_str(), 0311));
    const IO::Location locked = At("locked");
    const std::string answer = ChildProcess::RunUnprivileged([&] {
        IO::Folder folder(locked);
        Seen seen;
        IO::Folder::EntryType type = IO::Folder::OtherEntry;
        const GSErrCode listed = folder.Enumerate(&Record, &seen);
        // Search permission alone still tells entry types.
        const GSErrCode typed = folder.GetType(NameOf("f"), &type);
        return std::to_string(folder.GetStatus()) + " " + std::to_string(listed) + " " +
               std::to_string(seen.entries.size()) + " " + std::to_string(typed) + " " + std::to_string(type);
    });
    // In order: folder status, the refused listing, no entries seen, GetType without an error, and
    // the number of FileEntry.
    EXPECT_EQ("0 " + std::to_string(IO::ErrorAccessDenied) + " 0 0 0", answer);
}

// The rows build on one another and their order matters: "file" is deleted and then missing, and
// "protected" survives three refusals before it goes. A filled folder is not deleted, and names
// with a slash are refused.
TEST_F(IOFolder, DeleteRemovesFilesAndEmptyFolders) {
    ASSERT_TRUE(scratch.Write("file", "x"));
    ASSERT_TRUE(scratch.Write("protected", "x"));
    // POSIX unlink looks at the folder's permission and not at the file's, so refusing a read-only
    // file with accessDenied 0 takes a check in Delete itself; the value 2 deletes it all the
    // same.
    ASSERT_EQ(0, ::chmod((scratch / "protected").c_str(), 0444));
    ASSERT_TRUE(scratch.MakeFolder("empty"));
    ASSERT_TRUE(scratch.MakeFolder("full"));
    ASSERT_TRUE(scratch.Write("full/inner", "x"));
    ASSERT_EQ(0, ::symlink("full", (scratch / "link").c_str()));

    IO::Folder folder(LocationOf(scratch.Path()));
    struct Case {
        const char* name;
        int dataSafety;
        int accessDenied;
        GSErrCode err;
        bool gone;
    } cases[] = {
        {"file", 0, 2, NoError, true},
        {"file", 0, 2, IO::ErrorEntryNotFound, true},
        {"protected", 0, 0, IO::ErrorAccessDenied, false},
        {"protected", 1, 2, IO::ErrorBadParameter, false},
        {"protected", 0, 3, IO::ErrorBadParameter, false},
        {"protected", 0, 2, NoError, true},
        {"full", 0, 2, IO::ErrorGeneric, false},
        {"link", 0, 2, NoError, true},
        {"empty", 0, 2, NoError, true},
        {"full/inner", 0, 2, IO::ErrorBadParameter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.err, folder.Delete(NameOf(c.name), c.dataSafety, c.accessDenied));
        EXPECT_EQ(!c.gone, scratch.Exists(c.name));
    }
    // Deleting "link" must remove the link alone and leave the folder it points to filled.
    EXPECT_EQ("x", scratch.Read("full/inner"));
}

TEST_F(IOFolder, DeleteNeedsTheFoldersPermission) {
    ASSERT_EQ(0, ::chmod(scratch.Path().c_str(), 0755));
    ASSERT_TRUE(scratch.MakeFolder("ro"));
    ASSERT_TRUE(scratch.Write("ro/f", "x"));
    // Removing an entry changes its folder, so taking write permission from the folder is what
    // blocks the deletion.
    ASSERT_EQ(0, ::chmod((scratch / "ro").c_str(), 0555));
    const IO::Location ro = At("ro");
    const std::string answer = ChildProcess::RunUnprivileged([&] {
        IO::Folder folder(ro);
        return std::to_string(folder.Delete(NameOf("f")));
    });
    EXPECT_EQ(std::to_string(IO::ErrorAccessDenied), answer);
    EXPECT_EQ("x", scratch.Read("ro/f"));
}

} // namespace
