// orva-mkpdf: lays out a plain-text guide as a PDF document (A4, Helvetica).
// The guides that ship beside the add-on are written as text in resources/
// and made into PDF files by the build.
//
// Input: UTF-8 text. "# " starts a heading, "- " a bullet item, an empty
// line ends a paragraph; other lines join into the paragraph before them.
// The first heading is also the document's title.
//
// usage: orva-mkpdf INPUT.txt OUTPUT.pdf
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double kPageWidth = 595.0;
const double kPageHeight = 842.0;
const double kMargin = 64.0;
const double kBodySize = 11.0;
const double kHeadingSize = 15.0;
const double kLeading = 1.35;

struct Block {
    enum Kind { Heading, Paragraph, Bullet } kind;
    std::string text; // Windows-1252 bytes
    std::string utf8; // the text as written, for the document's title
};

// UTF-8 to the Windows-1252 bytes the standard fonts use; characters
// outside it become '?'.
std::string ToWinAnsi(const std::string& utf8) {
    static const struct {
        unsigned code;
        unsigned char byte;
    } kHigh[] = {{0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
                 {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
                 {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
                 {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
                 {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
                 {0x017E, 0x9E}, {0x0178, 0x9F}};
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned code = c;
        std::size_t n = 1;
        if (c >= 0xF0)
            n = 4, code = c & 0x07;
        else if (c >= 0xE0)
            n = 3, code = c & 0x0F;
        else if (c >= 0xC0)
            n = 2, code = c & 0x1F;
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(code);
            continue;
        }
        char byte = '?';
        for (const auto& entry : kHigh)
            if (entry.code == code)
                byte = static_cast<char>(entry.byte);
        out += byte;
    }
    return out;
}

// Approximate Helvetica advance widths, in thousandths of the font size.
double CharWidth(unsigned char c, bool bold) {
    double w = 556;
    if (c == ' ')
        w = 278;
    else if (std::string("iljI.,;:'!|").find(static_cast<char>(c)) != std::string::npos)
        w = 250;
    else if (std::string("ftr()[]-").find(static_cast<char>(c)) != std::string::npos)
        w = 333;
    else if (c == 'm' || c == 'w' || c == 'M' || c == 'W')
        w = 833;
    else if (c >= 'A' && c <= 'Z')
        w = 667;
    return bold ? w * 1.05 : w;
}

double TextWidth(const std::string& s, double size, bool bold) {
    double w = 0;
    for (unsigned char c : s)
        w += CharWidth(c, bold);
    return w * size / 1000.0;
}

std::vector<std::string> Wrap(const std::string& text, double width, double size, bool bold) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && TextWidth(candidate, size, bold) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string Escaped(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x80) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Document information strings are text strings: UTF-16BE with a mark, in hex.
std::string TextString(const std::string& utf8) {
    std::string hex = "<FEFF";
    auto put = [&hex](unsigned unit) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X", unit);
        hex += buf;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned code = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
    }
    return hex + ">";
}

std::vector<Block> Parse(std::istream& in) {
    std::vector<Block> blocks;
    std::string line;
    bool open = false; // a paragraph or bullet is still taking lines
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            open = false;
        } else if (line.rfind("# ", 0) == 0) {
            blocks.push_back({Block::Heading, ToWinAnsi(line.substr(2)), line.substr(2)});
            open = false;
        } else if (line.rfind("- ", 0) == 0) {
            blocks.push_back({Block::Bullet, ToWinAnsi(line.substr(2)), std::string()});
            open = true;
        } else if (open) {
            blocks.back().text += " " + ToWinAnsi(line);
        } else {
            blocks.push_back({Block::Paragraph, ToWinAnsi(line), std::string()});
            open = true;
        }
    }
    return blocks;
}

// Page content streams: text drawn top to bottom, a new page when full.
std::vector<std::string> Layout(const std::vector<Block>& blocks) {
    std::vector<std::string> pages(1);
    double y = kPageHeight - kMargin;
    const double textWidth = kPageWidth - 2 * kMargin;
    auto put = [&](const std::string& text, double x, double size, bool bold) {
        if (y - size * kLeading < kMargin) {
            pages.emplace_back();
            y = kPageHeight - kMargin;
        }
        y -= size * kLeading;
        char head[96];
        std::snprintf(head, sizeof head, "BT /%s %.1f Tf %.2f %.2f Td (", bold ? "F2" : "F1", size, x, y);
        pages.back() += head + Escaped(text) + ") Tj ET\n";
    };
    for (const Block& block : blocks) {
        switch (block.kind) {
        case Block::Heading:
            y -= kBodySize * 0.6;
            for (const std::string& l : Wrap(block.text, textWidth, kHeadingSize, true))
                put(l, kMargin, kHeadingSize, true);
            break;
        case Block::Paragraph:
            for (const std::string& l : Wrap(block.text, textWidth, kBodySize, false))
                put(l, kMargin, kBodySize, false);
            y -= kBodySize * 0.5;
            break;
        case Block::Bullet: {
            bool first = true;
            for (const std::string& l : Wrap(block.text, textWidth - 16, kBodySize, false)) {
                if (first)
                    put("\x95", kMargin + 4, kBodySize, false), y += kBodySize * kLeading;
                put(l, kMargin + 16, kBodySize, false);
                first = false;
            }
            y -= kBodySize * 0.25;
            break;
        }
        }
    }
    return pages;
}

std::string BuildPdf(const std::vector<std::string>& pages, const std::string& title) {
    std::vector<std::string> objects; // object n is objects[n - 1]
    const int pageCount = static_cast<int>(pages.size());
    const int firstPage = 5; // 1 catalog, 2 pages, 3-4 fonts, then page/content pairs
    std::string kids;
    for (int i = 0; i < pageCount; ++i)
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    for (int i = 0; i < pageCount; ++i) {
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R "
            "/F2 4 0 R >> >> /Contents " +
            std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(pages[i].size()) + " >>\nstream\n" + pages[i] +
                          "endstream");
    }
    objects.push_back("<< /Title " + TextString(title) + " /Producer (orva-mkpdf) >>");
    const int infoObject = static_cast<int>(objects.size());

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info " +
           std::to_string(infoObject) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orva-mkpdf INPUT.txt OUTPUT.pdf\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "orva-mkpdf: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::vector<Block> blocks = Parse(in);
    std::string title = "OrvaSuite";
    for (const Block& b : blocks)
        if (b.kind == Block::Heading) {
            title = b.utf8;
            break;
        }
    const std::string pdf = BuildPdf(Layout(blocks), title);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (!out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()))) {
        std::cerr << "orva-mkpdf: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
