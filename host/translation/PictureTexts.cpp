/*
 * Turns a PictureSet into the JSON of pictures.json and back. Writing and reading use the same key
 * names, so a key changed in one must change in the other. The reader insists on the keys that
 * tell a picture or text apart and fills in defaults for the rest. Errors in the JSON travel as
 * exceptions inside the reader and leave it as a reason in words.
 */
#include "PictureTexts.hpp"

#include "io/SmallTextFile.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace orva::translation {

using nlohmann::json;

namespace {

// A pictures.json of many languages stays far below this.
constexpr std::size_t kLargestFile = std::size_t(64) << 20;

json TextJson(const PictureText& text) {
    // The box is left out for a text without a place, and its absence is how TextFrom knows to
    // leave "placed" false.
    json out = {{"what", text.what}, {"item", text.item}, {"row", text.row},
                {"kind", text.kind}, {"text", text.text}, {"fits", text.fits}};
    if (text.placed)
        out["box"] = {text.x, text.y, text.width, text.height};
    return out;
}

// Throws when "what" or "text" is missing or a value has the wrong type. Other missing keys take
// the defaults of PictureText, so a text without "fits" counts as fitting.
PictureText TextFrom(const json& in) {
    PictureText text;
    text.what = in.at("what").get<std::string>();
    text.item = in.value("item", short{0});
    text.row = in.value("row", short{0});
    text.kind = in.value("kind", std::string());
    text.text = in.at("text").get<std::string>();
    text.fits = in.value("fits", true);
    if (in.contains("box")) {
        const json& box = in.at("box");
        // Thrown as the library's own kind of exception, so that the one handler in
        // ReadPictureTexts reports it like any other malformed value.
        if (!box.is_array() || box.size() != 4)
            throw json::other_error::create(501, "a box is four numbers", &box);
        text.placed = true;
        text.x = box[0].get<int>();
        text.y = box[1].get<int>();
        text.width = box[2].get<int>();
        text.height = box[3].get<int>();
    }
    return text;
}

} // namespace

bool WritePictureTexts(const std::string& path, const PictureSet& pictures, std::string& error) {
    json list = json::array();
    for (const PictureRecord& picture : pictures.pictures) {
        json texts = json::array();
        for (const PictureText& text : picture.texts)
            texts.push_back(TextJson(text));
        list.push_back({{"key", picture.key},
                        {"language", picture.language},
                        {"file", picture.file},
                        {"kind", picture.kind},
                        {"resource", picture.resource},
                        {"title", picture.title},
                        {"width", picture.width},
                        {"height", picture.height},
                        {"texts", std::move(texts)}});
    }
    const json document = {{"addon", pictures.addon}, {"pictures", std::move(list)}};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // What an add-on shows is UTF-8; anything else would be a fault of its own, shown as U+FFFD.
    out << document.dump(1, ' ', false, json::error_handler_t::replace) << '\n';
    // Closing writes out what is still buffered, so a full disk shows in the test below only after
    // it.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPictureTexts(const std::string& path, PictureSet& pictures, std::string& error) {
    std::string bytes;
    if (ReadSmallTextFile(path, bytes, kLargestFile) != SmallTextFile::Read) {
        error = "cannot read " + path + " (orva-pictures writes it beside the pictures)";
        return false;
    }
    // Cleared first, so nothing of an earlier set remains. If the reading fails midway, the
    // pictures read up to then stay in it; use the set only when the result is true.
    pictures = PictureSet{};
    try {
        const json document = json::parse(bytes);
        pictures.addon = document.value("addon", std::string());
        for (const json& in : document.at("pictures")) {
            PictureRecord picture;
            picture.key = in.at("key").get<std::string>();
            picture.language = in.at("language").get<std::string>();
            picture.file = in.at("file").get<std::string>();
            picture.kind = in.at("kind").get<std::string>();
            picture.resource = in.value("resource", short{0});
            picture.title = in.value("title", std::string());
            picture.width = in.value("width", 0);
            picture.height = in.value("height", 0);
            for (const json& text : in.at("texts"))
                picture.texts.push_back(TextFrom(text));
            pictures.pictures.push_back(std::move(picture));
        }
    } catch (const json::exception& e) {
        error = path + " is not a pictures file of orva-pictures: " + e.what();
        return false;
    }
    return true;
}

} // namespace orva::translation
