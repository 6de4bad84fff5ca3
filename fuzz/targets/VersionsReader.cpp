// A versions file of any bytes, read as the update check reads it (UTF-8
// unless a byte-order mark says otherwise), classified line by line and
// judged against the installed version: every line is told exactly once, in
// order, with the kind its own fields give, every entry told is in its list,
// and the judgement is one of its answers, the same when the bytes are
// judged a piece at a time as the update check judges them.
#include "BW_AddonUpdate_Judge.hpp"
#include "BW_AddonUpdate_Versions.hpp"
#include "BW_String.hpp"
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"

#include <vector>

namespace OrvaFuzz {

namespace {

struct Told {
    long index;
    BW_AddonUpdate_LineKind kind;
};

void Hear(long index, BW_AddonUpdate_LineKind kind, void* userData) {
    static_cast<std::vector<Told>*>(userData)->push_back({index, kind});
}

} // namespace

int FuzzVersionsReader(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    // The installed version string comes first, up to a line feed.
    const std::string installedBytes = in.Piece('\n');
    const std::string file = in.Rest();

    BW_String text;
    BW_String::TextToString(text, file.data(), static_cast<unsigned int>(file.size()), false,
                            BW_String::Encoding_UTF8);
    BW_List<BW_String> lines;
    text.SplitLines(lines, true, true);

    BW_List<BW_AddonUpdate_Message> messages;
    BW_List<BW_AddonUpdate_Addon> addons;
    BW_List<BW_AddonUpdate_Library> libraries;
    std::vector<Told> told;
    BW_AddonUpdate_ReadVersionsLines(lines, messages, addons, libraries, Hear, &told);

    ORVA_FUZZ_CHECK_SAYS(static_cast<long>(told.size()) == lines.count,
                         std::to_string(told.size()) + " lines told of " + std::to_string(lines.count));
    long counts[6] = {};
    bool afterEntry = false;
    for (std::size_t i = 0; i < told.size(); ++i) {
        ORVA_FUZZ_CHECK(told[i].index == static_cast<long>(i));
        const BW_AddonUpdate_LineKind kind = told[i].kind;
        ORVA_FUZZ_CHECK(kind >= BW_AddonUpdate_LineIgnored && kind <= BW_AddonUpdate_LineText);
        if (kind < BW_AddonUpdate_LineIgnored || kind > BW_AddonUpdate_LineText ||
            told[i].index >= lines.count)
            continue;
        ++counts[kind];
        const BW_String& line = lines[told[i].index];
        ORVA_FUZZ_CHECK((kind == BW_AddonUpdate_LineComment) == line.StartsWith(BW_String("*"), 0));
        if (kind == BW_AddonUpdate_LineText)
            ORVA_FUZZ_CHECK(afterEntry && line.StartsWith(BW_String("#"), 0));
        if (kind == BW_AddonUpdate_LineLibrary || kind == BW_AddonUpdate_LineAddon) {
            BW_List<BW_String> fields;
            line.SplitBySpaces(fields);
            ORVA_FUZZ_CHECK(
                BW_AddonUpdate_CheckVersionFormat(fields) ==
                (kind == BW_AddonUpdate_LineAddon ? BW_AddonUpdate_AddonLine : BW_AddonUpdate_LibraryLine));
        }
        afterEntry = kind == BW_AddonUpdate_LineMessage || kind == BW_AddonUpdate_LineLibrary ||
                     kind == BW_AddonUpdate_LineAddon || kind == BW_AddonUpdate_LineText;
    }
    ORVA_FUZZ_CHECK(counts[BW_AddonUpdate_LineMessage] == messages.count);
    ORVA_FUZZ_CHECK(counts[BW_AddonUpdate_LineAddon] == addons.count);
    ORVA_FUZZ_CHECK(counts[BW_AddonUpdate_LineLibrary] == libraries.count);
    for (long i = 0; i < messages.count; ++i)
        ORVA_FUZZ_CHECK(messages[i].link.length == 0 || messages[i].link.StartsWith(BW_String("http://"), 0));

    // Every line also as an installed version string, the way the
    // Information window decomposes it.
    for (long i = 0; i < lines.count && i < 64; ++i) {
        BW_AddonUpdate_Addon addon;
        BW_AddonUpdate_SplitAddonVersion(lines[i], addon);
        BW_AddonUpdate_Library library;
        BW_AddonUpdate_SplitLibVersion(lines[i], library);
    }

    const BW_String installed(installedBytes.c_str(), BW_String::Encoding_UTF8);
    long firstOffer = -2;
    const int status = BW_AddonUpdate_Evaluate(installed, text, &firstOffer);
    ORVA_FUZZ_CHECK_SAYS(status == BW_AddonUpdate_InstalledMalformed ||
                             status == BW_AddonUpdate_NotVersionsFile || status == BW_AddonUpdate_UpToDate ||
                             status == BW_AddonUpdate_UpdateAvailable,
                         std::to_string(status));
    if (status == BW_AddonUpdate_UpdateAvailable)
        ORVA_FUZZ_CHECK(firstOffer >= 0 && firstOffer < lines.count);
    else if (status == BW_AddonUpdate_UpToDate || status == BW_AddonUpdate_NotVersionsFile)
        ORVA_FUZZ_CHECK(firstOffer == -1);
    // A file with an add-on line is a versions file, whatever it offers.
    if (counts[BW_AddonUpdate_LineAddon] > 0)
        ORVA_FUZZ_CHECK(status != BW_AddonUpdate_NotVersionsFile);

    // The update check judges the bytes as it reads them (their encoding
    // detected), a piece of text at a time: the verdict and the first offer
    // of the whole text, whatever the pieces.
    BW_String detected;
    BW_String::TextToString(detected, file.data(), static_cast<unsigned int>(file.size()), true,
                            BW_String::Encoding_Default);
    long wholeOffer = -1;
    const int whole = detected.data == nullptr ? BW_AddonUpdate_NotVersionsFile
                                               : BW_AddonUpdate_Evaluate(installed, detected, &wholeOffer);
    long pieceOffer = -2;
    bool decoded = false;
    const unsigned int pieceBytes = 1 + static_cast<unsigned int>(file.size() % 61);
    const int pieces = BW_AddonUpdate_JudgeBytes(file.data(), static_cast<unsigned int>(file.size()),
                                                 installed, &pieceOffer, &decoded, pieceBytes);
    ORVA_FUZZ_CHECK_SAYS(pieces == whole && pieceOffer == wholeOffer,
                         std::to_string(pieces) + " at " + std::to_string(pieceOffer) + " in pieces of " +
                             std::to_string(pieceBytes) + ", " + std::to_string(whole) + " at " +
                             std::to_string(wholeOffer) + " whole");
    ORVA_FUZZ_CHECK(decoded == (detected.data != nullptr));
    return 0;
}

} // namespace OrvaFuzz
