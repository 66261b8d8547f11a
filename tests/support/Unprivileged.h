// Test support: running part of a test as a user whom permission bits stop. Root ignores them, and
// CI runs the tests as root.
#pragma once

#include <functional>

namespace testenv {

// Runs `body` in a child process as the user "nobody" when this process is root (as the current
// user otherwise, where permission bits already hold) and answers its exit code: 100 when the
// child could not switch users, 200 + the signal when it was killed, -1 when there is no
// "nobody" to run as.
int asUnprivileged(const std::function<int()>& body);

// Whether asUnprivileged can run here.
bool canRunUnprivileged();

}  // namespace testenv
