/*
 * Reads a project description line by line and applies each statement to the project at once, so
 * statement order matters and an error leaves the earlier lines applied. The text is first split
 * into tokens; each line's first word is then matched against a table of forms, and its arguments
 * are checked as the statement is carried out. Loading from disk adds only the reading and the
 * base folder for relative paths.
 */
#include "ProjectDescription.hpp"

#include "io/IOPathCodec.hpp"
#include "io/SmallTextFile.hpp"
#include "resources/HostTexts.hpp"
#include "resources/LineReader.hpp"

#include <filesystem>
#include <set>

namespace orva {

namespace {

struct Form {
    const char* word;
    const char* usage;
    // True when a second line with this word is an error.
    bool once;
};

const Form kForms[] = {
    {"project", "project \"PATH\"", true},
    {"library", "library \"PATH\"", false},
    {"embedded-library", "embedded-library \"PATH\"", true},
    {"missing-part", "missing-part \"NAME\" object|window|door|lamp|macro", false},
    {"rendering-engine", "rendering-engine NUMBER", true},
};

std::string At(const std::string& name, int line) {
    return name + ":" + std::to_string(line) + ": ";
}

// Normalizing works on the text alone and does not consult the disk: base "/work/house" with
// "../Lib" gives "/work/Lib", whether or not it exists.
IO::Location LocationOf(const std::string& baseFolder, const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path given(path);
    const std::string full =
        (given.is_absolute() ? given : fs::path(baseFolder) / given).lexically_normal().string();
    return IO::Location(IO::PathCodec::Decode(full.data(), full.size()));
}

// One line that has the right form; false with the problem in `error`.
bool ApplyLine(const Form& form, const TextLine& line, const std::string& baseFolder, Project& project,
               std::string& error) {
    // The caller has already refused lines with fewer than two tokens, so t[1] can be read without
    // a size check.
    const std::vector<TextToken>& t = line.tokens;
    const std::string word = form.word;
    if (word == "rendering-engine") {
        long number = 0;
        // The number must be a bare word: rendering-engine "2" in quotes gets the usage message.
        if (t.size() != 2 || t[1].quoted || !ParseTextInteger(t[1], 1, 1000000, number)) {
            error = Format(HostText::ProjectUsage, {form.usage});
            return false;
        }
        if (project.engines.ChangeToNumber(static_cast<int>(number)) != NoError) {
            error = Format(HostText::ProjectNoSuchEngine,
                           {std::to_string(number), std::to_string(EXPGetRendCount())});
            return false;
        }
        return true;
    }
    if (word == "missing-part") {
        // A wrong token count or a quoted kind also yields APILib_NoKind, so the test below
        // catches these together with unknown words.
        const API_LibTypeID kind =
            t.size() == 3 && !t[2].quoted ? LibraryPartKindOfWord(t[2].text) : APILib_NoKind;
        if (!t[1].quoted || t[1].text.empty() || kind == APILib_NoKind) {
            error = Format(HostText::ProjectUsage, {form.usage});
            return false;
        }
        project.libraries.Parts().AddMissing(GS::UniString(t[1].text.c_str(), GS::CC_UTF8), kind);
        return true;
    }
    // The three remaining statements share one shape: the word and a single quoted, non-empty
    // path.
    if (t.size() != 2 || !t[1].quoted || t[1].text.empty()) {
        error = Format(HostText::ProjectUsage, {form.usage});
        return false;
    }
    const IO::Location location = LocationOf(baseFolder, t[1].text);
    if (word == "project") {
        project.file.Set(location);
        return true;
    }
    const GSErrCode added =
        word == "library" ? project.libraries.Add(location) : project.libraries.AddEmbedded(location);
    if (added == APIERR_BADPARS) {
        error = Format(HostText::ProjectNotAFolder, {t[1].text});
        return false;
    }
    if (added != NoError) {
        // The folder is a library already: it cannot become the embedded one too.
        error = Format(HostText::ProjectLineTwice, {t[1].text});
        return false;
    }
    return true;
}

} // namespace

bool ParseProjectDescription(const std::string& utf8, const std::string& name, const std::string& baseFolder,
                             Project& project, std::string& error) {
    std::vector<TextLine> lines;
    LineFault fault;
    if (!ReadTextLines(utf8, lines, fault)) {
        error = DescribeLineFault(name, fault);
        return false;
    }
    // Holds only the words that may appear once.
    std::set<std::string> seen;
    for (const TextLine& line : lines) {
        const Form* form = nullptr;
        // A quoted first word matches no form, so "project" in quotes is an unknown statement.
        for (const Form& f : kForms)
            if (!line.tokens[0].quoted && line.tokens[0].text == f.word)
                form = &f;
        if (form == nullptr) {
            error = At(name, line.number) + Format(HostText::ProjectUnknownStatement, {line.tokens[0].text});
            return false;
        }
        // The once test comes first, so repeatable words never enter the set. The word is recorded
        // before its arguments are checked.
        if (form->once && !seen.insert(form->word).second) {
            error = At(name, line.number) + Format(HostText::ProjectLineTwice, {form->word});
            return false;
        }
        if (line.tokens.size() < 2) {
            error = At(name, line.number) + Format(HostText::ProjectUsage, {form->usage});
            return false;
        }
        if (!ApplyLine(*form, line, baseFolder, project, error)) {
            // ApplyLine gives the bare problem; the place is put in front here, as in
            // "house.txt:3: ".
            error = At(name, line.number) + error;
            return false;
        }
    }
    return true;
}

bool LoadProjectDescription(const std::string& path, Project& project, std::string& error) {
    std::string bytes;
    const SmallTextFile read = ReadSmallTextFile(path, bytes);
    if (read != SmallTextFile::Read) {
        const HostText message = read == SmallTextFile::Folder     ? HostText::ProjectIsFolder
                                 : read == SmallTextFile::TooLarge ? HostText::ProjectTooLarge
                                 : read == SmallTextFile::NotText  ? HostText::ProjectNotText
                                                                   : HostText::ProjectCannotRead;
        error = Format(message, {path});
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    // A relative description path is resolved against the current folder. If that folder cannot be
    // determined, the error-code overload returns an empty path instead of throwing, and the base
    // stays relative.
    const std::string base = (file.is_absolute() ? file : fs::current_path(ec) / file).parent_path().string();
    return ParseProjectDescription(bytes, path, base, project, error);
}

} // namespace orva
