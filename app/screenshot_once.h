#pragma once

#include <QString>

namespace kdsp {

class ConsoleApp;

// Saves the console's window as a PNG in `file` once it has been shown and,
// when `waitForLink`, once the box is online (given up after a minute), then
// ends the event loop: status 0, or 1 after saying on stderr what failed.
void ScreenshotOnce(ConsoleApp& console, const QString& file, bool waitForLink);

} // namespace kdsp
