#pragma once

#include "cli/cli.h"
#include "model/parameter_store.h"

#include <optional>
#include <span>
#include <vector>

namespace kdsp::cli {

// `kdsp box CONNECTION ACTION`: connects through the link engine under a Qt
// event loop, downloads the box, then runs one action.
int RunBoxCommand(Args args, Streams io);

// `kdsp fleet HOSTS ACTION`: the action on every box of a hosts file at
// once, a progress line on stderr and a table of outcomes on stdout.
int RunFleetCommand(Args args, Streams io);

// Connects to every box at once, downloads each and signs off; each box's
// store, or nothing where the link failed. Runs its own Qt event loop when
// the caller has none.
std::vector<std::optional<ParameterStore>> FetchBoxStores(std::span<const BoxConnection> boxes,
                                                          std::ostream& progress);

// `kdsp devices`: searches every transport at once and lists the boxes
// that answer.
int RunDevicesCommand(Args args, Streams io);

} // namespace kdsp::cli
