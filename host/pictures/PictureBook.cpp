/*
 * Turns each window, alert and file dialog handed to it into a PNG file and a Picture record. The
 * four Add methods take the same path: a text drawing of the view serves as its fingerprint and
 * ends the call when it is known already, NextKey makes the name from the current part, texts and
 * missing characters are gathered, and Keep writes the file and stores the record. Begin comes
 * before the pictures of a part, as it sets the language, the fonts and the counts that names and
 * files depend on. Texts copies the stored records out afterwards.
 */
#include "PictureBook.hpp"

#include "HostDialogPictures.hpp"
#include "PictureStyle.hpp"
#include "TextBlock.hpp"
#include "WindowLayout.hpp"
#include "WindowPicture.hpp"
#include "screen/TextDrawing.hpp"

#include <filesystem>

namespace orva::pictures {

namespace {

// Whether the fit check found the item's text (a list's row's) cut short.
bool Fits(const std::vector<Finding>& findings, short item, short row) {
    // Only findings of width and height count here; a missing character leaves the text marked as
    // fitting. Row is 0 for an item that is not a list.
    for (const Finding& f : findings)
        if ((f.kind == Finding::Kind::TooWide || f.kind == Finding::Kind::TooTall) && f.item == item &&
            f.row == row)
            return false;
    return true;
}

translation::PictureText Placed(std::string what, short item, short row, std::string kind, std::string text,
                                double x, double y, double width, double height) {
    translation::PictureText placed;
    placed.what = std::move(what);
    placed.item = item;
    placed.row = row;
    placed.kind = std::move(kind);
    placed.text = std::move(text);
    placed.placed = true;
    // Positions are cut to whole pixels while sizes are rounded to the nearest: x 10.6 becomes 10,
    // but a width of 10.6 becomes 11.
    placed.x = static_cast<int>(x);
    placed.y = static_cast<int>(y);
    placed.width = static_cast<int>(width + 0.5);
    placed.height = static_cast<int>(height + 0.5);
    return placed;
}

translation::PictureText Unplaced(std::string what, std::string text, short item = 0) {
    translation::PictureText unplaced;
    unplaced.what = std::move(what);
    unplaced.item = item;
    unplaced.text = std::move(text);
    return unplaced;
}

// The texts a window shows, where they stand in its picture: the title in
// the title bar, each shown item's text in its rectangle, each list row in
// its line.
std::vector<translation::PictureText> WindowTexts(PangoContext* context, const dg::Dialog& window,
                                                  const std::vector<Finding>& findings) {
    std::vector<translation::PictureText> texts;
    texts.push_back(
        Placed("title", 0, 0, "", window.Title().ToUTF8(), 0, 0, window.Width(), kTitleBarHeight));
    for (const dg::DialogItem& item : window.Items()) {
        if (!item.visible)
            continue;
        const std::string kind = dg::ItemKindWord(item.kind);
        if (item.kind == dg::ItemKind::List) {
            // Rows and fields count from 1. Each filled cell gives a text of its own, but with the
            // whole row's rectangle and the whole row's fit: where one of two filled fields is cut
            // short, both are marked as not fitting.
            for (short row = 1; row <= item.list.RowCount(); ++row)
                for (short field = 1; field <= item.list.FieldCount(); ++field) {
                    if (!item.list.HasCell(row, field) || item.list.Cell(row, field).text.IsEmpty())
                        continue;
                    const CellLayout cell = LayOutCell(context, item, row, field);
                    translation::PictureText text =
                        Placed("row", item.number, row, kind, item.list.Cell(row, field).text.ToUTF8(),
                               item.rect.x, kTitleBarHeight + cell.rowTop, item.rect.width, cell.rowHeight);
                    text.fits = Fits(findings, item.number, row);
                    texts.push_back(std::move(text));
                }
            continue;
        }
        if (item.text.IsEmpty())
            continue;
        translation::PictureText text =
            Placed("item", item.number, 0, kind, item.text.ToUTF8(), item.rect.x,
                   kTitleBarHeight + item.rect.y, item.rect.width, item.rect.height);
        text.fits = Fits(findings, item.number, 0);
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace

// The font set is kept by reference and must outlive the book, as Begin asks it for a new context
// at each change of language.
PictureBook::PictureBook(std::string folder, const typeset::FontSet& fonts)
    : folder_(std::move(folder)), context_(fonts.NewContext("int")), fonts_(fonts), language_("int") {}

void PictureBook::Begin(const std::string& part, const std::string& language) {
    // A state of a window that an earlier part of the same language drew
    // (the result window while it checks, before each result) is drawn once.
    if (language != language_) {
        // The fingerprints go with the language, since a window that reads the same in two
        // languages still needs a picture in each.
        context_ = fonts_.NewContext(language);
        fingerprints_.clear();
    }
    part_ = part;
    language_ = language;
    // Counting starts afresh, so that the first alert of a part is plain "-alert" however many the
    // part before had.
    counts_.clear();
    SetStage(0, std::string());
}

void PictureBook::SetStage(short dialogId, const std::string& stage) {
    stageWindow_ = dialogId;
    stage_ = stage;
}

translation::PictureSet PictureBook::Texts(const std::string& addonName) const {
    // Indexed by the value of Picture::Kind, so the words must stay in the order of its
    // enumerators: Save is 2 and gives "save".
    static const char* const kKinds[] = {"window", "alert", "save", "folder"};
    translation::PictureSet set;
    set.addon = addonName;
    for (const Picture& picture : pictures_) {
        translation::PictureRecord record;
        record.key = picture.key;
        record.language = picture.language;
        record.file = picture.file;
        record.kind = kKinds[static_cast<int>(picture.kind)];
        record.resource = picture.resource;
        record.title = picture.title;
        record.width = picture.width;
        record.height = picture.height;
        record.texts = picture.texts;
        set.pictures.push_back(std::move(record));
    }
    return set;
}

// The insertion tests and records in one go: true for the first call with a fingerprint, false for
// the next. It happens before the file is written, so a picture that cannot be written is not
// tried again when the same view comes up next.
bool PictureBook::IsNew(const std::string& fingerprint) {
    return fingerprints_.insert(fingerprint).second;
}

std::string PictureBook::NextKey(const std::string& what) {
    // A count not met before is created as 0 and becomes 1, which adds no number. In part "about"
    // the first "alert" gives "about-alert" and the second "about-alert-2".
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
    // The error code is not looked at: a folder that could not be made shows up as the failure of
    // WritePng below.
    std::filesystem::create_directories(folder_ + "/" + language_, ec);
    std::string error;
    if (!canvas.WritePng(folder_ + "/" + picture.file, error)) {
        // A picture without its file is left out of the records, so that the index does not link
        // to a file that is not there.
        errors_.push_back(error);
        return;
    }
    pictures_.push_back(std::move(picture));
}

void PictureBook::CheckCharacters(const std::vector<std::string>& texts, Picture& picture) {
    for (const std::string& text : texts) {
        // The block is made only to ask which characters no font has, so the default style will
        // do, whatever size the text is drawn in.
        const typeset::TextBlock block(context_.get(), text, typeset::TextStyle{});
        for (char32_t c : block.MissingCharacters()) {
            Finding f;
            f.kind = Finding::Kind::MissingCharacter;
            f.detail = typeset::DescribeCharacter(c);
            picture.findings.push_back(f);
        }
    }
}

void PictureBook::AddWindow(const dg::Dialog& window) {
    // The kind opens the fingerprint, so that a window and an alert whose drawings read alike stay
    // apart.
    if (!IsNew("window\n" + screen::DrawWindow(window)))
        return;
    Picture picture;
    // The stage is matched by the window's id, while the name is built from its resource number:
    // with stage "click5" set for it, resource 32500 gives "32500-click5" after the part. A window
    // other than the one answered keeps its plain name.
    const bool staged = !stage_.empty() && window.Id() == stageWindow_;
    picture.key = NextKey(std::to_string(window.ResourceNumber()) + (staged ? "-" + stage_ : std::string()));
    picture.kind = Picture::Kind::Window;
    picture.resource = window.ResourceNumber();
    picture.title = window.Title().ToUTF8();
    // The check and the painting share one context and one icon painter, so that what is measured
    // is what is drawn. The findings must come before the texts, whose fits mark is read from
    // them.
    picture.findings = CheckWindow(context_.get(), window, icons_);
    picture.texts = WindowTexts(context_.get(), window, picture.findings);
    CheckCharacters({picture.title}, picture);
    Keep(std::move(picture), PaintWindow(context_.get(), window, icons_));
}

void PictureBook::AddAlert(const screen::AlertView& alert) {
    if (!IsNew("alert\n" + screen::DrawAlert(alert)))
        return;
    Picture picture;
    picture.key = NextKey("alert");
    picture.kind = Picture::Kind::Alert;
    picture.title = alert.title.IsEmpty() ? alert.largeText.ToUTF8() : alert.title.ToUTF8();
    std::vector<std::string> texts = {alert.title.ToUTF8(), alert.largeText.ToUTF8(),
                                      alert.smallText.ToUTF8()};
    for (const GS::UniString& button : alert.buttons)
        texts.push_back(button.ToUTF8());
    // Empty texts are left out of the record, though the list above hands them to the character
    // check.
    for (const auto& [what, text] : {std::pair<const char*, const GS::UniString*>{"title", &alert.title},
                                     {"message", &alert.largeText},
                                     {"detail", &alert.smallText}})
        if (!text->IsEmpty())
            picture.texts.push_back(Unplaced(what, text->ToUTF8()));
    // Buttons count from 1 and the array from 0, so button 3 is read from place 2; its number is
    // recorded as the item.
    for (short button = 1; button <= 3; ++button)
        if (alert.HasButton(button))
            picture.texts.push_back(
                Unplaced("button", alert.buttons[static_cast<std::size_t>(button - 1)].ToUTF8(), button));
    CheckCharacters(texts, picture);
    Keep(std::move(picture), PaintAlert(context_.get(), alert));
}

void PictureBook::ShowHomeAs(std::string home, std::string shown) {
    home_ = std::move(home);
    shownHome_ = std::move(shown);
}

IO::Location PictureBook::Shown(const IO::Location& folder) const {
    const std::string path = screen::PathText(folder);
    // The added slash tells a folder under home from one that merely begins alike: with home
    // "/tmp/a/home", "/tmp/a/home/Documents" is replaced and "/tmp/a/homes" is left. Until a home
    // is set, nothing changes.
    if (home_.empty() || !(path == home_ || path.rfind(home_ + "/", 0) == 0))
        return folder;
    // Only the front is exchanged: with "/home/user" to be shown, "/tmp/a/home/Documents" becomes
    // "/home/user/Documents".
    const std::string shown = shownHome_ + path.substr(home_.size());
    return IO::Location(GS::UniString(shown.c_str(), GS::CC_UTF8));
}

void PictureBook::AddSave(const screen::SaveDialogView& shownDialog) {
    screen::SaveDialogView dialog = shownDialog;
    // Replaced in a copy and before the fingerprint is taken, so that the comparison and the
    // picture use the same path and the caller's dialog keeps the real one.
    dialog.folder = Shown(dialog.folder);
    if (!IsNew("save\n" + screen::DrawSaveDialog(dialog)))
        return;
    Picture picture;
    picture.key = NextKey("save");
    picture.kind = Picture::Kind::Save;
    picture.title = dialog.title.ToUTF8();
    // The filters' descriptions are checked for missing characters but are not among the recorded
    // texts.
    std::vector<std::string> texts = {picture.title, dialog.name.ToUTF8()};
    for (const screen::FileFilterView& filter : dialog.filters)
        texts.push_back(filter.description.ToUTF8());
    picture.texts = {Unplaced("title", picture.title), Unplaced("name", dialog.name.ToUTF8())};
    CheckCharacters(texts, picture);
    Keep(std::move(picture), PaintSaveDialog(context_.get(), dialog));
}

void PictureBook::AddFolder(const screen::FolderDialogView& shownDialog) {
    screen::FolderDialogView dialog = shownDialog;
    dialog.folder = Shown(dialog.folder);
    if (!IsNew("folder\n" + screen::DrawFolderDialog(dialog)))
        return;
    Picture picture;
    picture.key = NextKey("folder");
    picture.kind = Picture::Kind::Folder;
    picture.title = dialog.title.ToUTF8();
    // The title is the one text recorded and checked for a folder dialog; its path enters only the
    // fingerprint and the painting.
    picture.texts = {Unplaced("title", picture.title)};
    CheckCharacters({picture.title}, picture);
    Keep(std::move(picture), PaintFolderDialog(context_.get(), dialog));
}

} // namespace orva::pictures
