// The box a command uses when none is named: KDSP_BOX, the config file, or
// a search; and `kdsp devices`. The serial ports a search tries come from
// the config file, so no real port is ever opened.
#include "box_processes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

using test::BoxSimProcess;
using test::runKdspIn;

// An environment whose config file holds `config` and no KDSP_BOX.
QProcessEnvironment withConfig(const QTemporaryDir& home, const QByteArray& config) {
    // mkpath creates the kdsp folder under the temporary home so the file can be opened; a failed
    // open only records a failure, and the environment is still returned.
    QDir(home.path()).mkpath("kdsp");
    QFile file(home.filePath("kdsp/config.toml"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(config);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Pointing XDG_CONFIG_HOME at the temporary home puts kdsp/config.toml where kdsp looks for
    // it. Removing KDSP_BOX stops a value inherited from the caller's shell from choosing the box.
    environment.insert("XDG_CONFIG_HOME", home.path());
    environment.remove("KDSP_BOX");
    return environment;
}

TEST(DefaultBox, FromTheEnvironmentTheConfigFileOrASearch) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir home;
    // room1 is the default box at the simulator's TCP endpoint, and bar is the same simulator on
    // its pseudo-terminal, so every case reaches one box.
    const QByteArray named =
        "box = \"room1\"\n[boxes]\nroom1 = \"tcp:" + box.tcpEndpoint().toUtf8() +
        "\"\nbar = \"serial:" + box.ptyPath().toUtf8() + "\"\n";
    // The first listed port does not exist, so a search must move past it to find the simulator on
    // the pty.
    const QByteArray search =
        "serial_ports = [\"/nonexistent/ttyS7\", \"" + box.ptyPath().toUtf8() + "\"]\n";
    // A non-null variable is the KDSP_BOX prefix, and the loop appends the endpoint to it; nullptr
    // leaves KDSP_BOX unset.
    const struct {
        const char* name;
        const char* variable;
        QByteArray config;
        QStringList connection;
    } cases[] = {
        {"KDSP_BOX", "tcp:", "", {}},
        {"the config file's box", nullptr, named, {}},
        {"a name from the config file", nullptr, named, {"--box", "bar"}},
        {"a search through the listed ports", nullptr, search, {}},
    };
    for (const auto& c : cases) {
        // The config file is rewritten for each case in the same home, so no case inherits the
        // previous file. The empty config of the KDSP_BOX case leaves the variable as the only
        // source.
        QProcessEnvironment environment = withConfig(home, c.config);
        if (c.variable)
            environment.insert("KDSP_BOX", c.variable + box.tcpEndpoint());
        const auto run = runKdspIn(environment, QStringList{"box"} << c.connection << "get"
                                                                   << "music.pitch");
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err.toStdString();
        // Every route reaches the same simulator, so each must print the same value.
        EXPECT_EQ(run.out, "music.pitch = -2\n") << c.name;
    }
}

TEST(DefaultBox, ANameNobodyDefinedIsAUsageError) {
    QTemporaryDir home;
    // room1 is defined but kitchen is not, and kitchen is no address either, which the command
    // must reject with usage status 2.
    const auto run = runKdspIn(withConfig(home, "[boxes]\nroom1 = \"usb\"\n"),
                               {"box", "--box", "kitchen", "info"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith("kdsp: 'kitchen' is neither a box address"))
        << run.err.toStdString();
}

TEST(Devices, ListsTheBoxesThatAnswer) {
    BoxSimProcess box;
    ASSERT_TRUE(box.started());
    QTemporaryDir home;
    // search_tcp and serial_ports list the simulator on both links. The stage entry names the pty,
    // so that line carries the name after two spaces.
    const QByteArray config = "search_tcp = \"" + box.tcpEndpoint().toUtf8() +
                              "\"\nserial_ports = [\"/nonexistent/ttyS7\", \"" +
                              box.ptyPath().toUtf8() +
                              "\"]\n[boxes]\nstage = \"serial:" + box.ptyPath().toUtf8() + "\"\n";
    const auto run = runKdspIn(withConfig(home, config), {"devices"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "serial:" + box.ptyPath() + "  stage\ntcp:" + box.tcpEndpoint() + "\n");

    // With only a port that does not exist, nothing answers: the status is 1, the output is empty,
    // and the error names the port that was tried.
    const auto none =
        runKdspIn(withConfig(home, "serial_ports = [\"/nonexistent/ttyS7\"]\n"), {"devices"});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.startsWith("kdsp: devices: no box found; none answered at "
                                    "serial:/nonexistent/ttyS7"))
        << none.err.toStdString();
}

} // namespace
} // namespace kdsp
