/*
 * Puts a book's findings into words, each with its language and its picture's name in front, and
 * keeps the first of lines with the same text, in the order the book holds its pictures.
 */
#include "FitReport.hpp"

#include <set>

namespace orva::pictures {

std::string DescribePicture(const Picture& picture) {
    const std::string title = "“" + picture.title + "”";
    switch (picture.kind) {
    case Picture::Kind::Window:
        return "window " + std::to_string(picture.resource) + " " + title;
    case Picture::Kind::Alert:
        return "alert " + title;
    case Picture::Kind::Save:
        return "save dialog " + title;
    case Picture::Kind::Folder:
        return "folder dialog " + title;
    }
    return title;
}

std::vector<std::string> FindingLines(const PictureBook& book) {
    std::vector<std::string> lines;
    std::set<std::string> seen;
    for (const Picture& picture : book.Pictures())
        for (const Finding& finding : picture.findings) {
            std::string line = picture.language + "  " + DescribePicture(picture) + ", ";
            if (finding.item != 0)
                line += "item " + std::to_string(finding.item) + ": ";
            line += DescribeFinding(finding);
            // The language is part of the compared text, so one finding in two languages gives two
            // lines, while two states of a window with the same title and numbers give one.
            if (seen.insert(line).second)
                lines.push_back(line);
        }
    return lines;
}

} // namespace orva::pictures
