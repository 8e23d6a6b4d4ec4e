#pragma once

#include "cli/cli.h"

namespace kdsp::cli {

// `kdsp serve ARGS`: becomes kdsp-serve with the same arguments, the one
// installed beside kdsp, else the first on PATH. Returns only when it
// cannot, with the reason on stderr.
int RunServeCommand(Args args, Streams io);

} // namespace kdsp::cli
