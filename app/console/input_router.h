#pragma once

#include <QObject>
#include <cstddef>

namespace kdsp {

class Console;
class MainWindow;

// Keys and the wheel anywhere in the main window, seen before its controls:
// letter keys step the three volumes on the main sheet (P freezes the
// spectrum), the wheel steps the active edit while it has the wheel. The
// window's first show starts the console. Watches the whole application
// while it lives.
class InputRouter : public QObject {
public:
    InputRouter(MainWindow& window, Console& console);
    ~InputRouter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyShortcut(int key);
    // Channel 0 music, 1 microphone, 2 effect.
    void stepVolume(std::size_t channel, int step);

    MainWindow& window_;
    Console& console_;
};

} // namespace kdsp
