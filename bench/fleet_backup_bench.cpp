// Backing up a venue: kdsp fleet's runner against simulated boxes on
// loopback TCP, all on this thread's event loop. Each iteration backs up one
// box, then 32 boxes at once; "vs_one" is the time for 32 over the time for
// one, measured in the same run. The goal is at most 1.5: the transfers are
// paced by the protocol's tick, so boxes handled together cost little more
// than one.

#include "cli/fleet_run.h"
#include "sim/qt/sim_server.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int VenueSize = 32;

// Seconds to back up `count` fresh simulated boxes; negative on a failure.
double backUp(int count, const QString& folder) {
    std::vector<std::unique_ptr<kdsp::SimServer>> servers;
    std::vector<kdsp::cli::FleetHost> hosts;
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<kdsp::SimServer>();
        if (!server->listen())
            return -1;
        kdsp::cli::FleetHost host;
        host.name = "room" + std::to_string(i + 1);
        host.connection.host = "127.0.0.1";
        host.connection.port = std::to_string(server->tcpPort());
        hosts.push_back(host);
        servers.push_back(std::move(server));
    }
    kdsp::cli::FleetAction action;
    action.kind = kdsp::cli::FleetAction::Kind::Backup;
    action.folder = folder.toStdString();

    const auto start = Clock::now();
    const auto outcomes = kdsp::cli::RunFleet(hosts, action, [](const auto&) {});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const auto& outcome : outcomes)
        if (!outcome.ok)
            return -1;
    return seconds;
}

void VenueBackup(benchmark::State& state) {
    QTemporaryDir folder;
    double one = 0, venue = 0;
    for (auto _ : state) {
        const double single = backUp(1, folder.path());
        const double all = backUp(VenueSize, folder.path());
        if (single <= 0 || all <= 0) {
            state.SkipWithError("a backup failed");
            return;
        }
        state.SetIterationTime(all);
        one += single;
        venue += all;
    }
    state.counters["one_s"] = one / static_cast<double>(state.iterations());
    state.counters["vs_one"] = venue / one;
}

BENCHMARK(VenueBackup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
