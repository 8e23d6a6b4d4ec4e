// The push channel: every client hears every change, in one order, and a
// box that stops answering is reported to the writer and to all.
#include "../e2e/box_processes.h"
#include "push_client.h"
#include "serve_process.h"

#include <QJsonArray>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace kdsp::test {
namespace {

const QByteArray Box = "/api/v1/boxes/box1";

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
        const HttpAnswer answer = Http(serve.port(), "PUT", Box + "/params/system.volume.music",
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
        Http(serve.port(), "PUT", Box + "/params/system.volume.music", R"({"value":33})");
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

} // namespace
} // namespace kdsp::test
