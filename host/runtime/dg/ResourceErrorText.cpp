/*
 * Turns a ResourceError into one message. Most kinds only put the fault into words in the switch,
 * and the last line sets file and line number before them. Errors without such a place, or with a
 * description of their own, return directly from the switch. What detail and other mean depends on
 * the kind, so the arguments must match what the reader stored.
 */
#include "dg/ResourceError.hpp"

#include "resources/HostTexts.hpp"
#include "resources/LineReader.hpp"

namespace orva::dg {

std::string DescribeResourceError(const ResourceError& error) {
    using Kind = ResourceError::Kind;
    const std::string& d = error.detail;
    std::string what;
    // A new kind needs a case here: without one, what stays empty and the message gives only the
    // place.
    switch (error.kind) {
    case Kind::None:
        return std::string();
    // No line can be named for a file that was not read. detail holds the path too, and serves
    // when file is not set.
    case Kind::CannotRead:
        return Format(HostText::ResourceCannotRead, {error.file.empty() ? d : error.file});
    // The line reader's fault carries its own line and is described by its own function.
    case Kind::Lexical:
        return DescribeLineFault(error.file, error.lexical);
    case Kind::UnknownStatement:
        what = Format(HostText::ResourceUnknownStatement, {d});
        break;
    case Kind::WrongArguments:
        what = Format(HostText::ResourceWrongArguments, {d});
        break;
    case Kind::BadNumber:
        what = Format(HostText::ResourceBadNumber, {d});
        break;
    case Kind::UnknownKind:
        what = Format(HostText::ResourceUnknownKind, {d});
        break;
    case Kind::UnknownLanguage:
        what = Format(HostText::ResourceUnknownLanguage, {d});
        break;
    case Kind::UnknownOption:
        what = Format(HostText::ResourceUnknownOption, {d});
        break;
    case Kind::DuplicateResource:
        what = Format(HostText::ResourceDuplicateResource, {d});
        break;
    case Kind::DuplicateItem:
        what = Format(HostText::ResourceDuplicateItem, {d});
        break;
    case Kind::DuplicateText:
        // An empty detail means the common text, which has no language suffix to name.
        what = d.empty() ? Text(HostText::ResourceDuplicateCommonText)
                         : Format(HostText::ResourceDuplicateText, {d});
        break;
    case Kind::OutsideResource:
        what = Format(HostText::ResourceOutsideResource, {d});
        break;
    case Kind::OutsideItem:
        what = Format(HostText::ResourceOutsideItem, {d});
        break;
    case Kind::MissingIcon:
        what = Format(HostText::ResourceMissingIcon, {d});
        break;
    case Kind::OptionNotForKind:
        what = Format(HostText::ResourceOptionNotForKind, {d, error.other});
        break;
    case Kind::BadRange:
        what = Format(HostText::ResourceBadRange, {d, error.other});
        break;
    case Kind::MissingGroup:
        what = Format(HostText::ResourceMissingGroup, {d});
        break;
    case Kind::TwoChosen:
        what = Format(HostText::ResourceTwoChosen, {d, error.other});
        break;
    }
    return Format(HostText::ResourceAt, {error.file, std::to_string(error.line), what});
}

} // namespace orva::dg
