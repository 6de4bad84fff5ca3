// glibc iconv as an independent oracle for the runtime's codecs.
#pragma once

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace oracle {

struct Partial {
    std::string bytes;    // what iconv produced before it stopped
    std::size_t consumed; // input bytes it took
    bool complete;        // the whole input converted
};

// One iconv conversion descriptor, reused for many short conversions.
class Iconv {
public:
    Iconv(const char* from, const char* to) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts, stopping at the first invalid or incomplete input.
    Partial ConvertPartial(const std::string& in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(in.size() * 8 + 16, '\0');
        char* inp = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outp = out.data();
        std::size_t outLeft = out.size();
        bool complete = iconv(cd_, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1);
        if (complete) // flush a pending shift state (UTF-7)
            complete = iconv(cd_, nullptr, nullptr, &outp, &outLeft) != static_cast<std::size_t>(-1);
        out.resize(out.size() - outLeft);
        return {out, in.size() - inLeft, complete};
    }

    std::optional<std::string> Convert(const std::string& in) {
        Partial p = ConvertPartial(in);
        if (!p.complete)
            return std::nullopt;
        return p.bytes;
    }

private:
    iconv_t cd_;
};

inline std::optional<std::string> Convert(const char* from, const char* to, const std::string& in) {
    return Iconv(from, to).Convert(in);
}

inline std::string Bytes(const std::u16string& units) {
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

inline std::u16string Units(const std::string& bytes) {
    std::u16string u(bytes.size() / 2, u'\0');
    bytes.copy(reinterpret_cast<char*>(u.data()), u.size() * 2);
    return u;
}

} // namespace oracle
