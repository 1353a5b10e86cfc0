#pragma once

namespace kqup {

// The exit status of kqup, so that scripts and the main program can tell
// what happened.
enum ExitStatus : int {
    kExitInstalled = 0,   // the release is installed (or, with --recover, the
                          // interrupted installation was finished or undone)
    kExitFailed = 1,      // the update failed; the program folder is as it was
    kExitNotNewer = 2,    // the release on the server is not newer; nothing changed
    kExitCancelled = 3,   // the user cancelled; nothing changed
    kExitUnrepaired = 4,  // an installation could neither be completed nor undone;
                          // the journal is kept and the next start tries again
};

}  // namespace kqup
