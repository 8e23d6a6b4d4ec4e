/*
 * Runs the measure command on Qt's sound devices, keeping a QCoreApplication alive with a
 * one-entry argument list for the whole measurement.
 */
#include "cli/measure_sound.h"

#include "audio/qt/qt_sound_io.h"
#include "cli/measure_command.h"

#include <QCoreApplication>

namespace kdsp::cli {

int RunMeasureWithSound(Args args, Streams io) {
    int argc = 1;
    char name[] = "kdsp";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    audio::QtSoundIo sound;
    return RunMeasureCommand(args, io, sound);
}

} // namespace kdsp::cli
