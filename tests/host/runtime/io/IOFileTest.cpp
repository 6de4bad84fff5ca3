// Files on a real temporary folder: creation, open modes, reading, writing,
// positions, sharing, and the failures of a full disk or a denied access.
#include "ChildProcess.hpp"
#include "IOTestPaths.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Drives IO::File against real files, a FIFO and a device, and compares the error codes, byte
// counts and contents left on disk. A file object goes through two stages: the constructor checks
// or creates the file and keeps a status, then Open takes a mode and an access and makes reading,
// writing and positioning possible until Close. The contents are checked through the scratch
// folder and not through the object under test. Cases that need a process limit or fewer rights
// run in a child process, which sends its results back as one line of text.
class IOFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.IsValid()); }
    IO::Location At(const std::string& relative) const { return LocationOf(scratch / relative); }

    ScratchFolder scratch;
};

// Creation happens in the constructor, before any Open, and leaves the file closed. Create keeps
// the content of a file already there, makes no missing parent folder, and an unknown onNotFound
// value such as 7 creates nothing.
TEST_F(IOFile, MakingTheObjectChecksOrCreatesTheFile) {
    ASSERT_TRUE(scratch.Write("present", "kept"));
    ASSERT_TRUE(scratch.MakeFolder("dir"));
    struct Case {
        const char* name;
        int onNotFound;
        GSErrCode status;
        const char* content; // afterwards
    } cases[] = {
        {"present", IO::File::Fail, NoError, "kept"},
        {"present", IO::File::Create, NoError, "kept"},
        {"missing", IO::File::Fail, IO::ErrorEntryNotFound, "<missing>"},
        {"created", IO::File::Create, NoError, ""},
        {"dir", IO::File::Create, IO::ErrorGeneric, "<missing>"},
        {"nofolder/x", IO::File::Create, IO::ErrorEntryNotFound, "<missing>"},
        {"present/x", IO::File::Create, IO::ErrorEntryNotFound, "<missing>"},
        {"odd", 7, IO::ErrorBadParameter, "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IO::File file(At(c.name), c.onNotFound);
        EXPECT_EQ(c.status, file.GetStatus());
        EXPECT_FALSE(file.IsOpen());
        // A folder has no content to read back, so its row checks the status alone.
        if (std::string(c.name) != "dir") {
            EXPECT_EQ(c.content, scratch.Read(c.name));
        }
    }
    EXPECT_EQ(IO::ErrorBadParameter, IO::File(IO::Location()).GetStatus());
    // A failed object refuses to open with its status.
    IO::File missing(At("missing"));
    // Even a writing mode does not create the file at this point; that choice was made in the
    // constructor.
    EXPECT_EQ(IO::ErrorEntryNotFound, missing.Open(IO::File::WriteEmptyMode));
    EXPECT_FALSE(scratch.Exists("missing"));
}

// Reading and writing share one position. In ReadWriteMode the read of "01" moves it to 2, so "ab"
// replaces "23" and gives "01ab456789"; in ReadWriteEmptyMode the file is already empty, so the
// read meets the end and "ab" lands at 0. A refused mode leaves the object closed, hence
// ErrorWrongState for both later calls.
TEST_F(IOFile, OpenModesDecideWhereWritesGoAndWhatCanBeRead) {
    struct Case {
        int mode;
        GSErrCode open;
        GSErrCode read; // reading 2 bytes at the start
        std::string readBytes;
        GSErrCode write; // writing "ab"
        const char* after;
    } cases[] = {
        {IO::File::ReadMode, NoError, NoError, "01", IO::ErrorWrongState, "0123456789"},
        {IO::File::ReadWriteMode, NoError, NoError, "01", NoError, "01ab456789"},
        {IO::File::WriteEmptyMode, NoError, IO::ErrorWrongState, "", NoError, "ab"},
        {IO::File::ReadWriteEmptyMode, NoError, IO::ErrorEndOfFile, "", NoError, "ab"},
        {IO::File::AppendMode, NoError, IO::ErrorWrongState, "", NoError, "0123456789ab"},
        {5, IO::ErrorBadParameter, IO::ErrorWrongState, "", IO::ErrorWrongState, "0123456789"},
        {-1, IO::ErrorBadParameter, IO::ErrorWrongState, "", IO::ErrorWrongState, "0123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The rows change the file, so each starts from fresh content.
        ASSERT_TRUE(scratch.Write("f", "0123456789"));
        IO::File file(At("f"));
        ASSERT_EQ(NoError, file.GetStatus());
        EXPECT_EQ(c.open, file.Open(c.mode));
        char buffer[2] = {};
        EXPECT_EQ(c.read, file.ReadBin(buffer, 2));
        if (c.read == NoError) {
            EXPECT_EQ(c.readBytes, std::string(buffer, 2));
        }
        EXPECT_EQ(c.write, file.WriteBin("ab", 2));
        EXPECT_EQ(NoError, file.Close());
        EXPECT_EQ(c.after, scratch.Read("f"));
    }
}

// A short read is judged by whether the caller passes a count. With one it succeeds and reports
// what came; without one, fewer bytes than asked for is ErrorEndOfFile.
TEST_F(IOFile, ReadingReportsCountsAndTheEnd) {
    ASSERT_TRUE(scratch.Write("f", "0123456789"));
    IO::File file(At("f"));
    ASSERT_EQ(NoError, file.Open(IO::File::ReadMode));
    std::uint64_t length = 0;
    ASSERT_EQ(NoError, file.GetDataLength(&length));
    EXPECT_EQ(10u, length);

    char buffer[16] = {};
    std::uint64_t read = 99;
    // Three bytes remain from position 7 of 10, so asking for 16 yields "789" and leaves the
    // position at 10.
    ASSERT_EQ(NoError, file.SetPosition(7));
    EXPECT_EQ(NoError, file.ReadBin(buffer, sizeof buffer, &read));
    EXPECT_EQ("789", std::string(buffer, read));
    std::uint64_t position = 0;
    ASSERT_EQ(NoError, file.GetPosition(&position));
    EXPECT_EQ(10u, position);

    // Six bytes remain from position 4, one fewer than the 7 asked for, and no count is passed.
    ASSERT_EQ(NoError, file.SetPosition(4));
    EXPECT_EQ(IO::ErrorEndOfFile, file.ReadBin(buffer, 7));
    // A position beyond the end is accepted; reading there gives zero bytes and no error.
    ASSERT_EQ(NoError, file.SetPosition(20));
    EXPECT_EQ(NoError, file.ReadBin(buffer, 5, &read));
    EXPECT_EQ(0u, read);
    // A null buffer is allowed as long as no bytes are asked for.
    EXPECT_EQ(NoError, file.ReadBin(nullptr, 0));
    EXPECT_EQ(IO::ErrorBadParameter, file.ReadBin(nullptr, 1));
    EXPECT_EQ(IO::ErrorBadParameter, file.GetDataLength(nullptr));
}

TEST_F(IOFile, CallsNeedTheRightState) {
    ASSERT_TRUE(scratch.Write("f", "xyz"));
    IO::File file(At("f"));
    std::uint64_t value = 42;
    char buffer[3];
    EXPECT_EQ(IO::ErrorWrongState, file.GetDataLength(&value));
    EXPECT_EQ(IO::ErrorWrongState, file.GetPosition(&value));
    EXPECT_EQ(IO::ErrorWrongState, file.SetPosition(0));
    EXPECT_EQ(IO::ErrorWrongState, file.ReadBin(buffer, 3));
    EXPECT_EQ(IO::ErrorWrongState, file.WriteBin("a", 1));
    // The refused calls must not touch their output, so the starting value is still there.
    EXPECT_EQ(42u, value);
    // Closing is harmless on an object that was not opened or is closed already.
    EXPECT_EQ(NoError, file.Close());

    ASSERT_EQ(NoError, file.Open(IO::File::ReadMode));
    // A second Open is refused and leaves the first one in force.
    EXPECT_EQ(IO::ErrorWrongState, file.Open(IO::File::AppendMode));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(NoError, file.Close());
    EXPECT_EQ(NoError, file.Close());
    EXPECT_EQ(IO::ErrorBadParameter, file.Open(IO::File::ReadMode, 3));
    EXPECT_EQ(IO::ErrorBadParameter, file.Open(IO::File::ReadMode, -1));
    EXPECT_FALSE(file.IsOpen());
    // Refused access values do not spoil the object: it can still be opened.
    EXPECT_EQ(NoError, file.Open(IO::File::AppendMode));
}

TEST_F(IOFile, LargeWritesAndReadsAreWhole) {
    // The odd 17 bytes keep the size from being a whole number of blocks, so a last partial piece
    // has to be carried as well.
    std::string data(3 * 1024 * 1024 + 17, '\0');
    // The first term alone would repeat after 256 bytes and hide swapped or doubled blocks; i /
    // 251 shifts the pattern so that blocks differ.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 251);
    {
        IO::File file(At("big"), IO::File::Create);
        ASSERT_EQ(NoError, file.Open(IO::File::WriteEmptyMode));
        std::uint64_t written = 0;
        ASSERT_EQ(NoError, file.WriteBin(data.data(), data.size(), &written));
        EXPECT_EQ(data.size(), written);
    } // closed by the destructor
    IO::File file(At("big"));
    ASSERT_EQ(NoError, file.Open(IO::File::ReadMode));
    std::string back(data.size(), '\0');
    ASSERT_EQ(NoError, file.ReadBin(&back[0], back.size()));
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of data.
    EXPECT_TRUE(back == data);
}

// Both openers live in one process, so the lock has to belong to the opened file and not to the
// process; classic fcntl record locks would let the second one in. UnlockedAccess takes no part
// and gets along with an exclusive holder in either order.
TEST_F(IOFile, AccessModesShareOrExcludeOtherOpeners) {
    ASSERT_TRUE(scratch.Write("f", "x"));
    struct Case {
        int first;
        int second;
        GSErrCode err;
    } cases[] = {
        {IO::File::ExclusiveAccess, IO::File::ExclusiveAccess, IO::ErrorWrongState},
        {IO::File::ExclusiveAccess, IO::File::SharedAccess, IO::ErrorWrongState},
        {IO::File::SharedAccess, IO::File::ExclusiveAccess, IO::ErrorWrongState},
        {IO::File::SharedAccess, IO::File::SharedAccess, NoError},
        {IO::File::ExclusiveAccess, IO::File::UnlockedAccess, NoError},
        {IO::File::UnlockedAccess, IO::File::ExclusiveAccess, NoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
        IO::File a(At("f")), b(At("f"));
        ASSERT_EQ(NoError, a.Open(IO::File::ReadMode, c.first));
        EXPECT_EQ(c.err, b.Open(IO::File::ReadMode, c.second));
        ASSERT_EQ(NoError, a.Close());
        // This succeeds even where b was refused, as closing a closed object is no error.
        ASSERT_EQ(NoError, b.Close());
        // Closing gives the lock back.
        EXPECT_EQ(NoError, b.Open(IO::File::ReadMode, c.second));
    }
    // Emptying waits for the lock: a refused opener leaves the content alone.
    IO::File holder(At("f")), writer(At("f"));
    ASSERT_EQ(NoError, holder.Open(IO::File::ReadMode, IO::File::SharedAccess));
    // Truncating as part of the system's open call would empty the file before the lock is tried,
    // and "x" would be lost.
    EXPECT_EQ(IO::ErrorWrongState, writer.Open(IO::File::WriteEmptyMode, IO::File::ExclusiveAccess));
    EXPECT_EQ("x", scratch.Read("f"));
}

// A plain POSIX open of a FIFO blocks until the other end is opened, so a mistake here would show
// as a hanging test. Without a writer the read reports zero bytes; without a reader a non-blocking
// open for writing fails, which is why the reader is closed first.
TEST_F(IOFile, OpeningAFifoDoesNotWaitForItsOtherEnd) {
    ASSERT_EQ(0, ::mkfifo((scratch / "fifo").c_str(), 0600));
    IO::File reader(At("fifo"));
    ASSERT_EQ(NoError, reader.GetStatus());
    ASSERT_EQ(NoError, reader.Open(IO::File::ReadMode));
    char buffer[4];
    std::uint64_t read = 9;
    EXPECT_EQ(NoError, reader.ReadBin(buffer, sizeof buffer, &read));
    EXPECT_EQ(0u, read);
    // No reader is there for a writer any more.
    ASSERT_EQ(NoError, reader.Close());
    IO::File writer(At("fifo"));
    EXPECT_EQ(IO::ErrorGeneric, writer.Open(IO::File::WriteEmptyMode));
}

// On Linux, writes to /dev/full fail with "no space left" while opening it works. The count must
// be set to 0 on failure too, hence the starting 99.
TEST_F(IOFile, FullDiskIsReported) {
    IO::File full(LocationOf("/dev/full"), IO::File::Create);
    ASSERT_EQ(NoError, full.GetStatus());
    ASSERT_EQ(NoError, full.Open(IO::File::WriteEmptyMode));
    std::uint64_t written = 99;
    EXPECT_EQ(IO::ErrorDiskFull, full.WriteBin("abc", 3, &written));
    EXPECT_EQ(0u, written);
}

TEST_F(IOFile, FileSizeLimitIsReportedAsFullDisk) {
    const IO::Location loc = At("limited");
    // The size limit holds for a whole process, and a lowered hard limit cannot be raised again
    // without privilege, so it is set in a child.
    const std::string answer = ChildProcess::Run([&] {
        // By default this signal ends the process at the limit; when it is ignored, the write
        // fails with an error that can be reported.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {4, 4};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("<no limit>");
        IO::File file(loc, IO::File::Create);
        std::uint64_t written = 0;
        const GSErrCode open = file.Open(IO::File::WriteEmptyMode);
        const GSErrCode write = file.WriteBin("abcdefgh", 8, &written);
        return std::to_string(open) + " " + std::to_string(write) + " " + std::to_string(written);
    });
    // Of 8 bytes the first 4 fit under the limit, and the count reports them although the write as
    // a whole fails.
    EXPECT_EQ("0 " + std::to_string(IO::ErrorDiskFull) + " 4", answer);
    EXPECT_EQ("abcd", scratch.Read("limited"));
}

TEST_F(IOFile, DeniedAccessIsReportedAndChangesNothing) {
    // The unprivileged child needs search permission on the scratch folder, or the paths below it
    // would fail for the wrong reason.
    ASSERT_EQ(0, ::chmod(scratch.Path().c_str(), 0755));
    ASSERT_TRUE(scratch.Write("secret", "content"));
    ASSERT_EQ(0, ::chmod((scratch / "secret").c_str(), 0));
    ASSERT_TRUE(scratch.MakeFolder("ro"));
    ASSERT_EQ(0, ::chmod((scratch / "ro").c_str(), 0555));
    const IO::Location secret = At("secret"), inReadOnly = At("ro/new");
    // Root passes over permission bits, so the checks have to run without its rights. A failed
    // Open leaves the object closed, which lets the next mode be tried on the same object.
    const std::string answer = ChildProcess::RunUnprivileged([&] {
        IO::File file(secret);
        const GSErrCode status = file.GetStatus();
        const GSErrCode read = file.Open(IO::File::ReadMode);
        const GSErrCode write = file.Open(IO::File::WriteEmptyMode);
        const GSErrCode append = file.Open(IO::File::AppendMode);
        const IO::File created(inReadOnly, IO::File::Create);
        return std::to_string(status) + " " + std::to_string(read) + " " + std::to_string(write) + " " +
               std::to_string(append) + " " + std::to_string(created.GetStatus());
    });
    const std::string denied = std::to_string(IO::ErrorAccessDenied);
    // The status is 0 because finding a file takes search permission on its folder, not permission
    // on the file itself.
    EXPECT_EQ("0 " + denied + " " + denied + " " + denied + " " + denied, answer);
    EXPECT_EQ("content", scratch.Read("secret"));
    EXPECT_FALSE(scratch.Exists("ro/new"));
}

} // namespace
