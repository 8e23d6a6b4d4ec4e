// A full download by the kdsp command from a kdsp-boxsim process, over
// loopback TCP and a pseudo-terminal, on a clean and on a noisy line.
#include "box_frames.h"
#include "box_processes.h"

#include <gtest/gtest.h>

namespace kdsp {
namespace {

using test::BoxSimProcess;
using test::downloadRequests;
using test::expectedDump;
using test::isDownloadRequest;
using test::runKdsp;

QStringList connection(const BoxSimProcess& box, bool overTcp) {
    return overTcp ? QStringList{"--tcp", box.tcpEndpoint()}
                   : QStringList{"--serial", box.ptyPath()};
}

struct DownloadCase {
    const char* name;
    bool overTcp;
    QStringList faults;
};

class FullDownload : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(FullDownload, DumpsWhatTheBoxHolds) {
    const DownloadCase& c = GetParam();
    BoxSimProcess box(c.faults);
    ASSERT_TRUE(box.started());

    const auto run = runKdsp(QStringList{"box"} << connection(box, c.overTcp) << "dump");

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expectedDump());
    const QStringList requests = downloadRequests();
    QStringList seen;
    for (const QString& frame : box.loggedFrames())
        if (isDownloadRequest(frame, requests))
            seen << frame;
    if (c.faults.isEmpty() || c.faults.contains("--split") || c.faults.contains("--coalesce")) {
        EXPECT_EQ(seen, requests) << "one request each, in order";
    } else {
        // Damaged replies cost a repeat of the same request, never a skip.
        EXPECT_GT(seen.size(), requests.size()) << "no fault struck the download";
        seen.removeDuplicates();
        EXPECT_EQ(seen, requests);
    }
}

const DownloadCase DownloadCases[] = {
    {"tcp", true, {}},
    {"pty", false, {}},
    {"tcp_split", true, {"--split"}},
    {"tcp_coalesced", true, {"--coalesce"}},
    {"pty_dropped", false, {"--drop-every", "9"}},
    {"pty_corrupted", false, {"--corrupt-every", "7"}},
    {"pty_cut", false, {"--cut-every", "8"}},
    // A noisy line: every third reply lost or cut, every fourth damaged.
    // Each lost or cut reply costs a resend wait and a quiet gap, so the
    // noisy stretch is cut in three, each a test of its own. A clean
    // download is 69 replies and the stretch half again as many as the
    // requests it covers: the connect and the first parameter pages, the
    // other pages and the first mode names, and the rest (the other names
    // and the information reads).
    {"pty_every_third_dropped_early", false, {"--drop-every", "3", "--faults-until", "33"}},
    {"pty_every_third_dropped_midway",
     false,
     {"--drop-every", "3", "--faults-from", "23", "--faults-until", "55"}},
    {"pty_every_third_dropped_late", false, {"--drop-every", "3", "--faults-from", "45"}},
    {"pty_every_third_cut_early", false, {"--cut-every", "3", "--faults-until", "33"}},
    {"pty_every_third_cut_midway",
     false,
     {"--cut-every", "3", "--faults-from", "23", "--faults-until", "55"}},
    {"pty_every_third_cut_late", false, {"--cut-every", "3", "--faults-from", "45"}},
    {"tcp_every_fourth_corrupted", true, {"--corrupt-every", "4"}},
};

INSTANTIATE_TEST_SUITE_P(BoxCli, FullDownload, ::testing::ValuesIn(DownloadCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace kdsp
