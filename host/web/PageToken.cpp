/*
 * Makes the random secret that a request must present and compares a presented one with it; the
 * empty string that a failed read yields matches nothing.
 */
#include "PageToken.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

namespace orva::web {

std::string NewPageToken() {
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may be interrupted by a signal or return fewer bytes than asked, so the loop
        // goes on from got until all 16 are filled.
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::string();
        }
        got += static_cast<std::size_t>(n);
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // The high half comes first: 0x3F becomes "3f".
        token += kDigits[b >> 4];
        token += kDigits[b & 0x0F];
    }
    return token;
}

bool SameToken(const std::string& given, const std::string& token) {
    if (given.size() != token.size() || token.empty())
        return false;
    // Volatile, so that the compiler cannot stop at the first difference.
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        difference = difference | static_cast<unsigned char>(given[i] ^ token[i]);
    return difference == 0;
}

} // namespace orva::web
