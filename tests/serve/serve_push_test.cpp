// The push channel: every client hears every change, in one order, and a
// box that stops answering is reported to the writer and to all.
#include "../e2e/box_processes.h"
#include "push_client.h"
#include "serve_process.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace kdsp::test {
namespace {

const QByteArray BoxPath = "/api/v1/boxes/box1";

// The values one client heard for one parameter, in order.
QList<int> heardValues(const PushClient& client, const QString& name) {
    QList<int> values;
    for (const QJsonObject& message : client.ofType("values"))
        for (const QJsonValue& v : message.value("values").toArray())
            if (v.toObject().value("name").toString() == name)
                values.append(v.toObject().value("value").toInt());
    return values;
}

TEST(ServePushTest, ClientsSeeEachOthersChangesInOrder) {
    BoxSimProcess sim;
    ASSERT_TRUE(sim.started());
    ServeProcess serve({"--tcp", sim.tcpEndpoint()});
    ASSERT_TRUE(serve.started());
    ASSERT_TRUE(serve.waitOnline("box1"));
    std::vector<std::unique_ptr<PushClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<PushClient>(serve.port()));
        ASSERT_TRUE(clients.back()->waitForHello());
        ASSERT_EQ(clients.back()->messages.front().value("type").toString(), "hello");
        EXPECT_EQ(clients.back()->messages.front().value("boxes").toArray().size(), 1);
    }

    // Two writers take turns, as a phone and a script would.
    QList<int> written;
    for (int v = 10; v < 20; ++v) {
        const QByteArray body = "{\"value\":" + QByteArray::number(v) + "}";
        const HttpAnswer answer = Http(serve.port(), "PUT", BoxPath + "/params/system.volume.music",
                                       body, {{"User-Agent", v % 2 ? "phone" : "script"}});
        ASSERT_EQ(answer.status, 200);
        written.append(v);
    }
    for (const auto& client : clients) {
        ASSERT_TRUE(client->waitFor(
            [&] { return heardValues(*client, "system.volume.music").size() >= written.size(); }));
        EXPECT_EQ(heardValues(*client, "system.volume.music"), written);
    }
    // One numbering for everyone, without gaps.
    for (const auto& client : clients) {
        qint64 seq = client->messages.front().value("seq").toInteger();
        for (qsizetype i = 1; i < client->messages.size(); ++i)
            EXPECT_EQ(client->messages[i].value("seq").toInteger(), ++seq);
        EXPECT_EQ(client->messages.back(), clients.front()->messages.back());
    }
}

TEST(ServePushTest, AnUnacknowledgedWriteIsReportedToTheWriterAndToAll) {
    BoxSimProcess sim;
    ASSERT_TRUE(sim.started());
    ServeProcess serve({"--tcp", sim.tcpEndpoint()});
    ASSERT_TRUE(serve.started());
    ASSERT_TRUE(serve.waitOnline("box1"));
    PushClient watcher(serve.port());
    ASSERT_TRUE(watcher.waitForHello());

    ::kill(static_cast<pid_t>(sim.processId()), SIGSTOP);
    const HttpAnswer answer =
        Http(serve.port(), "PUT", BoxPath + "/params/system.volume.music", R"({"value":33})");
    ::kill(static_cast<pid_t>(sim.processId()), SIGCONT);
    EXPECT_EQ(answer.status, 502) << answer.body.constData();
    const auto stateIs = [&](const char* state) {
        return [&watcher, state] {
            const auto boxes = watcher.ofType("box");
            return std::any_of(boxes.begin(), boxes.end(), [state](const QJsonObject& m) {
                return m.value("box").toObject().value("state").toString() == state;
            });
        };
    };
    EXPECT_TRUE(watcher.waitFor(stateIs("offline")));
    // The daemon links again by itself once the box answers.
    EXPECT_TRUE(watcher.waitFor(stateIs("online")));
    EXPECT_TRUE(serve.waitOnline("box1"));
}

// kdsp box through the daemon: the daemon's clients see what the command
// line changes, and the command line sees the daemon's box.
TEST(ServePushTest, TheCommandLineWorksThroughTheDaemon) {
    BoxSimProcess sim;
    ASSERT_TRUE(sim.started());
    ServeProcess serve({"--tcp", sim.tcpEndpoint()});
    ASSERT_TRUE(serve.started());
    ASSERT_TRUE(serve.waitOnline("box1"));
    PushClient watcher(serve.port());
    ASSERT_TRUE(watcher.waitForHello());
    const QString url = QString("http://127.0.0.1:%1").arg(serve.port());

    CliRun run = runKdsp({"box", "--daemon", url + "/box1", "set", "system.volume.music", "44"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "system.volume.music = 44\n");
    EXPECT_TRUE(watcher.waitFor(
        [&] { return heardValues(watcher, "system.volume.music") == QList<int>{44}; }));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KDSP_BOX", "daemon:" + url);
    run = runKdspIn(environment, {"box", "get", "system.volume.*"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("system.volume.music = 44\n")) << run.out.toStdString();
    run = runKdspIn(environment, {"box", "recall", "system", "2"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("recalled system mode 2 ")) << run.out.toStdString();

    // Refused before anything is sent: the value by the command line's own
    // checks, a box the daemon lacks by the daemon.
    const qsizetype heard = watcher.messages.size();
    run = runKdspIn(environment, {"box", "set", "system.volume.music", "99"});
    EXPECT_EQ(run.status, 2);
    run = runKdsp({"box", "--daemon", url + "/nobox", "get", "system.volume.music"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("no box named 'nobox'")) << run.err.toStdString();
    EXPECT_EQ(watcher.messages.size(), heard);
}

// Backup and restore through the daemon: the daemon's image goes to a file
// and a file back to the box, in each form the box command knows.
TEST(ServePushTest, BackupAndRestoreGoThroughTheDaemon) {
    BoxSimProcess sim;
    ASSERT_TRUE(sim.started());
    ServeProcess serve({"--tcp", sim.tcpEndpoint()});
    ASSERT_TRUE(serve.started());
    ASSERT_TRUE(serve.waitOnline("box1"));
    const QString url = QString("http://127.0.0.1:%1/box1").arg(serve.port());
    const auto box = [&](const QStringList& words) {
        return runKdsp(QStringList{"box", "--daemon", url} + words);
    };
    QTemporaryDir dir;
    const QString backup = dir.filePath("room.Nddt");
    const QString readable = dir.filePath("mic.toml");
    QFile file(readable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[mic1]\ngain = \"5dB\"\n");
    file.close();

    ASSERT_EQ(box({"set", "mic1.gain", "3dB"}).status, 0);
    CliRun run = box({"backup", backup});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(box({"set", "mic1.gain", "-2dB"}).status, 0);
    struct Case {
        QString file;
        const char* gain;
    };
    for (const Case& c : {Case{backup, "3dB"}, Case{readable, "5dB"}}) {
        run = box({"restore", c.file});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // What the box itself holds, read again.
        EXPECT_EQ(Http(serve.port(), "POST", "/api/v1/boxes/box1/reload").status, 200);
        EXPECT_EQ(box({"get", "mic1.gain"}).out.toStdString(),
                  QString("mic1.gain = %1\n").arg(c.gain).toStdString());
    }
}

} // namespace
} // namespace kdsp::test
