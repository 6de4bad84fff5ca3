#include "screen/LineInput.hpp"

#include "screen/Screen.hpp"

#include <cerrno>
#include <unistd.h>

namespace orva::screen {

LineInput::LineInput(int fd) : fd_(fd), terminal_(::isatty(fd) == 1) {
    source_ = Platform::RunLoop::Main().AddFdSource(
        fd, Platform::RunLoop::kReadable, [this](int, unsigned) { OnReadable(); },
        Platform::RunLoop::kCommonModes);
    if (source_ == 0)
        ended_ = true;
}

LineInput::~LineInput() {
    if (source_ != 0)
        Platform::RunLoop::Main().RemoveFdSource(source_);
}

void LineInput::OnReadable() {
    char chunk[4096];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // End of input, or an error that will not go away: stop watching, or the
    // loop would call again and again.
    ended_ = true;
    Platform::RunLoop::Main().RemoveFdSource(source_);
    source_ = 0;
}

bool LineInput::ReadLine(std::string& line) {
    Screen::Get().Wait([this] { return ended_ || buffer_.find('\n') != std::string::npos; },
                       Platform::RunLoop::kForever);
    std::size_t end = buffer_.find('\n');
    if (end == std::string::npos) {
        if (!ended_ || buffer_.empty()) {
            // Nothing could arrive any more (the loop has no work left).
            ended_ = true;
            return false;
        }
        end = buffer_.size();
    }
    line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace orva::screen
