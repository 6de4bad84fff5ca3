// DG's save and folder dialogs, shown through the user at the screen.
#include "DG.hpp"

#include "dg/DialogManager.hpp"
#include "dg/DocumentsFolder.hpp"
#include "dg/FileTypeRegistry.hpp"
#include "io/IOPathCodec.hpp"
#include "resources/HostTexts.hpp"
#include "screen/Screen.hpp"
#include "screen/User.hpp"

#include <sys/stat.h>
#include <vector>

namespace {

GS::UniString HostString(orva::HostText id) {
    return GS::UniString(orva::Text(id).c_str(), GS::CC_UTF8);
}

// A null result means nobody can answer: both Invoke methods then return false without showing a
// dialog.
orva::screen::User* AnsweringUser() {
    return orva::screen::Screen::Get().AnsweringUser();
}

constexpr std::size_t kNpos = GS::UniString::npos;

// Folds A to Z only. Other letters must match exactly, so an accented capital differs from its
// small form.
GS::UniChar Lower(GS::UniChar c) {
    return c >= 'A' && c <= 'Z' ? static_cast<GS::UniChar>(c - 'A' + 'a') : c;
}

bool EndsWithIgnoringCase(const GS::UniString& text, const GS::UniString& suffix) {
    // Needed before the subtraction below, which is unsigned and would wrap to a huge index for a
    // suffix longer than the text.
    if (suffix.GetLength() > text.GetLength())
        return false;
    const std::size_t from = text.GetLength() - suffix.GetLength();
    for (std::size_t i = 0; i < suffix.GetLength(); ++i)
        if (Lower(text[from + i]) != Lower(suffix[i]))
            return false;
    return true;
}

// The ";"-separated extensions, each as ".ext".
std::vector<GS::UniString> DottedExtensions(const GS::UniString& extensions) {
    std::vector<GS::UniString> dotted;
    std::size_t from = 0;
    // The bound includes the length so that the last piece is handled too; from then becomes
    // length + 1 and ends the loop. "dwg;;dxf" has 8 units: the pieces start at 0, 4 and 5, the
    // empty one at 4 is dropped, and from = 9 stops.
    while (from <= extensions.GetLength()) {
        std::size_t end = extensions.FindFirst(';', from);
        if (end == kNpos)
            end = extensions.GetLength();
        GS::UniString one = extensions.GetSubstring(from, end - from);
        if (!one.IsEmpty())
            dotted.push_back(GS::UniString(".").Append(one));
        from = end + 1;
    }
    return dotted;
}

// Something other than a folder is there (a file, a link, a device): saving
// would replace it. A folder is left to the write, which cannot open it.
bool WouldReplace(const IO::Location& file) {
    GS::UniString path;
    std::string bytes;
    if (file.ToPath(&path) != NoError || !IO::PathCodec::Encode(path, &bytes))
        return false;
    struct stat st;
    // lstat looks at the entry itself, so a link whose target is missing still counts as something
    // there.
    if (::lstat(bytes.c_str(), &st) != 0)
        return false;
    // stat follows links, so a link to a folder is treated as a folder. For a broken link stat
    // fails and the answer is true.
    return !(::stat(bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

} // namespace

namespace DG {

SystemDialog::~SystemDialog() = default;

void SystemDialog::SetTitle(const GS::UniString& title) {
    title_ = title;
}

// folder, name and filters are what the add-on asks for; chosen and chosenFilter hold the answer
// and are handed out only while confirmed is true.
struct FileDialog::Impl {
    struct Filter {
        GS::UniString description;
        GS::UniString extensions;
        short option;
    };
    Type type;
    std::vector<Filter> filters;
    IO::Location folder;
    GS::UniString name;
    IO::Location chosen;
    std::size_t chosenFilter = 0;
    bool confirmed = false;
};

FileDialog::FileDialog(Type type) : impl_(std::make_unique<Impl>()) {
    impl_->type = type;
}

FileDialog::~FileDialog() = default;

// The filter keeps its own copies of the texts, so it outlives the manager that registered the
// type. A refused type takes no index: GetSelectedFilter counts only the filters accepted here.
bool FileDialog::AddFilter(FTM::TypeID type, short extensionOption) {
    const FTM::FileType* fileType = orva::dg::FindFileType(type);
    if (fileType == nullptr || !fileType->IsVisible())
        return false;
    impl_->filters.push_back({fileType->GetDescription(), fileType->GetExtensions(), extensionOption});
    return true;
}

void FileDialog::SetFolder(const IO::Location& folder) {
    impl_->folder = folder;
}

bool FileDialog::SelectFile(const IO::Location& file, bool /*select*/) {
    GS::UniString path;
    if (file.ToPath(&path) != NoError)
        return false;
    const std::size_t slash = path.FindLast('/');
    // A bare name replaces only the proposed name and leaves the folder as it was set.
    if (slash == kNpos) {
        impl_->name = path;
        return true;
    }
    // The split is done on a copy, so a failure leaves both the folder and the name untouched.
    // "/a/plan.dwg" gives the folder "/a" and the name "plan.dwg".
    IO::Location folder = file;
    IO::Name name;
    if (folder.MoveLastLocalName(&name) != NoError)
        return false;
    impl_->folder = folder;
    impl_->name = name.ToString();
    return true;
}

bool FileDialog::Invoke() {
    // Cleared before any return, so that a cancelled or refused call does not report the file of
    // an earlier one.
    impl_->confirmed = false;
    orva::screen::User* user = AnsweringUser();
    if (impl_->type != Save || user == nullptr)
        return false;
    orva::screen::SaveDialogView view;
    view.title = GetTitle().IsEmpty() ? HostString(orva::HostText::SaveTitle) : GetTitle();
    // As a desktop host does, the dialog opens in the user's documents
    // folder unless the add-on names one.
    view.folder = impl_->folder.IsEmpty() ? orva::dg::DocumentsFolder() : impl_->folder;
    view.name = impl_->name;
    for (const auto& filter : impl_->filters)
        view.filters.push_back({filter.description, filter.extensions});

    // Comes round again only after a refused replacement; every other path returns. Changes made
    // to view carry over to the next showing.
    for (;;) {
        std::optional<orva::screen::SaveChoice> choice;
        {
            // The inner block ends the modal scope as soon as the user has answered, so the
            // replace question opens a scope of its own instead of nesting in this one.
            orva::dg::DialogManager::ModalWindowScope modal;
            orva::dg::DialogManager::Get().Flush(true);
            choice = user->Save(view);
        }
        if (!choice || choice->file.IsEmpty())
            return false;
        // An index outside the filters falls back to 0. With no filters 0 is out of range as well,
        // which is why the next test checks it again.
        const std::size_t filter = choice->filter < impl_->filters.size() ? choice->filter : 0;
        IO::Location file = choice->file;
        // Done before WouldReplace, so the question is about the name that will really be written.
        // With "dwg;dxf", "plan" becomes "plan.dwg", while "plan.DXF" already has a listed
        // extension and stays.
        if (filter < impl_->filters.size() && impl_->filters[filter].option == AddExtension) {
            const auto extensions = DottedExtensions(impl_->filters[filter].extensions);
            GS::UniString path;
            file.ToPath(&path);
            bool has = false;
            for (const auto& extension : extensions)
                has = has || EndsWithIgnoringCase(path, extension);
            if (!has && !extensions.empty())
                file = IO::Location(path.Append(extensions.front()));
        }
        // A file that is there is replaced only when the user says so; else
        // the dialog comes back with the name chosen, as desktop dialogs do.
        if (WouldReplace(file)) {
            bool replace = false;
            {
                orva::dg::DialogManager::ModalWindowScope modal;
                replace = user->ConfirmReplace(orva::screen::ReplaceView{view.title, file});
            }
            // Tested before the answer is used: if nobody is left to answer, the save counts as
            // cancelled and the loop does not ask again.
            if (AnsweringUser() == nullptr)
                return false;
            if (!replace) {
                IO::Location folder = file;
                IO::Name name;
                // The name put back includes any extension added above. If the location cannot be
                // split, the dialog returns with its previous folder and name.
                if (folder.MoveLastLocalName(&name) == NoError) {
                    view.folder = folder;
                    view.name = name.ToString();
                }
                continue;
            }
        }
        impl_->chosen = file;
        impl_->chosenFilter = filter;
        impl_->confirmed = true;
        return true;
    }
}

std::size_t FileDialog::GetSelectedFileCount() const {
    return impl_->confirmed ? 1 : 0;
}

IO::Location FileDialog::GetSelectedFile(std::size_t index) const {
    return impl_->confirmed && index == 0 ? impl_->chosen : IO::Location();
}

// 0 stands for the first filter and also for no confirmed choice; GetSelectedFileCount tells the
// two apart.
std::size_t FileDialog::GetSelectedFilter() const {
    return impl_->confirmed ? impl_->chosenFilter : 0;
}

FolderDialog::FolderDialog() = default;

FolderDialog::~FolderDialog() = default;

void FolderDialog::SetFolder(const IO::Location& folder) {
    start_ = folder;
}

bool FolderDialog::Invoke() {
    // Emptied first, so that GetFolder gives an empty location after a cancelled call, not the
    // folder of an earlier one.
    chosen_ = IO::Location();
    orva::screen::User* user = AnsweringUser();
    if (user == nullptr)
        return false;
    orva::screen::FolderDialogView view;
    view.title = GetTitle().IsEmpty() ? HostString(orva::HostText::FolderTitle) : GetTitle();
    view.folder = start_.IsEmpty() ? orva::dg::DocumentsFolder() : start_;
    std::optional<IO::Location> folder;
    {
        orva::dg::DialogManager::ModalWindowScope modal;
        orva::dg::DialogManager::Get().Flush(true);
        folder = user->ChooseFolder(view);
    }
    if (!folder || folder->IsEmpty())
        return false;
    chosen_ = *folder;
    return true;
}

IO::Location FolderDialog::GetFolder() const {
    return chosen_;
}

} // namespace DG
