/*
 * Turns each window, alert or file dialog it is given into a PNG and a Picture record. The Add
 * methods follow one path: a text drawing of the content serves as fingerprint to skip repeats,
 * then the picture is named, checked, painted and handed to Keep, which writes it. Begin sets the
 * part and language that names, folders and fingerprints depend on, so it comes before the first
 * Add.
 */
#include "PictureBook.hpp"

#include "HostDialogPictures.hpp"
#include "PictureStyle.hpp"
#include "TextBlock.hpp"
#include "WindowPicture.hpp"
#include "screen/TextDrawing.hpp"

#include <filesystem>

namespace orva::pictures {

// The context is made from the parameter because fonts_ is declared after context_ and is not yet
// bound at that point. Only a reference is kept, so the font set must outlive the book.
PictureBook::PictureBook(std::string folder, const typeset::FontSet& fonts)
    : folder_(std::move(folder)), context_(fonts.NewContext("int")), fonts_(fonts), language_("int") {}

void PictureBook::Begin(const std::string& part, const std::string& language) {
    // A state of a window that an earlier part of the same language drew
    // (the result window while it checks, before each result) is drawn once.
    if (language != language_) {
        context_ = fonts_.NewContext(language);
        fingerprints_.clear();
    }
    part_ = part;
    language_ = language;
    // Numbering starts again with each part, while fingerprints last as long as the language. A
    // part name used twice in a language would therefore give the same file names again.
    counts_.clear();
}

// Inserts as it tests, so a second call with the same text returns false. The Add methods ask this
// before NextKey, so a repeat uses up no number.
bool PictureBook::IsNew(const std::string& fingerprint) {
    return fingerprints_.insert(fingerprint).second;
}

std::string PictureBook::NextKey(const std::string& what) {
    const int n = ++counts_[what];
    const std::string key = part_ + "-" + what;
    return n == 1 ? key : key + "-" + std::to_string(n);
}

void PictureBook::Keep(Picture picture, const Canvas& canvas) {
    picture.language = language_;
    picture.file = language_ + "/" + picture.key + ".png";
    picture.width = canvas.Width();
    picture.height = canvas.Height();
    std::error_code ec;
    // The error code is left unread: if the folder could not be made, WritePng fails next and
    // supplies the message.
    std::filesystem::create_directories(folder_ + "/" + language_, ec);
    std::string error;
    // A picture that was not written is left out of pictures_, so the index does not link to it.
    // Its fingerprint and number stay used.
    if (!canvas.WritePng(folder_ + "/" + picture.file, error)) {
        errors_.push_back(error);
        return;
    }
    pictures_.push_back(std::move(picture));
}

void PictureBook::CheckCharacters(const std::vector<std::string>& texts, Picture& picture) {
    for (const std::string& text : texts) {
        const typeset::TextBlock block(context_.get(), text, typeset::TextStyle{});
        for (char32_t c : block.MissingCharacters()) {
            // The item stays 0, which makes the reports leave out the "item N" prefix.
            Finding f;
            f.kind = Finding::Kind::MissingCharacter;
            f.detail = typeset::DescribeCharacter(c);
            picture.findings.push_back(f);
        }
    }
}

void PictureBook::AddWindow(const dg::Dialog& window) {
    if (!IsNew("window\n" + screen::DrawWindow(window)))
        return;
    Picture picture;
    picture.key = NextKey(std::to_string(window.ResourceNumber()));
    picture.kind = Picture::Kind::Window;
    picture.resource = window.ResourceNumber();
    picture.title = window.Title().ToUTF8();
    picture.findings = CheckWindow(context_.get(), window, icons_);
    CheckCharacters({picture.title}, picture);
    // Painting does not read the record, so moving it in the same call is harmless in either order
    // of evaluation.
    Keep(std::move(picture), PaintWindow(context_.get(), window, icons_));
}

void PictureBook::AddAlert(const screen::AlertView& alert) {
    if (!IsNew("alert\n" + screen::DrawAlert(alert)))
        return;
    Picture picture;
    picture.key = NextKey("alert");
    picture.kind = Picture::Kind::Alert;
    picture.title = alert.title.IsEmpty() ? alert.largeText.ToUTF8() : alert.title.ToUTF8();
    // Takes the alert's own title, not picture.title, which may be a copy of the large text and
    // would then be checked twice.
    std::vector<std::string> texts = {alert.title.ToUTF8(), alert.largeText.ToUTF8(),
                                      alert.smallText.ToUTF8()};
    for (const GS::UniString& button : alert.buttons)
        texts.push_back(button.ToUTF8());
    CheckCharacters(texts, picture);
    Keep(std::move(picture), PaintAlert(context_.get(), alert));
}

void PictureBook::AddSave(const screen::SaveDialogView& dialog) {
    if (!IsNew("save\n" + screen::DrawSaveDialog(dialog)))
        return;
    Picture picture;
    picture.key = NextKey("save");
    picture.kind = Picture::Kind::Save;
    picture.title = dialog.title.ToUTF8();
    std::vector<std::string> texts = {picture.title, dialog.name.ToUTF8()};
    // The descriptions of all filters are checked, though the picture shows just the first.
    for (const screen::FileFilterView& filter : dialog.filters)
        texts.push_back(filter.description.ToUTF8());
    CheckCharacters(texts, picture);
    Keep(std::move(picture), PaintSaveDialog(context_.get(), dialog));
}

void PictureBook::AddFolder(const screen::FolderDialogView& dialog) {
    if (!IsNew("folder\n" + screen::DrawFolderDialog(dialog)))
        return;
    Picture picture;
    picture.key = NextKey("folder");
    picture.kind = Picture::Kind::Folder;
    picture.title = dialog.title.ToUTF8();
    CheckCharacters({picture.title}, picture);
    Keep(std::move(picture), PaintFolderDialog(context_.get(), dialog));
}

} // namespace orva::pictures
