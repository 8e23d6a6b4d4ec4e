#pragma once

#include "cli/cli.h"

namespace kdsp::cli {

// kdsp measure on the system's sound devices (through Qt Multimedia).
int RunMeasureWithSound(Args args, Streams io);

} // namespace kdsp::cli
