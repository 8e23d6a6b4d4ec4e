/*
 * Checks ParseBoxSimOptions, which turns a simulator command line into an options value, or fails
 * and leaves a message in error. The tests cover the defaults, endpoint and fault flags, help and
 * version text, and audio routing with its output-channel mapping. A table of command lines must
 * all be refused, each with a message.
 */
#include "sim/qt/boxsim_options.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

QStringList args(std::initializer_list<const char*> words) {
    // The program name comes first, so args({}) yields a bare command line with no options.
    QStringList list{"kdsp-boxsim"};
    for (const char* w : words)
        list << w;
    return list;
}

TEST(BoxSimOptions, AcceptsEndpointsAndFaults) {
    QString error;
    auto defaults = ParseBoxSimOptions(args({}), error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->host, "127.0.0.1");
    EXPECT_EQ(defaults->port, 8899);
    EXPECT_FALSE(defaults->pty);

    // A bracketed IPv6 host is split from its port, and port 0 is accepted. Each fault flag's
    // number lands in its own field.
    auto chosen = ParseBoxSimOptions(
        args({"--tcp", "[::1]:0", "--pty", "--drop-every", "5", "--split", "--silent-after", "20"}),
        error);
    ASSERT_TRUE(chosen) << error.toStdString();
    EXPECT_EQ(chosen->host, "::1");
    EXPECT_EQ(chosen->port, 0);
    EXPECT_TRUE(chosen->pty);
    EXPECT_EQ(chosen->dropEvery, 5u);
    EXPECT_TRUE(chosen->split);
    EXPECT_EQ(chosen->silentAfter, 20u);

    auto slow = ParseBoxSimOptions(
        args({"--delay-ms", "600", "--duplicate-every", "2", "--wrong-page-every", "3",
              "--drop-request-every", "4", "--faults-from", "10", "--faults-until", "20"}),
        error);
    ASSERT_TRUE(slow) << error.toStdString();
    EXPECT_EQ(slow->delayMs, 600u);
    EXPECT_EQ(slow->duplicateEvery, 2u);
    EXPECT_EQ(slow->wrongPageEvery, 3u);
    EXPECT_EQ(slow->dropRequestEvery, 4u);
    EXPECT_EQ(slow->faultsFrom, 10u);
    EXPECT_EQ(slow->faultsUntil, 20u);
    EXPECT_EQ(defaults->boxes, 1u);
    EXPECT_EQ(ParseBoxSimOptions(args({"--boxes", "32"}), error)->boxes, 32u);

    // A non-loopback host passes only with --allow-remote; the same address without it is in the
    // refused table.
    auto remote = ParseBoxSimOptions(args({"--tcp", "192.168.1.20:8899", "--allow-remote"}), error);
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->host, "192.168.1.20");
}

TEST(BoxSimOptions, HelpAndVersionAreAnsweredInsteadOfServing) {
    // --version reports the program name followed by the version set on the application.
    QCoreApplication::setApplicationVersion("9.8.7");
    QString error;
    // --help still parses successfully, even beside --pty, and puts usage text listing the flags
    // into infoText. A plain command line leaves infoText empty.
    const auto help = ParseBoxSimOptions(args({"--pty", "--help"}), error);
    ASSERT_TRUE(help) << error.toStdString();
    EXPECT_TRUE(help->infoText.contains("--silent-after")) << help->infoText.toStdString();
    const auto version = ParseBoxSimOptions(args({"--version"}), error);
    ASSERT_TRUE(version) << error.toStdString();
    EXPECT_EQ(version->infoText, "kdsp-boxsim 9.8.7\n");
    EXPECT_TRUE(ParseBoxSimOptions(args({}), error)->infoText.isEmpty());
}

TEST(BoxSimOptions, AudioChoosesDevicesOutputsAndRoom) {
    QString error;
    const auto plain = ParseBoxSimOptions(args({}), error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->audio);
    const auto sound =
        ParseBoxSimOptions(args({"--audio", "--audio-in", "music_in", "--audio-out", "room",
                                 "--audio-output", "sub", "--room", "r.txt", "--room-delay-ms",
                                 "12.5", "--feedback", "Microphone", "--feedback-mic", "2"}),
                           error);
    ASSERT_TRUE(sound) << error.toStdString();
    EXPECT_TRUE(sound->audio);
    EXPECT_EQ(sound->audioIn, "music_in");
    EXPECT_EQ(sound->audioOut, "room");
    EXPECT_EQ(sound->roomFile, "r.txt");
    EXPECT_DOUBLE_EQ(sound->roomDelayMs, 12.5);
    EXPECT_EQ(sound->feedbackIn, "Microphone");
    EXPECT_EQ(sound->feedbackMic, 2);
    // A stereo output name maps to its left and right channels. A single-channel name such as
    // "sub" or "surround.right" maps to itself twice.
    EXPECT_EQ(AudioOutputChannels(sound->audioOutput), QStringList({"sub", "sub"}));
    EXPECT_EQ(AudioOutputChannels("main"), QStringList({"main.left", "main.right"}));
    EXPECT_EQ(AudioOutputChannels("record"), QStringList({"record.left", "record.right"}));
    EXPECT_EQ(AudioOutputChannels("surround.right"),
              QStringList({"surround.right", "surround.right"}));
}

TEST(BoxSimOptions, RefusesMistakes) {
    // Each command line holds one mistake. These include port 70000, a count of 0 or a non-number,
    // a fault window that ends before it starts, and an unknown flag or stray word. Others are
    // audio flags without --audio or --feedback, room delays of -1 or 2000 ms, and feedback mic 3.
    // With seven boxes from port 65530 the last box would need 65536, past 65535.
    const QStringList bad[] = {
        args({"--tcp", "192.168.1.20:8899"}), // not loopback
        args({"--tcp", "127.0.0.1"}),         // no port
        args({"--tcp", "127.0.0.1:70000"}),
        args({"--drop-every", "0"}),
        args({"--cut-every", "x"}),
        args({"--faults-from", "9", "--faults-until", "3"}),
        args({"--bogus"}),
        args({"--boxes", "0"}),
        args({"--tcp", "127.0.0.1:65530", "--boxes", "7"}), // past the last port
        args({"extra"}),
        args({"--room", "room.txt"}),                // needs --audio
        args({"--audio-in", "mic"}),                 // needs --audio
        args({"--audio", "--audio-output", "side"}), // no such output
        args({"--audio", "--room-delay-ms", "-1"}),
        args({"--audio", "--room-delay-ms", "2000"}),
        args({"--feedback", "Microphone"}),       // needs --audio
        args({"--audio", "--feedback-mic", "1"}), // needs --feedback
        args({"--audio", "--feedback", "Microphone", "--feedback-mic", "3"}),
    };
    for (const auto& list : bad) {
        // A fresh error string for each line, so every refusal must write its own message.
        QString error;
        EXPECT_FALSE(ParseBoxSimOptions(list, error)) << list.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace kdsp
