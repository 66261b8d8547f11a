/*
 * Forks a child that gives up root before it runs the body, and turns the way it ended into one
 * number.
 */
#include "support/Unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

bool canRunUnprivileged() {
    return getuid() != 0 || getpwnam("nobody") != nullptr;
}

int asUnprivileged(const std::function<int()>& body) {
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (uid == 0) {
        struct passwd* pw = getpwnam("nobody");
        if (!pw) return -1;
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The user is switched last, because after setuid the process may no longer change its
        // groups.
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(100);
        // _exit skips the exit handlers, so the child does not delete temporary folders its parent
        // still uses.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status)
                             : 200 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace testenv
