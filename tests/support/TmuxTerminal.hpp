// A real terminal for tests that try a program as a person would: a tmux
// server of the test's own (on a socket in a scratch folder) with one window
// running the program; keys are typed into it and the screen is read back.
#pragma once

#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// How many times part occurs in text.
inline std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// One tmux server with one window of columns × rows running the command;
// the server goes with the object. The command runs under sh, which writes its exit status on the
// screen when it ends: tmux does not always learn a pane's exit status here
// (its child can stay unreaped), so the pane's own record of it is no help.
class Terminal {
public:
    Terminal(const std::string& tmux, const std::vector<std::string>& command, int columns = 100,
             int rows = 50)
        : tmux_(tmux), socket_(folder_ / "tmux.socket") {
        std::vector<std::string> args = {"new-session",
                                         "-d",
                                         "-s",
                                         "host",
                                         "-x",
                                         std::to_string(columns),
                                         "-y",
                                         std::to_string(rows),
                                         "sh",
                                         "-c",
                                         "\"$0\" \"$@\"; status=$?; echo; echo \"exit status $status\""};
        args.insert(args.end(), command.begin(), command.end());
        // The window stays when the program ends, so that the screen can be read.
        for (const char* word : {";", "set-option", "-t", "host", "remain-on-exit", "on"})
            args.push_back(word);
        started_ = Tmux(args).exitCode == 0;
    }
    ~Terminal() { Tmux({"kill-server"}); }

    bool Started() const { return started_; }
    // Types the text and presses Enter.
    void Type(const std::string& text) const {
        Tmux({"send-keys", "-t", "host", "-l", text});
        Tmux({"send-keys", "-t", "host", "Enter"});
    }
    // Presses one key by its tmux name ("C-l", "Up", "Enter").
    void Press(const std::string& key) const { Tmux({"send-keys", "-t", "host", key}); }
    // What the window shows now, without its history.
    std::string Visible() const { return Tmux({"capture-pane", "-p", "-J", "-t", "host"}).out; }
    // Everything the window showed, its history included, wrapped lines joined.
    std::string Screen() const { return Tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "host"}).out; }
    // The same, each row of the window as it is (lines the terminal wrapped
    // are rows of their own).
    std::string Rows() const { return Tmux({"capture-pane", "-p", "-S", "-", "-t", "host"}).out; }
    // Waits, a little at a time, until the screen satisfies done; false after ten seconds.
    bool WaitFor(const std::function<bool(const std::string&)>& done) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done(Screen())) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // The program's exit status once it has ended (waiting up to ten seconds
    // for that); -1 when it has not.
    int ExitStatus() const {
        int status = -1;
        WaitFor([&](const std::string& screen) {
            const std::size_t at = screen.rfind("\nexit status ");
            if (at == std::string::npos)
                return false;
            status = std::atoi(screen.c_str() + at + 13);
            return true;
        });
        return status;
    }

private:
    ProgramRun Tmux(std::vector<std::string> args) const {
        args.insert(args.begin(), {"-u", "-f", "/dev/null", "-S", socket_});
        return RunProgram(tmux_, args, {"TERM=xterm-256color"});
    }

    ScratchFolder folder_;
    std::string tmux_;
    std::string socket_;
    bool started_ = false;
};
