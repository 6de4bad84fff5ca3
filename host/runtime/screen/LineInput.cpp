/*
 * Collects bytes from a descriptor into whole lines and hands them out one at a time. The run loop
 * calls OnReadable, Take cuts the chunk at newlines, and EndLine moves each finished line from
 * partial_ to the queue lines_, from which ReadLine takes it. A queued line turns the watch off,
 * and ReadLine turns it on before waiting on an empty queue.
 */
#include "screen/LineInput.hpp"

#include "screen/Screen.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace orva::screen {

LineInput::LineInput(int fd) : fd_(fd), terminal_(::isatty(fd) == 1) {
    source_ = Platform::RunLoop::Main().AddFdSource(
        fd, Platform::RunLoop::kReadable, [this](int, unsigned) { OnReadable(); },
        Platform::RunLoop::kCommonModes);
    watching_ = source_ != 0;
    // Without a source nothing could ever arrive, so ReadLine must report the end at once and not
    // wait.
    if (source_ == 0)
        ended_ = true;
}

LineInput::~LineInput() {
    if (source_ != 0)
        Platform::RunLoop::Main().RemoveFdSource(source_);
}

void LineInput::Watch(bool on) {
    if (source_ == 0 || watching_ == on)
        return;
    // With no events the source stays registered but silent, so it can be switched on again under
    // the same id.
    Platform::RunLoop::Main().SetFdEvents(source_, on ? Platform::RunLoop::kReadable : 0u);
    watching_ = on;
}

void LineInput::EndLine() {
    if (!partial_.empty() && partial_.back() == '\r')
        partial_.pop_back();
    Line line;
    // With a limit of 65536, a line of 65536 bytes plus "\r" arrives as 65537 and fits once the
    // "\r" is gone; 65537 bytes without one are too long.
    line.tooLong = partialTooLong_ || partial_.size() > kLineLimit;
    if (!line.tooLong)
        line.text.swap(partial_);
    lines_.push_back(std::move(line));
    partial_.clear();
    partialTooLong_ = false;
}

void LineInput::Take(const char* data, std::size_t size) {
    while (size > 0) {
        const char* end = static_cast<const char*>(std::memchr(data, '\n', size));
        const std::size_t part = end != nullptr ? static_cast<std::size_t>(end - data) : size;
        if (!partialTooLong_) {
            // One byte more than the limit, for the "\r" of a "\r\n".
            if (partial_.size() + part > kLineLimit + 1) {
                partialTooLong_ = true;
                // Swapping with an empty string gives the memory back, which clear() need not do.
                // The rest of the line is then skipped up to its newline.
                std::string().swap(partial_);
            } else {
                partial_.append(data, part);
            }
        }
        if (end == nullptr)
            return;
        EndLine();
        data = end + 1;
        size -= part + 1;
    }
}

void LineInput::OnReadable() {
    char chunk[65536];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
        Take(chunk, static_cast<std::size_t>(n));
        if (!lines_.empty())
            Watch(false);
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // End of input, or an error that will not go away: stop watching, or the
    // loop would call again and again.
    if (!partial_.empty() || partialTooLong_)
        EndLine();
    ended_ = true;
    Platform::RunLoop::Main().RemoveFdSource(source_);
    source_ = 0;
}

LineInput::Read LineInput::ReadLine(std::string& line) {
    if (lines_.empty() && !ended_) {
        Watch(true);
        Screen::Get().Wait([this] { return ended_ || !lines_.empty(); }, Platform::RunLoop::kForever);
    }
    if (lines_.empty()) {
        // Nothing could arrive any more (ended, or the loop has no work left).
        ended_ = true;
        return Read::Ended;
    }
    Line next = std::move(lines_.front());
    lines_.pop_front();
    // For a dropped line the caller's string is left unchanged, as it is at the end of input.
    if (next.tooLong)
        return Read::TooLong;
    line = std::move(next.text);
    return Read::Line;
}

} // namespace orva::screen
