// `kdsp serve` becomes the kdsp-serve installed beside kdsp, or says why
// it cannot.
#include "../e2e/box_processes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdsp::test {
namespace {

// kdsp is copied into a temporary directory, and PATH names a directory that does not exist.
// kdsp-serve can then be found only beside the copy: linked there in one case, absent in the
// other.
TEST(ServeCommandTest, RunsTheDaemonBesideKdsp) {
    struct Case {
        const char* name;
        bool besideIt;
        int status;
        const char* says; // on stdout when it ran, stderr otherwise
    };
    const Case cases[] = {
        {"beside", true, 0, "kdsp-serve "},
        {"missing", false, 1, "cannot run kdsp-serve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir bin;
        const QString kdsp = bin.filePath("kdsp");
        ASSERT_TRUE(QFile::copy(KDSP_CLI_PATH, kdsp));
        if (c.besideIt) {
            ASSERT_TRUE(QFile::link(KDSP_SERVE_PATH, bin.filePath("kdsp-serve")));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", bin.filePath("nowhere"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(kdsp, {"serve", "--version"});
        // The run must end within 30 s. A 0 status means kdsp-serve ran and printed its version,
        // and 1 means kdsp itself explained why it could not run it.
        const CliRun run = FinishedRun(process, 30000);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE((c.status == 0 ? run.out : run.err).contains(c.says))
            << run.out.toStdString() << run.err.toStdString();
    }
}

} // namespace
} // namespace kdsp::test
