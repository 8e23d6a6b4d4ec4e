// `kdsp box --tcp HOST:PORT get NAME` as a user runs it: the kdsp program
// against a kdsp-boxsim process on loopback. A get reads one page after the
// handshake, so it should take a handshake and two or three transfer ticks
// of 160 ms, not the ten seconds of a full download. "vs_goal" is the time
// over the goal of 1.5 s; at most 1 passes.

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double GoalSeconds = 1.5;

// A kdsp-boxsim process on a free loopback port; its endpoint is the first
// line it prints.
class BoxSim {
public:
    BoxSim() {
        process_.start(KDSP_BOXSIM_PATH, {"--tcp", "127.0.0.1:0"});
        while (endpoint_.isEmpty() && process_.waitForReadyRead(5000)) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith("tcp "))
                endpoint_ = line.mid(4);
        }
    }
    ~BoxSim() {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    const QString& endpoint() const { return endpoint_; }

private:
    QProcess process_;
    QString endpoint_;
};

void GetOneParameter(benchmark::State& state) {
    BoxSim box;
    if (box.endpoint().isEmpty()) {
        state.SkipWithError("cannot start kdsp-boxsim");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        QProcess kdsp;
        const auto start = Clock::now();
        kdsp.start(KDSP_CLI_PATH, {"box", "--tcp", box.endpoint(), "get", "music.pitch"});
        if (!kdsp.waitForFinished(60000) || kdsp.exitCode() != 0) {
            state.SkipWithError("kdsp box get failed");
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["seconds"] = mean;
    state.counters["vs_goal"] = mean / GoalSeconds;
}

BENCHMARK(GetOneParameter)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
