#pragma once

class QCoreApplication;

namespace kdsp {

// SIGINT and SIGTERM end the event loop instead of the process, so a program
// runs its shutdown (saving state, signing off from the box) on the way out.
// A second signal of the same kind ends the process at once, so a shutdown
// that takes long can still be cut short. A signal handler may only write to
// a descriptor; the loop reads the other end.
void QuitOnSignals(QCoreApplication& app);

} // namespace kdsp
