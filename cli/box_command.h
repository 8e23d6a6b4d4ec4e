#pragma once

#include "cli/cli.h"
#include "model/parameter_store.h"

#include <optional>

namespace kdsp::cli {

// `kdsp box CONNECTION ACTION`: connects through the link engine under a Qt
// event loop, downloads the box, then runs one action.
int RunBoxCommand(Args args, Streams io);

// `kdsp fleet HOSTS ACTION`: the action on every box of a hosts file at
// once, a progress line on stderr and a table of outcomes on stdout.
int RunFleetCommand(Args args, Streams io);

// Connects, downloads and signs off; the box's store, or nothing when the
// link failed. Runs its own Qt event loop when the caller has none.
std::optional<ParameterStore> FetchBoxStore(const BoxConnection& box, std::ostream& progress);

} // namespace kdsp::cli
