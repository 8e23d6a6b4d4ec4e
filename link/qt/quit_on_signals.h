#pragma once

#include <functional>

class QCoreApplication;
class QObject;

namespace kdsp {

// SIGINT and SIGTERM end the event loop instead of the process, so a program
// runs its shutdown (saving state, signing off from the box) on the way out.
void QuitOnSignals(QCoreApplication& app);

// SIGINT and SIGTERM call `onSignal` on `owner`'s thread instead of ending
// the process. A second signal of the same kind ends the process at once, so
// a shutdown that takes long can still be cut short. A signal handler may
// only write to a descriptor; the loop reads the other end.
void CallOnSignals(QObject& owner, std::function<void()> onSignal);

} // namespace kdsp
