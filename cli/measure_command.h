#pragma once

#include "cli/cli.h"
#include "measure/sound_io.h"

namespace kdsp::cli {

// kdsp measure: the response of a room from a sound output to a sound
// input, through `sound`.
int RunMeasureCommand(Args args, Streams io, measure::SoundIo& sound);

} // namespace kdsp::cli
