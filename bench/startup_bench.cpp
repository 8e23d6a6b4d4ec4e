// Start-up of the console beside a minimal Qt Widgets window, measured in
// the same run: the time from starting the program until the X server maps
// its first top-level window, and the program's peak resident memory a
// moment later. The two programs take turns, so a machine busy with other
// work slows both alike; the medians and their ratios are printed.
//
//   kdsp_startup_bench [--runs N] [--hold S] [CONSOLE [MINIMAL_WINDOW [OTHER...]]]
//
// OTHER consoles (another build, the code before a change) take their turns
// in the same rounds, so their figures compare with the first console's.
//
// It needs an X server without a window manager (Xvfb) and, as every
// program that starts the console, a private network namespace:
//   unshare -n sh -c 'ip link set lo up && exec xvfb-run -a kdsp_startup_bench'
// The programs default to ../app/kdsp-console (started with --demo) and
// kdsp_minimal_window beside this one. Each run gets an empty settings
// folder, so every start is a first start.

#include "console_beside_minimal.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double mappedMs = 0;
    double peakMb = 0;
    bool ok = false;
};

// Watches the root window for top-level windows being mapped.
class MapWatch {
public:
    MapWatch() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_) != 0)
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        root_ = screens.data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        ok_ = true;
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool ok() const { return ok_; }

    // Drops the events of earlier runs.
    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // Waits until a top-level window is mapped; false when `deadline`
    // passes first.
    bool waitForMap(Clock::time_point deadline) {
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                    reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root_;
                std::free(event);
                if (mapped)
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(connection_) != 0)
                return false;
            poll(&descriptor, 1, static_cast<int>(left.count()));
        }
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    bool ok_ = false;
};

double PeakMegabytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0; // kB
    }
    return 0;
}

pid_t Start(const std::vector<std::string>& argv, const std::filesystem::path& settings) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
        setenv("XDG_DATA_HOME", settings.c_str(), 1);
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

Run Measure(MapWatch& watch, const std::vector<std::string>& argv, double hold) {
    char folder[] = "/tmp/kdsp-startup-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return {};
    watch.drain();
    Run run;
    const auto start = Clock::now();
    const pid_t pid = Start(argv, folder);
    if (pid > 0 && watch.waitForMap(start + std::chrono::seconds(20))) {
        run.mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // What the first paint and the first events still allocate counts.
        std::this_thread::sleep_for(std::chrono::duration<double>(hold));
        run.peakMb = PeakMegabytes(pid);
        run.ok = waitpid(pid, nullptr, WNOHANG) == 0;
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove_all(folder);
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> mappedMs;
    std::vector<double> peakMb;
};

} // namespace

int main(int argc, char** argv) {
    int runs = 9;
    double hold = 1.0;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc)
            hold = std::atof(argv[++i]);
        else
            programs.emplace_back(argv[i]);
    }
    programs = kdsp::bench::ConsoleBesideMinimal(std::move(programs));

    MapWatch watch;
    if (!watch.ok()) {
        std::fprintf(stderr, "kdsp_startup_bench: no X server (run it under xvfb-run)\n");
        return 1;
    }
    // The minimal window is the second program; the consoles start with --demo.
    std::vector<std::vector<std::string>> commands;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        commands.push_back({programs[p]});
        if (p != 1)
            commands.back().emplace_back("--demo");
    }
    std::vector<Series> series(commands.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t p = 0; p < commands.size(); ++p) {
            const Run run = Measure(watch, commands[p], hold);
            if (!run.ok) {
                std::fprintf(stderr, "kdsp_startup_bench: %s showed no window or ended early\n",
                             commands[p].front().c_str());
                return 1;
            }
            series[p].mappedMs.push_back(run.mappedMs);
            series[p].peakMb.push_back(run.peakMb);
        }
    }
    const double minimalMs = Median(series[1].mappedMs), minimalMb = Median(series[1].peakMb);
    std::printf("medians of %d interleaved starts; peak RSS %.1f s after the window is mapped\n",
                runs, hold);
    std::printf("%-34s %12s %12s %9s %9s\n", "program", "mapped (ms)", "peak RSS (MB)", "ms ratio",
                "MB ratio");
    for (std::size_t p = 0; p < commands.size(); ++p) {
        const double ms = Median(series[p].mappedMs), mb = Median(series[p].peakMb);
        const std::string label = p == 1   ? "minimal Qt Widgets window"
                                  : p == 0 ? "console --demo"
                                           : "other: " + programs[p];
        std::printf("%-34s %12.0f %12.1f %9.2f %9.2f\n", label.c_str(), ms, mb, ms / minimalMs,
                    mb / minimalMb);
    }
    return 0;
}
