/*
 * Keeps a path as UTF-16 text and edits it name by name, without asking the file system. Names are
 * checked with Name::IsValid before they go in or out, and ToUTF8POSIXPath turns the text into
 * bytes through PathCodec. A failed AppendToLocal or MoveLastLocalName leaves the path unchanged.
 */
#include "IO.hpp"
#include "io/IOPathCodec.hpp"

namespace IO {

namespace {
constexpr GS::UniChar Slash = '/';

// Length of the text without its final "/" characters (a lone "/" stays).
std::size_t TrimmedLength(const GS::UniString& path) {
    std::size_t n = path.GetLength();
    while (n > 1 && path[n - 1] == Slash)
        --n;
    return n;
}
} // namespace

Location::Location(const Location& parent, const Name& name) : path_(parent.path_) {
    // A constructor has no error to return, so a bad name or an empty parent shows as an empty
    // location.
    if (AppendToLocal(name) != NoError)
        path_ = GS::UniString();
}

GSErrCode Location::ToPath(GS::UniString* path) const {
    if (path == nullptr || IsEmpty())
        return ErrorBadParameter;
    *path = path_;
    return NoError;
}

GSErrCode Location::ToUTF8POSIXPath(InlineText* path) const {
    std::string bytes;
    if (path == nullptr || IsEmpty() || !PathCodec::Encode(path_, &bytes))
        return ErrorBadParameter;
    path->Assign(bytes.data(), bytes.size());
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& name) {
    if (IsEmpty() || !name.IsValid())
        return ErrorBadParameter;
    if (!path_.EndsWith(Slash))
        path_.Append(GS::UniString(&Slash, 1));
    path_.Append(name.ToString());
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const {
    Location copy(*this);
    return copy.MoveLastLocalName(name);
}

GSErrCode Location::MoveLastLocalName(Name* name) {
    // "/usr/lib/" is cut to "/usr/lib", giving the name "lib" and leaving "/usr"; "/usr" in turn
    // leaves "/". A lone "/" or a text without a slash has no name to give and fails.
    const std::size_t end = TrimmedLength(path_);
    const GS::UniString trimmed = path_.GetSubstring(0, end);
    const std::size_t slash = trimmed.FindLast(Slash);
    if (IsEmpty() || slash == GS::UniString::npos || slash + 1 >= end)
        return ErrorBadParameter;
    const Name last(trimmed.GetSubstring(slash + 1, end - slash - 1));
    if (!last.IsValid())
        return ErrorBadParameter;
    if (name != nullptr)
        *name = last;
    path_ = trimmed.GetSubstring(0, slash == 0 ? 1 : slash);
    return NoError;
}

} // namespace IO
