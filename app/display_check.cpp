/*
 * Decides, before Qt starts, whether a window could be opened and whether the arguments ask only
 * for help or the version. The platform comes from a -platform argument or else from
 * QT_QPA_PLATFORM. It is judged against DISPLAY and WAYLAND_DISPLAY only on Unix systems other
 * than macOS.
 */
#include "app/display_check.h"

namespace kdsp {

namespace {

QString chosenPlatform(const QStringList& arguments, const EnvironmentLookup& environment) {
    // Index 0 is the program. The loop stops one short of the end, so a trailing "-platform" with
    // no value falls back to the environment.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            return arguments[i + 1];
    return QString::fromLocal8Bit(environment("QT_QPA_PLATFORM"));
}

} // namespace

QString MissingDisplay(const QStringList& arguments, const EnvironmentLookup& environment) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Anything after the first colon is dropped: "xcb:opt" is judged as "xcb".
    const QString platform = chosenPlatform(arguments, environment).section(':', 0, 0);
    const bool x11 = !environment("DISPLAY").isEmpty();
    const bool wayland = !environment("WAYLAND_DISPLAY").isEmpty();
    // With no platform chosen, either variable is enough. A chosen "wayland" or "offscreen" passes
    // even with both unset; only "xcb" requires DISPLAY.
    const bool usable = platform.isEmpty() ? x11 || wayland : platform != "xcb" || x11;
    if (!usable)
        return "no display to open the window on; set DISPLAY, or QT_QPA_PLATFORM=offscreen to "
               "run without a screen";
#else
    (void)arguments;
    (void)environment;
#endif
    return {};
}

bool AsksForHelpOrVersion(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == "--help" || word == "-h" || word == "-?" || word == "--help-all" ||
            word == "--version" || word == "-v")
            return true;
    }
    return false;
}

} // namespace kdsp
