/*
 * Explains, for one line of a versions file and the kind the reader gave it, what in the line is
 * likely not what its writer meant. LineWarnings splits the line into fields and passes it to the
 * checker for its kind, which appends sentences to one shared list; an empty list means there is
 * nothing to report. Ignored lines are tested for the entry they resemble, while accepted entries
 * are tested for dates, options and other fields that are read differently than they look. Nothing
 * here changes the kind of a line.
 */
#include "LineWarnings.hpp"

#include "BW_Resource.hpp"
#include "ToolText.hpp"

namespace {

typedef std::vector<std::string> Warnings;

const char kDateForm[] = "DD/MM/YYYY or DD-MM-YYYY";

BW_String Field(const BW_List<BW_String>& fields, long i) {
    if (i >= fields.count || fields[i].data == nullptr)
        return BW_String("");
    return fields[i];
}

std::string Text(const BW_List<BW_String>& fields, long i) {
    return ToUTF8(Field(fields, i));
}

bool IsDigit(BW_Char c) {
    return c >= '0' && c <= '9';
}

// True for an empty string as well, so AddonProblems does not call an empty version part "not a
// number"; WarnAddon has its own warning for that.
bool AllDigits(const BW_String& s) {
    for (unsigned int i = 0; i < s.length; ++i)
        if (!IsDigit(s.data[i]))
            return false;
    return true;
}

// Tests the form only: digits everywhere but at positions 2 and 5, where "/" or "-" must stand.
// "99/99/2018" passes, and so does a mix such as "03/08-2018"; the calendar is left to NoSuchDay.
bool IsExactDate(const BW_String& s) {
    if (s.length != 10)
        return false;
    for (unsigned int i = 0; i < 10; ++i) {
        const bool separator = i == 2 || i == 5;
        if (separator ? (s.data[i] != '/' && s.data[i] != '-') : !IsDigit(s.data[i]))
            return false;
    }
    return true;
}

// Gives -1 past the end or for a character that is no digit, which lets NoSuchDay read fixed
// positions in a string of unknown length.
int Digit(const BW_String& s, unsigned int i) {
    return i < s.length && IsDigit(s.data[i]) ? s.data[i] - '0' : -1;
}

// Why a date written DD/MM/YYYY (or with a shorter year) names no day of the
// calendar, or "" when it names one or is no such date at all. The update
// check takes it anyway, as a text compared with others.
std::string NoSuchDay(const BW_String& date) {
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    // February has 29 here, so that the 29th passes when the year cannot be read.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Day and month need two digits each. In "1/8/2018" position 1 holds "/", so d2 is -1 and the
    // function stays silent.
    const int d1 = Digit(date, 0), d2 = Digit(date, 1), m1 = Digit(date, 3), m2 = Digit(date, 4);
    if (d1 < 0 || d2 < 0 || m1 < 0 || m2 < 0)
        return std::string();
    const int day = d1 * 10 + d2;
    const int month = m1 * 10 + m2;
    if (month < 1 || month > 12)
        return "there is no month " + ToUTF8(date.Substring(3, 2));
    int year = -1;
    // A year without four digits leaves -1 for unknown, so "29/02/18" is accepted.
    if (date.length >= 10 && Digit(date, 6) >= 0 && Digit(date, 7) >= 0 && Digit(date, 8) >= 0 &&
        Digit(date, 9) >= 0)
        year = Digit(date, 6) * 1000 + Digit(date, 7) * 100 + Digit(date, 8) * 10 + Digit(date, 9);
    // For "29/02/1900", 1900 divides by 100 but not by 400, so leap is false, days becomes 28 and
    // the result is "February 1900 has 28 days".
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    const int days = month == 2 && year >= 0 && !leap ? 28 : kDays[month - 1];
    if (day >= 1 && day <= days)
        return std::string();
    if (day == 0)
        return "there is no day 00";
    // The year is named only for February, the one month whose length depends on it: "31/04/2018"
    // gives "April has 30 days".
    return std::string(kMonths[month - 1]) + (year >= 0 && month == 2 ? " " + std::to_string(year) : "") +
           " has " + std::to_string(days) + " days";
}

void WarnNoSuchDay(const BW_String& date, Warnings& out) {
    const std::string why = NoSuchDay(date);
    if (!why.empty())
        out.push_back("the date \"" + ToUTF8(date) + "\" is no day of the calendar (" + why +
                      "); the update check compares it as written");
}

// Digits with at least one date-like separator between them: a date,
// perhaps in another form ("1/8/2018", "2018-08-01", "03.08.2018").
bool LooksLikeSomeDate(const BW_String& s) {
    bool digit = false, separator = false;
    for (unsigned int i = 0; i < s.length; ++i) {
        if (IsDigit(s.data[i]))
            digit = true;
        else if (s.data[i] == '/' || s.data[i] == '-' || s.data[i] == '.')
            separator = true;
        else
            return false;
    }
    return digit && separator;
}

bool Contains(const BW_String& s, const char* what) {
    return s.IndexOf(BW_String(what), 0) >= 0;
}

bool ContainsIgnoreCase(const BW_String& s, const char* what) {
    return s.IndexOfIgnoreCase(BW_String(what), 0) >= 0;
}

bool Is(const BW_String& s, const char* what) {
    return BW_String::Compare(s, 0, BW_String(what), 0, 0) == 0;
}

bool IsIgnoreCase(const BW_String& s, const char* what) {
    return BW_String::CompareIgnoreCase(s, 0, BW_String(what), 0, 0) == 0;
}

// Ignores case, unlike the tests for Edu, NoSE and NoSuite.
bool IsLanguageSuffix(const BW_String& s) {
    for (int i = 0; i < BW_LanguageCount; ++i)
        if (BW_String::CompareIgnoreCase(s, 0, gBW_Languages_Suffixes[i], 0, 0) == 0)
            return true;
    return false;
}

// Library lines know no option but NoSuite. The suffixes come from the table that IsLanguageSuffix
// searches, so the hint and the test stay in step.
std::string KnownOptions(bool addon) {
    if (!addon)
        return "NoSuite";
    std::string known = "Edu, NoSE, NoSuite and the language suffixes";
    for (int i = 0; i < BW_LanguageCount; ++i)
        known += " " + ToUTF8(gBW_Languages_Suffixes[i]);
    return known;
}

// Options are compared exactly; a token that differs only in case is the
// likeliest slip.
void WarnUnknownOptions(const BW_List<BW_String>& fields, long first, bool addon, Warnings& out) {
    static const char* const kTokens[] = {"Edu", "NoSE", "NoSuite"};
    for (long i = first; i < fields.count; ++i) {
        const BW_String option = Field(fields, i);
        if (option.length == 0 || Is(option, "NoSuite") ||
            (addon && (Is(option, "Edu") || Is(option, "NoSE") || IsLanguageSuffix(option))))
            continue;
        std::string warning = "option \"" + ToUTF8(option) + "\" is not known and is ignored";
        bool hinted = false;
        for (const char* token : kTokens) {
            // On a library line only NoSuite may be suggested: "nosuite" gets the spelling hint
            // there, while "edu" gets the list of known options, because "Edu" would be reported
            // as unknown too.
            if ((addon || Is(BW_String(token), "NoSuite")) && IsIgnoreCase(option, token)) {
                warning += " (options are compared exactly: write \"" + std::string(token) + "\")";
                hinted = true;
            }
        }
        if (!hinted)
            warning += " (known: " + KnownOptions(addon) + ")";
        out.push_back(warning);
    }
}

// The reasons an add-on-like line fails the add-on test.
std::vector<std::string> AddonProblems(const BW_List<BW_String>& fields) {
    // Version, host mark and date are each tested even if an earlier one has failed, so that a
    // single warning can name all the reasons.
    std::vector<std::string> problems;
    const BW_String version = Field(fields, 1);
    BW_List<BW_String> parts;
    version.Split(parts, '.');
    if (parts.count < 4) {
        problems.push_back("the version \"" + ToUTF8(version) + "\" has " + std::to_string(parts.count) +
                           " part(s); an add-on version is four numbers joined by dots");
    } else {
        for (long i = 0; i < 4; ++i)
            if (!AllDigits(Field(parts, i))) {
                problems.push_back("the version part \"" + Text(parts, i) + "\" is not a number");
                break;
            }
    }
    if (fields.count < 3) {
        problems.push_back("the host mark (third field, e.g. \"(AC220)\") is missing");
    } else {
        const BW_String host = Field(fields, 2);
        const bool opens = host.StartsWith(BW_String("(AC"), 0);
        const bool closes = host.length > 0 && host.data[host.length - 1] == ')';
        // For "(AC220)", 7 - 4 = 3 characters from position 3 leave "220". "(AC)" leaves an empty
        // middle, which AllDigits lets pass.
        if (!opens || !closes || host.length < 4 || !AllDigits(host.Substring(3, host.length - 4)))
            problems.push_back("the host mark \"" + ToUTF8(host) +
                               "\" is not \"(AC\" followed by digits and \")\", e.g. \"(AC220)\"");
    }
    if (fields.count < 4) {
        problems.push_back("the release date (fourth field) is missing");
    } else if (!IsExactDate(Field(fields, 3))) {
        problems.push_back("the date \"" + Text(fields, 3) + "\" is not " + kDateForm);
    }
    return problems;
}

bool LooksLikeAddon(const BW_List<BW_String>& fields) {
    if (fields.count < 2 || Field(fields, 0).length == 0)
        return false;
    const BW_String version = Field(fields, 1);
    const bool versionLike = version.length > 0 && IsDigit(version.data[0]) && Contains(version, ".") &&
                             !LooksLikeSomeDate(version);
    return versionLike || (fields.count >= 3 && Contains(Field(fields, 2), "AC"));
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "; ") + p;
    return out;
}

// Gives at most one warning, trying the plain causes before the guesses by resemblance. Text that
// resembles no entry gets none, so ordinary remarks in the file do not count as findings.
void WarnIgnored(BW_List<BW_String>& lines, long index, Warnings& out) {
    const BW_String& line = lines[index];
    if (line.data == nullptr || line.length == 0)
        return;
    if (line.StartsWith(BW_String("#"), 0)) {
        out.push_back(
            "this text line belongs to nothing: a \"#\" line must directly follow a message, library "
            "or add-on line, or another text line");
        return;
    }
    const BW_String trimmed = line.THIS_Trim(true, false, true);
    if (trimmed.length > 0 && trimmed.length < line.length) {
        BW_List<BW_String> rest;
        trimmed.SplitBySpaces(rest);
        // An indented line is reported here only if the trimmed text would count as an entry: it
        // passes the version format check or has MESSAGE in its first field. Other indented text
        // goes on to the checks below.
        if (BW_AddonUpdate_CheckVersionFormat(rest) != BW_AddonUpdate_NotVersionLine ||
            Field(rest, 0).IndexOf(BW_String("MESSAGE"), 0) >= 0) {
            out.push_back("begins with a blank, so its first field is empty and it is not read as an entry");
            return;
        }
    }
    BW_List<BW_String> fields;
    line.SplitBySpaces(fields);
    // The order matters where a line fits two tests: "OrvaLib 2018-08-01 (AC220)" has a date as
    // second field, but the "AC" in the third makes it an add-on line, so the library advice is
    // not given.
    if (LooksLikeAddon(fields)) {
        out.push_back("looks like an add-on line but is ignored: " + Joined(AddonProblems(fields)));
    } else if (fields.count >= 2 && LooksLikeSomeDate(Field(fields, 1))) {
        out.push_back("looks like a library line but is ignored: the date \"" + Text(fields, 1) +
                      "\" is not " + kDateForm);
    } else if (ContainsIgnoreCase(Field(fields, 0), "message")) {
        out.push_back("an announcement needs MESSAGE, in capitals, in its first field");
    }
}

void WarnAddon(const BW_List<BW_String>& fields, Warnings& out) {
    BW_String date = Field(fields, 3);
    WarnNoSuchDay(date, out);
    if (date.length < 10)
        out.push_back("the date \"" + ToUTF8(date) +
                      "\" is taken, but its year is not four digits: it reads as " +
                      ToUTF8(BW_AddonUpdate_FormatDate(date)) + " and compares wrongly with other dates");
    else if (date.length > 10)
        out.push_back("the date \"" + ToUTF8(date) + "\" has characters after the year, which are ignored");

    BW_List<BW_String> parts;
    Field(fields, 1).Split(parts, '.');
    if (parts.count > 4)
        out.push_back("the version \"" + Text(fields, 1) +
                      "\" has more than four parts; only the first four count");
    for (long i = 0; i < 4 && i < parts.count; ++i)
        if (Field(parts, i).length == 0) {
            out.push_back("the version \"" + Text(fields, 1) + "\" has an empty part, which reads as 0");
            break;
        }
    // The shortest mark with two digits, "(AC22)", has six characters; "(AC)" and "(AC2)" fall
    // below that.
    if (Field(fields, 2).length < 6)
        out.push_back("the host mark \"" + Text(fields, 2) + "\" names no host release (it reads as 0)");
    WarnUnknownOptions(fields, 4, true, out);
}

void WarnLibrary(const BW_List<BW_String>& fields, Warnings& out) {
    WarnNoSuchDay(Field(fields, 1), out);
    if (ContainsIgnoreCase(Field(fields, 0), "message"))
        out.push_back("is read as a library named \"" + Text(fields, 0) +
                      "\"; an announcement needs MESSAGE, in capitals, in its first field");
    WarnUnknownOptions(fields, 2, false, out);
}

void WarnMessage(BW_List<BW_String>& lines, long index, const BW_List<BW_String>& fields, Warnings& out) {
    // Either day may be left out. An empty one skips the form test, and NoSuchDay finds no digits
    // in it, so nothing is reported. A date in the wrong form gets that one warning and no
    // calendar warning on top.
    for (long i = 1; i <= 2 && i < fields.count; ++i) {
        const BW_String date = Field(fields, i);
        if (date.length > 0 && !IsExactDate(date))
            out.push_back(std::string(i == 1 ? "the first" : "the last") + " day \"" + ToUTF8(date) +
                          "\" is not " + kDateForm);
        else
            WarnNoSuchDay(date, out);
    }
    // Only fields with content count, and one warning covers them all.
    for (long i = 3; i < fields.count; ++i)
        if (Field(fields, i).length > 0) {
            out.push_back("fields after the two dates are ignored");
            break;
        }
    // The message's text lines, as the reader joins them.
    long last = index;
    const BW_String text = BW_AddonUpdate_ReadText(last, lines);
    const int secure = text.IndexOf(BW_String("https://"), 0);
    const int link = text.IndexOf(BW_String("http://"), 0);
    if (secure >= 0 && (link < 0 || secure < link))
        out.push_back(
            "the address beginning \"https://\" is not taken as the message's link: only one beginning "
            "\"http://\" is");
}

} // namespace

// kind must be what the reader made of this same line, and index must lie within lines, which is
// not checked. Comment and text lines get no warnings of their own; a message's text is examined
// together with the message.
std::vector<std::string> LineWarnings(BW_List<BW_String>& lines, long index, BW_AddonUpdate_LineKind kind) {
    Warnings out;
    BW_List<BW_String> fields;
    lines[index].SplitBySpaces(fields);
    switch (kind) {
    case BW_AddonUpdate_LineIgnored:
        WarnIgnored(lines, index, out);
        break;
    case BW_AddonUpdate_LineAddon:
        WarnAddon(fields, out);
        break;
    case BW_AddonUpdate_LineLibrary:
        WarnLibrary(fields, out);
        break;
    case BW_AddonUpdate_LineMessage:
        WarnMessage(lines, index, fields, out);
        break;
    case BW_AddonUpdate_LineComment:
    case BW_AddonUpdate_LineText:
        break;
    }
    return out;
}
