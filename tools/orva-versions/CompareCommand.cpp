// orva-versions compare: whether the file offers an update to an installed
// version, by the update check's own rule.
#include "Commands.hpp"
#include "ToolText.hpp"
#include "VersionsInput.hpp"

#include "BW_AddonUpdate_Versions.hpp"

#include <cstdio>

namespace {

// A field past the end, or one without data, reads as empty, so lines with too few fields can be
// compared without further checks.
BW_String Field(const BW_List<BW_String>& fields, long i) {
    return i < fields.count && fields[i].data != nullptr ? fields[i] : BW_String("");
}

bool Same(const BW_String& a, const BW_String& b) {
    return BW_String::Compare(a, 0, b, 0, 0) == 0;
}

// Why an add-on line of the same name is not the same product.
std::string Difference(const BW_List<BW_String>& installed, const BW_List<BW_String>& line) {
    if (!Same(Field(installed, 2), Field(line, 2)))
        return "another host mark, " + ToUTF8(Field(line, 2));
    BW_List<BW_String> parts, ownParts;
    Field(line, 1).Split(parts, '.');
    Field(installed, 1).Split(ownParts, '.');
    if (!Same(Field(parts, 0), Field(ownParts, 0)))
        return "another major version, " + ToUTF8(Field(parts, 0));
    return "another edition (education edition \"Edu\" on one side only)";
}

} // namespace

int RunCompare(const std::string& path, const std::string& installedVersion) {
    const BW_String installedText = FromUTF8(installedVersion);
    BW_List<BW_String> installed;
    installedText.SplitBySpaces(installed);
    // Tested before the file is read, so a bad version string gives kExitBadVersion even when the
    // path is wrong too.
    if (BW_AddonUpdate_CheckVersionFormat(installed) != BW_AddonUpdate_AddonLine) {
        std::fprintf(stderr,
                     "orva-versions: \"%s\" is not an add-on version string: NAME VERSION (ACnnn) DD/MM/YYYY "
                     "[options], e.g. \"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\"\n",
                     installedVersion.c_str());
        return kExitBadVersion;
    }
    BW_String text;
    long firstOffer = -1;
    int result = 0;
    std::string error;
    // From here on the exit code depends on this call alone; the loop below explains the outcome
    // line by line and cannot change it.
    if (!JudgeVersionsInput(path, installedText, text, firstOffer, result, error)) {
        std::fprintf(stderr, "orva-versions: %s\n", error.c_str());
        return kExitFileError;
    }

    BW_String installedDate = Field(installed, 3);
    std::printf("installed: %s (released %s)\n", ToUTF8(installedText).c_str(),
                ToUTF8(BW_AddonUpdate_FormatDate(installedDate)).c_str());
    BW_List<BW_String> lines;
    // Without text there are no lines to explain, but the switch on result still reports the
    // outcome.
    if (text.data != nullptr)
        text.SplitLines(lines, true, true);
    BW_List<BW_String> fields;
    for (long i = 0; i < lines.count; ++i) {
        lines[i].SplitBySpaces(fields);
        // Lines for other names are passed over in silence, yet i counts them, so the printed line
        // numbers are those of the whole text.
        if (BW_AddonUpdate_CheckVersionFormat(fields) != BW_AddonUpdate_AddonLine ||
            !Same(Field(fields, 0), Field(installed, 0)))
            continue;
        BW_String date = Field(fields, 3);
        std::string verdict;
        // The product test comes first, so that a line for another product is explained by what
        // differs and not by its date.
        if (!BW_AddonUpdate_IsSameProduct(installed, fields))
            verdict = "not this product: " + Difference(installed, fields);
        else if (BW_AddonUpdate_OffersUpdate(installed, fields))
            verdict = "update: released " + ToUTF8(BW_AddonUpdate_FormatDate(date)) + ", later";
        else
            verdict = "no update: released " + ToUTF8(BW_AddonUpdate_FormatDate(date)) + ", not later";
        std::printf("line %ld: %s\n    %s\n", i + 1, ToUTF8(lines[i]).c_str(), verdict.c_str());
    }

    // A result other than the two named ends in the default branch, where error may hold a reason
    // even though JudgeVersionsInput returned true.
    switch (result) {
    case BW_AddonUpdate_UpdateAvailable:
        std::printf("update available (line %ld)\n", firstOffer + 1);
        return kExitOk;
    case BW_AddonUpdate_UpToDate:
        std::printf("up to date: no line offers a later release of this add-on\n");
        return kExitFindings;
    default:
        // What the update check reports as a failed check, never as "up to date".
        std::printf("not a versions file: %s; the update check fails on it\n",
                    error.empty() ? "no line is an add-on line (NAME VERSION (ACnnn) DD/MM/YYYY)"
                                  : error.c_str());
        return kExitNotVersionsFile;
    }
}
