// The pictures of one run of the picture maker: each window, alert and file
// dialog it is shown becomes a PNG file in a folder per language, with what
// the fit check found in it. A picture is kept once for each language: a
// window shown again unchanged, in this part of the tour or an earlier one,
// is not drawn twice.
//
// Pictures are named by the tour's part and what they show, so that the same
// window has the same name in every language: "about-32500" (the window of
// dialog resource 32500 in the part "about"), "information-alert-2" (the
// part's second alert), "information-save", "…-folder"; a window that shows
// a second state in the same part gets "-2", and so on. Where a stage is set
// for a window (the answer given in it last, "row3-2"), its pictures carry
// it after the resource: "menu1-item2-32734-row3-2", so that the same
// answer gives the same name in every language, whatever states an earlier
// answer left unchanged there.
#pragma once

#include "Canvas.hpp"
#include "FitCheck.hpp"
#include "FontSet.hpp"
#include "IconPainter.hpp"
#include "PictureTexts.hpp"
#include "dg/Dialog.hpp"
#include "screen/Views.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace orva::pictures {

struct Picture {
    enum class Kind { Window, Alert, Save, Folder };
    std::string key;      // the name, the same in every language
    std::string language; // its suffix
    std::string file;     // relative to the book's folder: "ita/about-32500.png"
    Kind kind = Kind::Window;
    short resource = 0; // a window's dialog resource
    std::string title;  // its title bar's text (an untitled alert: its message)
    int width = 0;
    int height = 0;
    std::vector<Finding> findings;
    // Every text it shows and where, for the translators' tools.
    std::vector<translation::PictureText> texts;
};

class PictureBook {
public:
    PictureBook(std::string folder, const typeset::FontSet& fonts);

    // The part of the tour and the language of the pictures that follow.
    void Begin(const std::string& part, const std::string& language);
    // What the pictures of window `dialogId` that follow are named after
    // (until the next stage or part); "" for none.
    void SetStage(short dialogId, const std::string& stage);
    void AddWindow(const dg::Dialog& window);
    void AddAlert(const screen::AlertView& alert);
    void AddSave(const screen::SaveDialogView& dialog);
    void AddFolder(const screen::FolderDialogView& dialog);
    // The folders of save and folder dialogs under home are drawn under
    // shown instead, so that a picture names no folder of the machine that
    // drew it.
    void ShowHomeAs(std::string home, std::string shown);

    const std::string& Folder() const { return folder_; }
    const std::vector<Picture>& Pictures() const { return pictures_; }
    // Pictures that could not be written.
    const std::vector<std::string>& Errors() const { return errors_; }
    // The pictures as the translators' tools read them (pictures.json).
    translation::PictureSet Texts(const std::string& addonName) const;

private:
    // False when the part has a picture of the same content already.
    bool IsNew(const std::string& fingerprint);
    std::string NextKey(const std::string& what);
    void Keep(Picture picture, const Canvas& canvas);
    // Characters of the host's windows that no font has.
    void CheckCharacters(const std::vector<std::string>& texts, Picture& picture);
    // A dialog's folder as the picture shows it (see ShowHomeAs).
    IO::Location Shown(const IO::Location& folder) const;

    std::string folder_;
    typeset::GObjectPtr<PangoContext> context_;
    const typeset::FontSet& fonts_;
    IconPainter icons_;
    std::string part_;
    std::string language_;
    std::string home_;
    std::string shownHome_;
    std::set<std::string> fingerprints_; // of the language's pictures
    std::map<std::string, int> counts_;  // pictures of the part, by what they show
    short stageWindow_ = 0;
    std::string stage_;
    std::vector<Picture> pictures_;
    std::vector<std::string> errors_;
};

} // namespace orva::pictures
