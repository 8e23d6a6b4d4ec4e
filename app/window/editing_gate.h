#pragma once

namespace kdsp {

class MainWindow;

// The areas where parameters are edited (tab row, pages, graph, system
// area) are open only while the console is neither locked by the box's
// password nor busy with the box (a transfer, or a mode command awaiting
// the box's word), so no edit can be overwritten by a download or left
// out of an upload; nor can the access-code box take typing. The rest of
// the title strip, with the link buttons, stays open.
class EditingGate {
public:
    explicit EditingGate(MainWindow& window) : window_(window) {}

    void setLocked(bool locked);
    void setBusy(bool busy);
    bool open() const { return !locked_ && !busy_; }

private:
    void apply();

    MainWindow& window_;
    bool locked_ = false;
    bool busy_ = false;
};

} // namespace kdsp
