#include "support/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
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

// The process a window says it belongs to (_NET_WM_PID, which SDL sets), or -1.
long windowPid(Display* d, Window w, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

bool takesDelete(Display* d, Window w, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    bool takes = false;
    if (XGetWMProtocols(d, w, &protocols, &count)) {
        for (int i = 0; i < count; ++i) takes = takes || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return takes;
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

int VirtualDisplay::closeWindowsOf(pid_t pid) {
    Display* d = display_.empty() ? nullptr : XOpenDisplay(display_.c_str());
    if (!d) return 0;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Window root = 0, parent = 0;
    Window* windows = nullptr;
    unsigned count = 0;
    int asked = 0;
    if (pidAtom != None && XQueryTree(d, DefaultRootWindow(d), &root, &parent, &windows, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            if (windowPid(d, windows[i], pidAtom) != pid ||
                !takesDelete(d, windows[i], deleteWindow))
                continue;
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = windows[i];
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = long(deleteWindow);
            e.xclient.data.l[1] = CurrentTime;
            // No event mask: the message goes to the client that made the window.
            if (XSendEvent(d, windows[i], False, NoEventMask, &e)) ++asked;
        }
        if (windows) XFree(windows);
    }
    XSync(d, False);
    XCloseDisplay(d);
    return asked;
}

}  // namespace testenv
