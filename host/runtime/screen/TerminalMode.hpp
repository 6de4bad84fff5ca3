// The terminal without its own line editing, so that every key reaches the
// host at once (Ctrl-L redraws the screen before Enter): no canonical mode
// and no echo, the signal keys (Ctrl-C, Ctrl-Z, Ctrl-\) as they were. The
// terminal's settings come back when the object goes, when the process
// exits or is ended or stopped by a signal, and are taken up again when it
// continues.
#pragma once

namespace orva::screen {

class TerminalMode {
public:
    // fd is not owned; nothing changes when it is no terminal. One at a time
    // per process.
    explicit TerminalMode(int fd);
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // Whether the terminal's line editing is off now.
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

} // namespace orva::screen
