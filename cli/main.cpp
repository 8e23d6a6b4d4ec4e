/*
 * Entry point: hands the arguments after the program name and the standard streams to Run, with
 * the command handlers it dispatches to. FinishStandardOutput then settles the exit status from
 * Run's result and the state of standard output.
 */
#include "cli/box_command.h"
#include "cli/cli.h"
#include "cli/file_messages.h"
#include "cli/measure_sound.h"
#include "cli/serve_command.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    using namespace kdsp::cli;
    const int status = Run(args, {std::cin, std::cout, std::cerr},
                           {RunBoxCommand, RunFleetCommand, FetchBoxStores, RunDevicesCommand,
                            RunMeasureWithSound, RunServeCommand});
    return FinishStandardOutput(status, std::cout, stdout, std::cerr);
}
