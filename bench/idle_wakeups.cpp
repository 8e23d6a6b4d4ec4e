// Wake-ups of the console while nothing changes, beside a minimal Qt
// Widgets window measured in the same run. Each program is started on the
// offscreen platform, left to settle (the console with --demo downloads
// from its simulated box and goes online), then its threads' voluntary
// context switches, each one a sleep ended by a wake-up, and its processor
// time are counted over the measured period.
//
//   kdsp_idle_bench [--settle S] [--measure S] [CONSOLE [MINIMAL_WINDOW]]
//
// Run it in a private network namespace, as every program that starts the
// console:  unshare -n sh -c 'ip link set lo up && exec kdsp_idle_bench'
// The programs default to ../app/kdsp-console and kdsp_minimal_window
// beside this one.

#include "console_beside_minimal.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Counts {
    long long wakeUps = 0;
    long long cpuTicks = 0; // user + system, in clock ticks
};

long long StatusField(const std::string& path, const std::string& field) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atoll(line.c_str() + field.size() + 1);
    }
    return 0;
}

Counts Sample(pid_t pid) {
    Counts counts;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks))
        counts.wakeUps += StatusField(task.path().string() + "/status", "voluntary_ctxt_switches");
    // Fields 14 and 15 of stat, after the name in parentheses.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i >= 14)
            counts.cpuTicks += std::atoll(field.c_str());
    }
    return counts;
}

pid_t Start(const std::vector<std::string>& argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        std::perror(args[0]);
        _exit(127);
    }
    return pid;
}

struct Result {
    double wakeUpsPerSecond = 0;
    double cpuPercent = 0;
    bool ok = false;
};

Result Measure(const std::vector<std::string>& argv, double settle, double measure) {
    const pid_t pid = Start(argv);
    if (pid < 0)
        return {};
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    Result result;
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        const Counts before = Sample(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(measure));
        const Counts after = Sample(pid);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        result.wakeUpsPerSecond =
            static_cast<double>(after.wakeUps - before.wakeUps) / took.count();
        result.cpuPercent = 100.0 * static_cast<double>(after.cpuTicks - before.cpuTicks) /
                            static_cast<double>(sysconf(_SC_CLK_TCK)) / took.count();
        result.ok = true;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    double settle = 25.0, measure = 10.0;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc)
            settle = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--measure") == 0 && i + 1 < argc)
            measure = std::atof(argv[++i]);
        else
            programs.emplace_back(argv[i]);
    }
    programs = kdsp::bench::ConsoleBesideMinimal(std::move(programs));

    const Result console = Measure({programs[0], "--demo"}, settle, measure);
    const Result minimal = Measure({programs[1]}, 3.0, measure);
    if (!console.ok || !minimal.ok) {
        std::fprintf(stderr, "kdsp_idle_bench: a program ended before it was measured\n");
        return 1;
    }
    std::printf("over %.0f s after %.0f s to settle (offscreen platform)\n", measure, settle);
    std::printf("%-36s %10s %8s\n", "program", "wake-ups/s", "CPU %");
    std::printf("%-36s %10.1f %8.2f\n", "console --demo, online and idle", console.wakeUpsPerSecond,
                console.cpuPercent);
    std::printf("%-36s %10.1f %8.2f\n", "minimal Qt Widgets window", minimal.wakeUpsPerSecond,
                minimal.cpuPercent);
    return 0;
}
