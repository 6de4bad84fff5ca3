// What each picture of orva-pictures shows, text by text, and where: the
// file pictures.json that orva-pictures writes beside its pictures, which
// the translators' tools read to tell where a text appears.
//
//   {"addon": "OrvaSuiteLibrary", "pictures": [
//     {"key": "about-32500", "language": "fra", "file": "fra/about-32500.png",
//      "kind": "window", "resource": 32500, "title": "…", "width": 960, "height": 538,
//      "texts": [{"what": "item", "item": 6, "row": 0, "kind": "button", "text": "…",
//                 "box": [20, 494, 260, 28], "fits": true}, …]}, …]}
//
// "box" (x, y, width, height in the picture's pixels) is there when the
// text has a place of its own in the picture.
#pragma once

#include <string>
#include <vector>

namespace orva::translation {

struct PictureText {
    // "title" (a window's or dialog's title bar), "item" (a window's item),
    // "row" (a cell of a list item's row), "message" and "detail" (an
    // alert's large and small text), "button" (an alert's), "name" (the
    // name a save dialog offers).
    std::string what;
    short item = 0;   // the item's number, or the alert's button's
    short row = 0;    // from 1, for "row"
    std::string kind; // the item's kind word ("button", "list", …)
    std::string text;
    bool placed = false; // x, y, width, height hold its place
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fits = true; // false when the fit check found it too wide or too tall
};

struct PictureRecord {
    std::string key;      // the same in every language
    std::string language; // suffix
    std::string file;     // relative to the pictures' folder
    std::string kind;     // "window", "alert", "save", "folder"
    short resource = 0;   // a window's dialog resource
    std::string title;
    int width = 0;
    int height = 0;
    std::vector<PictureText> texts;
};

struct PictureSet {
    std::string addon;
    std::vector<PictureRecord> pictures;
};

// The name of the file in the pictures' folder.
constexpr const char kPictureTextsFile[] = "pictures.json";

bool WritePictureTexts(const std::string& path, const PictureSet& pictures, std::string& error);
// False with a reason when the file is missing or not what WritePictureTexts writes.
bool ReadPictureTexts(const std::string& path, PictureSet& pictures, std::string& error);

} // namespace orva::translation
