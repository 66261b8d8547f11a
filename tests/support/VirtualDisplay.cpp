#include "support/VirtualDisplay.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace testenv {
namespace {

// Xvfb writes its display number and the newline after it in two writes. A reader that stops at
// the first and closes the pipe makes the second fail, and Xvfb gives up ("Cannot write display
// number") a moment after it said it was ready: the game is then started on a display that is
// gone, or that another test's Xvfb has just taken. So the number is read up to its newline.
std::string readLine(int fd) {
    std::string line;
    char c = 0;
    for (;;) {
        ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};  // Xvfb ended before it had a display
        if (c == '\n') return line;
        line += c;
    }
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    // -noreset: the server stays as it is when the game's last connection closes, instead of
    // starting over under a connection opened at that moment.
    std::vector<std::string> argv = {
        "/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
        "-screen",       "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten",     "tcp",        "-noreset"};
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, cargv[0], &actions, nullptr, cargv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number = pid_ > 0 ? readLine(fds[0]) : std::string();
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

bool VirtualDisplay::alive() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = 0;  // gone, and reaped
    return pid_ > 0;
}

}  // namespace testenv
