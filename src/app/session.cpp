/*
 * Keeps the signed-in operator and a flag in file-level variables. signOut resets both, and
 * current() still returns the emptied operator afterwards.
 */
#include "app/session.h"

namespace {
Operator g_operator;
bool g_signedIn = false;
}  // namespace

namespace session {
const Operator& current() { return g_operator; }
void signIn(const Operator& op) {
    g_operator = op;
    g_signedIn = true;
}
void signOut() {
    g_operator = {};
    g_signedIn = false;
}
bool isSignedIn() { return g_signedIn; }
}  // namespace session
