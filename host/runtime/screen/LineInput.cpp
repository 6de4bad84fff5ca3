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

void LineInput::EchoTo(std::function<void(const std::string&)> write, std::function<void()> redraw) {
    if (!terminal_ || source_ == 0)
        return;
    mode_ = std::make_unique<TerminalMode>(fd_);
    if (!mode_->Active()) {
        mode_.reset();
        return;
    }
    typing_ = std::make_unique<TerminalTyping>(fd_, std::move(write));
    redraw_ = std::move(redraw);
}

void LineInput::PromptShown(std::size_t column) {
    if (typing_)
        typing_->PromptShown(column);
}

void LineInput::ShowTypedAgain() const {
    if (typing_ && !partialTooLong_)
        typing_->ShowAgain(partial_);
}

void LineInput::TakeTyped(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size && !ended_; ++i) {
        switch (typing_->Take(static_cast<unsigned char>(data[i]), partial_, !partialTooLong_)) {
        case TerminalTyping::Key::LineEnded:
            EndLine();
            break;
        case TerminalTyping::Key::InputEnded:
            ended_ = true;
            break;
        case TerminalTyping::Key::Redraw:
            if (redraw_)
                redraw_();
            ShowTypedAgain();
            break;
        case TerminalTyping::Key::Edited:
            // One byte more than the limit, as for a line read whole.
            if (!partialTooLong_ && partial_.size() > kLineLimit + 1) {
                partialTooLong_ = true;
                std::string().swap(partial_);
            }
            break;
        }
    }
}

void LineInput::OnReadable() {
    char chunk[65536];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
        if (typing_)
            TakeTyped(chunk, static_cast<std::size_t>(n));
        else
            Take(chunk, static_cast<std::size_t>(n));
        if (ended_ && lines_.empty()) {
            Platform::RunLoop::Main().RemoveFdSource(source_);
            source_ = 0;
            return;
        }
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

LineInput::Read LineInput::ReadLine(std::string& line, const std::function<void()>& resumed) {
    bool first = true;
    while (lines_.empty() && !ended_) {
        if (!first && resumed)
            resumed();
        first = false;
        Watch(true);
        // A read nested in this wait (an alert that came from a timer, say)
        // stops the watch once it has its line: the wait then ends, and the
        // watch is taken up again here.
        const Screen::WaitEnd end = Screen::Get().Wait(
            [this] { return ended_ || !lines_.empty() || !watching_; }, Platform::RunLoop::kForever);
        if (end != Screen::WaitEnd::Done)
            break;
    }
    if (lines_.empty()) {
        // Nothing could arrive any more (ended, or the loop has no work left).
        ended_ = true;
        return Read::Ended;
    }
    Line next = std::move(lines_.front());
    lines_.pop_front();
    if (next.tooLong)
        return Read::TooLong;
    line = std::move(next.text);
    return Read::Line;
}

} // namespace orva::screen
