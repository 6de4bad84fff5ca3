/*
 * Takes a resource file from disk to values in steps: ReadResourceFile gives the bytes,
 * SplitResourceLines the lines with their tokens, and the last two functions read one line's
 * tokens. Each returns false at its first failure with error filled in. Only ReadResourceFile sets
 * error.file; the others leave it empty.
 */
#include "dg/ResourceSyntax.hpp"

#include "resources/HostLanguage.hpp"

#include <fstream>
#include <sstream>

namespace orva::dg {

bool ReadResourceFile(const std::string& path, std::string& bytes, ResourceError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = ResourceError{0, ResourceError::Kind::CannotRead, path};
        error.file = path;
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    // Tests for a read failure on in alone: an empty file sets a fail bit on content, yet counts
    // as read, with no bytes.
    if (in.bad()) {
        error = ResourceError{0, ResourceError::Kind::CannotRead, path};
        error.file = path;
        return false;
    }
    bytes = content.str();
    return true;
}

bool SplitResourceLines(const std::string& utf8, std::vector<TextLine>& lines, ResourceError& error) {
    LineFault fault;
    if (ReadTextLines(utf8, lines, fault))
        return true;
    error = ResourceError(fault);
    return false;
}

bool ReadLocalisedStatement(const TextLine& line, const char* usage, LocalisedText& text,
                            ResourceError& error) {
    const auto& t = line.tokens;
    int language = -1;
    std::size_t textIndex = 1;
    // With three tokens the middle one must be an unquoted language; a quoted one ends in
    // WrongArguments.
    if (t.size() == 3 && !t[1].quoted) {
        language = LanguageIndexOfSuffix(t[1].text);
        if (language < 0) {
            error = ResourceError{line.number, ResourceError::Kind::UnknownLanguage, t[1].text};
            return false;
        }
        textIndex = 2;
    } else if (t.size() != 2) {
        error = ResourceError{line.number, ResourceError::Kind::WrongArguments, usage};
        return false;
    }
    if (!t[textIndex].quoted) {
        error = ResourceError{line.number, ResourceError::Kind::WrongArguments, usage};
        return false;
    }
    // Checked before Set, which would overwrite the earlier text. The common text and each
    // language count separately.
    if (language >= 0 ? text.HasOwn(language) : text.HasCommon()) {
        error = ResourceError{line.number, ResourceError::Kind::DuplicateText,
                              language >= 0 ? LanguageSuffix(language) : ""};
        return false;
    }
    text.Set(language, t[textIndex].text, SpanOf(line, t[textIndex]));
    return true;
}

bool ReadResourceNumber(const TextLine& line, std::size_t index, long minimum, long maximum, short& value,
                        ResourceError& error) {
    long v = 0;
    // The index is tested first, so a missing token is not read; it is reported as BadNumber with
    // an empty detail.
    if (index >= line.tokens.size() || !ParseTextInteger(line.tokens[index], minimum, maximum, v)) {
        error = ResourceError{line.number, ResourceError::Kind::BadNumber,
                              index < line.tokens.size() ? line.tokens[index].text : std::string()};
        return false;
    }
    // Loses nothing as long as the caller's minimum and maximum lie within a short.
    value = static_cast<short>(v);
    return true;
}

} // namespace orva::dg
