// Files on a real temporary folder: text with marks and detection, raw
// bytes, deletion, and the result codes of every failure.
#include "BW_File.hpp"
#include "ChildProcess.hpp"
#include "KitPaths.hpp"
#include "ScratchFolder.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The tables below hold encodings as plain ints, so each value is cast through this alias at the
// call.
typedef BW_String::Encoding Enc;

// GoogleTest builds a new fixture object for each test, so each test works with its own
// ScratchFolder and short names such as "f" can be used again and again.
class BW_FileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without a
    // usable folder.
    void SetUp() override { ASSERT_TRUE(scratch.IsValid()); }
    BW_Location At(const std::string& relative) const { return LocationOf(scratch / relative); }

    ScratchFolder scratch;
};

// Each row is read twice, through the static call and through the member on an opened file, and
// the two must agree.
TEST_F(BW_FileTest, ReadFullTextDecodesTheWholeFile) {
    struct Case {
        // A std::string with an explicit length, because a literal would end at its first zero
        // byte: the FF FE row is 6 bytes, a 2-byte mark and two 2-byte units.
        std::string bytes;
        // Detection decides rows without a mark: with enc 2, the bytes C3 A9 become the one unit
        // E9 when it is on, and a lone E9 byte stays E9 when it is off. The FF FE row has it off
        // and still reads as "hi", so a mark counts even then.
        bool detect;
        int enc;
        const char* text; // Latin-1 units
    } cases[] = {
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         true, 2, "caf\xE9"},
        {"caf\xC3\xA9", false, 11, "caf\xE9"},
        {"caf\xC3\xA9", true, 2, "caf\xE9"},
        {"caf\xE9", false, 2, "caf\xE9"},
        {std::string("\xFF\xFEh\0i\0", 6), false, 11, "hi"},
        {"line1\r\nline2\rline3\n", true, 2, "line1\r\nline2\rline3\n"},
        {"", true, 2, ""},
        {"", false, 11, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(scratch.Write("f", c.bytes));
        // Starts with other content, so the rows for an empty file prove that the text is really
        // replaced by an empty one.
        BW_String text("old");
        EXPECT_EQ(0, BW_File::ReadFullText(At("f"), text, c.detect, static_cast<Enc>(c.enc)));
        EXPECT_TRUE(IsString(text, c.text));

        BW_File file;
        ASSERT_EQ(0, file.Open(At("f"), 0));
        BW_String member("old");
        EXPECT_EQ(0, file.ReadFullText(member, c.detect, static_cast<Enc>(c.enc)));
        EXPECT_TRUE(IsString(member, c.text));
    }
}

// "old" is the sentinel here: a failed read must return its code and leave the caller's string as
// it was.
TEST_F(BW_FileTest, ReadFullTextFailuresLeaveTheTextAlone) {
    // C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte, so this can't be decoded
    // as UTF-8.
    ASSERT_TRUE(scratch.Write("bad", "\xC3\x28"));
    ASSERT_TRUE(scratch.MakeFolder("dir"));
    struct Case {
        BW_Location location;
        int code;
    } cases[] = {
        {At("missing"), 2},
        {At("nofolder/missing"), 2},
        {At("dir"), 6},
        {BW_Location(), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.location));
        BW_String text("old");
        EXPECT_EQ(c.code, BW_File::ReadFullText(c.location, text, true, BW_String::Encoding_Default));
        EXPECT_TRUE(IsString(text, "old"));
    }
    // Bytes that are not the encoding asked for are a failure, not a success
    // with the old text.
    BW_String text("old");
    // Detection is off, so the bytes have to be taken as the UTF-8 asked for and can't fall back
    // to another encoding.
    EXPECT_EQ(6, BW_File::ReadFullText(At("bad"), text, false, BW_String::Encoding_UTF8));
    EXPECT_TRUE(IsString(text, "old"));
    // A failed read must not create the file it looked for.
    EXPECT_FALSE(scratch.Exists("missing"));

    // A file object that was never opened answers 1, which differs from the 2 of a path that is
    // not there.
    BW_File never;
    EXPECT_EQ(1, never.ReadFullText(text, true, BW_String::Encoding_Default));
    // A file opened for writing only cannot be read.
    ASSERT_TRUE(scratch.Write("w", "xyz"));
    BW_File writing;
    // Mode 4 opens for writing without reading, so Open succeeds and it is the later read that
    // fails, with 5.
    ASSERT_EQ(0, writing.Open(At("w"), 4));
    EXPECT_EQ(5, writing.ReadFullText(text, true, BW_String::Encoding_Default));
    // The same string went through three failing reads, from a bad encoding, an unopened file and
    // a write-only file, so this one check covers them together.
    EXPECT_TRUE(IsString(text, "old"));
}

// Builds the expected file from BW_String's own mark and conversion, so the round-trip test needs
// no byte literals. The marks themselves are pinned as literals in
// WriteFullTextPutsTheMarkOfEachEncodingFirst.
std::string ExpectedBytes(const BW_String& text, int enc, bool withBOM) {
    std::string out;
    if (withBOM) {
        const BW_CString mark = BW_String::GetBOM(static_cast<Enc>(enc));
        // An encoding may have no mark and give a null pointer; "" stands in for it so that assign
        // is not handed null.
        out.assign(mark.data != nullptr ? mark.data : "", mark.length);
    }
    const BW_CString encoded = text.ToCStr(static_cast<Enc>(enc));
    // ToCStr counts the terminator in its length, and the terminator's width depends on the
    // encoding. "ab" in UTF-16 counts 6 bytes, and taking off 2 leaves the 4 that belong in the
    // file.
    out.append(encoded.data, encoded.length - BW_String::TerminatorWidth(static_cast<Enc>(enc)));
    return out;
}

// Asking for a mark is no error for an encoding that has none: 2, 10 and 103 write just the text.
// The others put their mark first, in the byte order of the units that follow.
TEST_F(BW_FileTest, WriteFullTextPutsTheMarkOfEachEncodingFirst) {
    struct Case {
        int enc;
        bool withBOM;
        // Explicit lengths keep the zero bytes inside the literals. In the row for 15, 12 bytes
        // are a 4-byte mark and two 4-byte units.
        std::string bytes;
    } cases[] = {
        {12, true,
         std::string("\xFF\xFE"
                     "a\0b\0",
                     6)},
        {11, false, "ab"},
        {2, true, "ab"},
        {11, true,
         "\xEF\xBB\xBF"
         "ab"},
        {13, true, std::string("\xFE\xFF\0a\0b", 6)},
        {14, true, std::string("\xFF\xFE\0\0a\0\0\0b\0\0\0", 12)},
        {15, true, std::string("\0\0\xFE\xFF\0\0\0a\0\0\0b", 12)},
        {10, true, "ab"},
        {103, true, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enc) + (c.withBOM ? " with mark" : ""));
        BW_File file;
        ASSERT_EQ(0, file.Open(At("f"), 2));
        // 99 matches no row's size, so a count that was never set would show.
        unsigned long written = 99;
        EXPECT_EQ(0, file.WriteFullText(BW_String("ab"), static_cast<Enc>(c.enc), c.withBOM, &written));
        // This comes before the file is read back, so the comparison sees what closing leaves on
        // disk. The return code is ignored because only the release matters.
        file.Open(BW_Location(), 0); // releases (and closes) the file
        EXPECT_EQ(c.bytes, scratch.Read("f"));
        // The count includes the mark: for 12 it is 2 + 4 = 6, not 4.
        EXPECT_EQ(c.bytes.size(), written);
    }
}

TEST_F(BW_FileTest, TextWrittenWithAMarkReadsBackWithDetection) {
    // The units cover different encoded widths: plain ASCII, E9 (two bytes in UTF-8), 20AC
    // (three), and the surrogate pair D83D DE00, which is one character of four. The final CR LF
    // must come back unchanged, with no line-end conversion.
    const BW_String text = Units({'c', 'a', 'f', 0xE9, ' ', 0x20AC, ' ', 0xD83D, 0xDE00, '\r', '\n'});
    for (int enc : {11, 12, 13, 14, 15}) {
        SCOPED_TRACE(enc);
        ASSERT_EQ(0, BW_File::WriteFullText(At("f"), text, static_cast<Enc>(enc), true, false));
        // The bytes are checked before reading back; otherwise a mistake made the same way in
        // writing and reading would cancel itself out.
        EXPECT_EQ(ExpectedBytes(text, enc, true), scratch.Read("f"));
        BW_String back;
        // The encoding passed is the same in each round, so the mark is what tells the reader how
        // to decode the file.
        ASSERT_EQ(0, BW_File::ReadFullText(At("f"), back, true, BW_String::Encoding_Default));
        EXPECT_EQ(0, BW_String::Compare(text, 0, back, 0, 0)) << Describe(back);
    }
}

// The last two arguments of the static call are the mark and append flags, in that order.
TEST_F(BW_FileTest, StaticWriteFullTextReplacesOrAppends) {
    ASSERT_TRUE(scratch.Write("f", "0123456789"));
    // The new text is shorter than the old, so a write without truncation would leave
    // "ab23456789".
    ASSERT_EQ(0, BW_File::WriteFullText(At("f"), BW_String("ab"), BW_String::Encoding_UTF8, false, false));
    EXPECT_EQ("ab", scratch.Read("f"));
    // Appending with a mark puts a mark after the old content too.
    ASSERT_EQ(0, BW_File::WriteFullText(At("f"), BW_String("cd"), BW_String::Encoding_UTF8, true, true));
    EXPECT_EQ("ab\xEF\xBB\xBF"
              "cd",
              scratch.Read("f"));
    // A null string is valid text of no length: the call succeeds and still creates the file.
    ASSERT_EQ(0, BW_File::WriteFullText(At("new"), BW_String(), BW_String::Encoding_UTF8, false, false));
    EXPECT_EQ("", scratch.Read("new"));
    // A missing parent folder gives 2; it is not created on the way.
    EXPECT_EQ(
        2, BW_File::WriteFullText(At("nofolder/f"), BW_String("x"), BW_String::Encoding_UTF8, false, false));
}

TEST_F(BW_FileTest, WriteFullTextFailures) {
    BW_File never;
    unsigned long written = 99;
    // With a mark, the mark is the first thing written and fails first; the call without one below
    // reaches the write of the text itself. Neither may touch the count.
    EXPECT_EQ(1, never.WriteFullText(BW_String("ab"), BW_String::Encoding_UTF16LE, true, &written));
    EXPECT_EQ(99u, written);
    EXPECT_EQ(1, never.WriteFullText(BW_String("ab"), BW_String::Encoding_UTF8, false, &written));
    EXPECT_EQ(99u, written);

    // A file opened for reading cannot be written: the mark's failure stops
    // everything, written stays as it was.
    ASSERT_TRUE(scratch.Write("f", "kept"));
    BW_File reading;
    ASSERT_EQ(0, reading.Open(At("f"), 0));
    EXPECT_EQ(5, reading.WriteFullText(BW_String("ab"), BW_String::Encoding_UTF8, true, &written));
    EXPECT_EQ(99u, written);
    // With no mark to fail on, this checks that the text's own write reports the same code.
    EXPECT_EQ(5, reading.WriteFullText(BW_String("ab"), BW_String::Encoding_UTF8, false, &written));
    EXPECT_EQ(99u, written);
    EXPECT_EQ("kept", scratch.Read("f"));

    // An encoding that takes no text is refused, not written as nothing.
    BW_File writing;
    ASSERT_EQ(0, writing.Open(At("g"), 2));
    EXPECT_EQ(6, writing.WriteFullText(BW_String("ab"), BW_String::Encoding_None, false, nullptr));
}

// Mode 0 needs an existing file and creates none, while 1 to 4 create it. For 5 and -1 the file
// must be absent afterwards, which shows that the mode is refused before anything is created.
TEST_F(BW_FileTest, OpenChecksTheModeBeforeTouchingTheFile) {
    struct Case {
        std::string name;
        int mode;
        int code;
        bool created;
    } cases[] = {
        {"m0", 0, 2, false}, {"m1", 1, 0, true},  {"m2", 2, 0, true},    {"m3", 3, 0, true},
        {"m4", 4, 0, true},  {"m5", 5, 6, false}, {"m-1", -1, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        BW_File file;
        EXPECT_EQ(c.code, file.Open(At(c.name), c.mode));
        EXPECT_EQ(c.created, scratch.Exists(c.name));
    }
    ASSERT_TRUE(scratch.MakeFolder("dir"));
    BW_File file;
    // A folder gives 6, not the 2 of a path that is missing.
    EXPECT_EQ(6, file.Open(At("dir"), 0));
    EXPECT_EQ(2, file.Open(At("nofolder/x"), 2));
}

TEST_F(BW_FileTest, OpenFileWritesChunksAndCloses) {
    // At 21 bytes this is longer than the 12 of "first second", so leftovers would show if mode 2
    // did not empty the file.
    ASSERT_TRUE(scratch.Write("f", "old content that goes"));
    BW_File file;
    EXPECT_EQ(1, file.WriteBin("x", 1));
    EXPECT_EQ(1, file.Close());
    ASSERT_EQ(0, file.Open(At("f"), 2));
    EXPECT_EQ(0, file.WriteBin("first ", 6));
    // A chunk of no bytes succeeds and adds nothing between its neighbours.
    EXPECT_EQ(0, file.WriteBin("", 0));
    EXPECT_EQ(0, file.WriteBin("second", 6));
    // A null pointer with a positive length is refused with 6, but the file stays open and usable:
    // Close still returns 0 and the earlier chunks are kept.
    EXPECT_EQ(6, file.WriteBin(nullptr, 3));
    EXPECT_EQ(0, file.Close());
    EXPECT_EQ("first second", scratch.Read("f"));
    // Closed means empty again, as before Open.
    EXPECT_EQ(1, file.WriteBin("x", 1));
    EXPECT_EQ(1, file.Close());
    // A file opened for reading refuses writes with the host's code.
    ASSERT_EQ(0, file.Open(At("f"), 0));
    EXPECT_EQ(5, file.WriteBin("x", 1));
    EXPECT_EQ(0, file.Close());
    EXPECT_EQ("first second", scratch.Read("f"));
}

// The create flag matters just when the file is missing: without it an existing file is still
// replaced, while a missing one gives 6 and stays missing.
TEST_F(BW_FileTest, WriteBinReplacesAppendsOrRefusesToCreate) {
    struct Case {
        bool existing;
        bool append;
        bool create;
        int code;
        // "<missing>" is what scratch.Read gives for a file that is not there, so one comparison
        // covers content and absence.
        const char* after;
    } cases[] = {
        {true, false, true, 0, "abcd"},  {true, true, true, 0, "0123456789abcd"},
        {true, false, false, 0, "abcd"}, {false, false, false, 6, "<missing>"},
        {false, false, true, 0, "abcd"}, {false, true, true, 0, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.existing) + std::to_string(c.append) + std::to_string(c.create));
        ::remove((scratch / "f").c_str());
        if (c.existing) {
            ASSERT_TRUE(scratch.Write("f", "0123456789"));
        }
        EXPECT_EQ(c.code, BW_File::WriteBin(At("f"), "abcd", 4, c.append, c.create));
        EXPECT_EQ(c.after, scratch.Read("f"));
    }
    // The last row left "abcd" in the file. Bad arguments must be refused before the file is
    // emptied, so that content has to survive both calls.
    EXPECT_EQ(6, BW_File::WriteBin(At("f"), "abcd", -1, false, true));
    EXPECT_EQ(6, BW_File::WriteBin(At("f"), nullptr, 4, false, true));
    EXPECT_EQ("abcd", scratch.Read("f"));
    // Null is accepted when the length is 0, and replacing with nothing empties the file.
    EXPECT_EQ(0, BW_File::WriteBin(At("f"), nullptr, 0, false, true));
    EXPECT_EQ("", scratch.Read("f"));
    EXPECT_EQ(2, BW_File::WriteBin(At("nofolder/f"), "x", 1, false, true));
}

// A missing file is not an error for ReadBin: it returns 0 and says so through the exists flag.
TEST_F(BW_FileTest, ReadBinReadsBytesOrReportsAMissingFile) {
    ASSERT_TRUE(scratch.Write("ten", "0123456789"));
    ASSERT_TRUE(scratch.Write("empty", ""));
    struct Case {
        const char* name;
        // On the way in, 0 asks for everything from the offset on: offset 3 in ten bytes gives 7.
        unsigned long size;
        unsigned long offset;
        bool exists;
        // On the way out, the size is the number of bytes read, 0 when the offset lies past the
        // end. For a missing file it keeps the caller's value, here 7.
        unsigned long sizeAfter;
        std::string bytes;
    } cases[] = {
        {"ten", 0, 0, true, 10, "0123456789"},
        {"ten", 4, 0, true, 4, "0123"},
        {"ten", 4, 3, true, 4, "3456"},
        {"ten", 0, 3, true, 7, "3456789"},
        // Asked for more than there is: size tells what was read.
        {"ten", 8, 6, true, 4, "6789"},
        {"ten", 5, 20, true, 0, ""},
        {"empty", 0, 0, true, 0, ""},
        {"missing", 7, 0, false, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size) + "@" + std::to_string(c.offset));
        char buffer[32] = {};
        unsigned long size = c.size;
        // Starts as the opposite of the expected answer, so the call has to set it.
        bool exists = !c.exists;
        EXPECT_EQ(0, BW_File::ReadBin(At(c.name), buffer, &size, &exists, c.offset));
        EXPECT_EQ(c.exists, exists);
        EXPECT_EQ(c.sizeAfter, size);
        // For a missing file, size still holds the 7 asked for, so it can't be used as the
        // buffer's length.
        EXPECT_EQ(c.bytes, std::string(buffer, c.exists ? size : 0));
    }
    // Without a buffer the length is all that comes back.
    unsigned long size = 0;
    EXPECT_EQ(0, BW_File::ReadBin(At("ten"), nullptr, &size, nullptr, 0));
    EXPECT_EQ(10u, size);
    EXPECT_FALSE(scratch.Exists("missing"));
    // With neither a buffer nor a size there is nothing to give back, and the call is refused.
    EXPECT_EQ(6, BW_File::ReadBin(At("ten"), nullptr, nullptr, nullptr, 0));
}

TEST_F(BW_FileTest, DeleteRemovesOnlyWhatIsThere) {
    ASSERT_TRUE(scratch.Write("f", "x"));
    EXPECT_TRUE(BW_File::Delete(At("f")));
    EXPECT_FALSE(scratch.Exists("f"));
    // A second delete finds nothing and reports false, as do a missing folder, the null location
    // and a bare relative name.
    EXPECT_FALSE(BW_File::Delete(At("f")));
    EXPECT_FALSE(BW_File::Delete(At("nofolder/f")));
    EXPECT_FALSE(BW_File::Delete(BW_Location()));
    EXPECT_FALSE(BW_File::Delete(LocationOf("relative")));
}

TEST_F(BW_FileTest, FullDiskIsReportedAndNothingCounted) {
    // On Linux this device opens normally and fails writes for lack of space, so Open below
    // succeeds and the error must come from the write. Code that buffers has to push its bytes out
    // before returning, or it would report success.
    const BW_Location full = LocationOf("/dev/full");
    EXPECT_EQ(4, BW_File::WriteBin(full, "abcd", 4, false, true));
    EXPECT_EQ(4, BW_File::WriteFullText(full, BW_String("ab"), BW_String::Encoding_UTF8, true, false));
    BW_File file;
    ASSERT_EQ(0, file.Open(full, 2));
    unsigned long written = 99;
    EXPECT_EQ(4, file.WriteFullText(BW_String("ab"), BW_String::Encoding_UTF16LE, true, &written));
    EXPECT_EQ(99u, written);
    EXPECT_EQ(4, file.WriteFullText(BW_String("ab"), BW_String::Encoding_UTF8, false, &written));
    EXPECT_EQ(99u, written);

    // A file size limit stops a write part way.
    const BW_Location limited = At("limited");
    // The limits belong to the whole process, and a lowered hard limit can't be raised again
    // without privilege, so they are set in a child. Results come back as text.
    const std::string answer = ChildProcess::Run([&] {
        // The signal's default action ends the process; when it is ignored, the write fails with
        // an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // Eight bytes are written against a limit of four, so the first half fits and the rest
        // does not. A partial write must still count as a failure.
        const rlimit limit = {4, 4};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("<no limit>");
        return std::to_string(BW_File::WriteBin(limited, "abcdefgh", 8, false, true)) + " " +
               std::to_string(BW_File::WriteFullText(limited, BW_String("abcdefgh"), BW_String::Encoding_UTF8,
                                                     false, false));
    });
    EXPECT_EQ("4 4", answer);
}

TEST_F(BW_FileTest, DeniedAccessIsReportedAndChangesNothing) {
    // The unprivileged child must be able to pass through the folder; otherwise its own mode would
    // deny access before the modes set below come into play.
    ASSERT_EQ(0, ::chmod(scratch.Path().c_str(), 0755));
    ASSERT_TRUE(scratch.Write("secret", "0123456789"));
    ASSERT_EQ(0, ::chmod((scratch / "secret").c_str(), 0));
    ASSERT_TRUE(scratch.Write("readonly", "0123456789"));
    ASSERT_EQ(0, ::chmod((scratch / "readonly").c_str(), 0444));
    ASSERT_TRUE(scratch.MakeFolder("closed"));
    ASSERT_TRUE(scratch.Write("closed/inside", "0123456789"));
    // The folder is closed only after the file is inside. Without search permission, the child
    // can't even learn whether that file exists.
    ASSERT_EQ(0, ::chmod((scratch / "closed").c_str(), 0));
    const BW_Location secret = At("secret"), readonly = At("readonly"), inside = At("closed/inside");

    // Root is not held back by permission bits, so the calls run without privileges.
    const std::string answer = ChildProcess::RunUnprivileged([&] {
        std::string out;
        const auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
        // Each location adds two words. The file in the open folder gives "3/kept 3/3/exists"; the
        // one in the closed folder ends in "absent", because its presence can't be seen.
        for (const BW_Location& loc : {secret, inside}) {
            BW_String text("old");
            const int code = BW_File::ReadFullText(loc, text, true, BW_String::Encoding_Default);
            add(std::to_string(code) + (IsString(text, "old") ? "/kept" : "/changed"));
            char buffer[16] = {};
            // A failed read must leave the size alone. In "3/3/exists" the first 3 is the code and
            // the second is this value.
            unsigned long size = 3;
            bool exists = false;
            const int bin = BW_File::ReadBin(loc, buffer, &size, &exists, 0);
            add(std::to_string(bin) + "/" + std::to_string(size) + "/" + (exists ? "exists" : "absent"));
        }
        // This and the next four results are the five plain 3s: replace, append, text, open for
        // reading, open for writing.
        add(std::to_string(BW_File::WriteBin(readonly, "ab", 2, false, true)));
        add(std::to_string(BW_File::WriteBin(readonly, "ab", 2, true, false)));
        add(std::to_string(
            BW_File::WriteFullText(readonly, BW_String("ab"), BW_String::Encoding_UTF8, false, false)));
        BW_File file;
        add(std::to_string(file.Open(secret, 0)));
        add(std::to_string(file.Open(readonly, 2)));
        add(BW_File::Delete(inside) ? "deleted" : "kept");
        return out;
    });
    EXPECT_EQ("3/kept 3/3/exists 3/kept 3/3/absent 3 3 3 3 3 kept", answer);
    EXPECT_EQ("0123456789", scratch.Read("secret"));
    EXPECT_EQ("0123456789", scratch.Read("readonly"));
    EXPECT_EQ("0123456789", scratch.Read("closed/inside"));
}

} // namespace
