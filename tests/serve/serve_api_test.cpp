// The daemon's HTTP API against a simulated box, as a client sees it.
#include "../e2e/box_processes.h"
#include "serve_process.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace kdsp::test {
namespace {

// Path prefix of box1, the one box the simulator offers. Every per-box request builds on it.
const QByteArray Box = "/api/v1/boxes/box1";
// The content type that every JSON answer, errors included, must carry.
const QByteArray Json = "application/json";

// One simulator and one daemon serve the whole suite, so tests see each other's writes. A test
// that checks values therefore writes them first, or compares them before and after.
class ServeApiTest : public ::testing::Test {
protected:
    // The daemon can only be given the simulator's endpoint once the simulator has started. No
    // test runs until box1 reports online.
    static void SetUpTestSuite() {
        sim_ = std::make_unique<BoxSimProcess>();
        ASSERT_TRUE(sim_->started());
        serve_ = std::make_unique<ServeProcess>(QStringList{"--tcp", sim_->tcpEndpoint()});
        ASSERT_TRUE(serve_->started());
        ASSERT_TRUE(serve_->waitOnline("box1"));
    }
    // The objects are reset in reverse order of creation: the daemon ends before the box it talks
    // to.
    static void TearDownTestSuite() {
        serve_.reset();
        sim_.reset();
    }

    // Each call opens a fresh connection to the shared daemon's port through Http.
    static HttpAnswer call(const QByteArray& method, const QByteArray& path,
                           const QByteArray& body = {}, const Headers& headers = {}) {
        return Http(serve_->port(), method, path, body, headers);
    }
    // The box's values as a fresh download finds them.
    static QJsonArray reloadedValues(const QByteArray& glob) {
        EXPECT_EQ(call("POST", Box + "/reload").status, 200);
        // The glob goes into the query string unescaped, so callers pass plain patterns such as
        // "*" or a single name.
        return call("GET", Box + "/params?glob=" + glob).json().value("values").toArray();
    }
    // Fetches one parameter's object by name. For an unknown name this is the error answer, whose
    // value fields then read as empty.
    static QJsonObject value(const QByteArray& name) {
        return call("GET", Box + "/params/" + name).json();
    }

    static std::unique_ptr<BoxSimProcess> sim_;
    static std::unique_ptr<ServeProcess> serve_;
};

// Static members need a definition outside the class.
std::unique_ptr<BoxSimProcess> ServeApiTest::sim_;
std::unique_ptr<ServeProcess> ServeApiTest::serve_;

// Box1 must have an 8-character device id and 16 system modes. Its address echoes the --tcp
// endpoint behind a "tcp:" prefix.
TEST_F(ServeApiTest, ListsTheBoxWithItsModes) {
    const HttpAnswer answer = call("GET", "/api/v1/boxes");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("Content-Type"), Json);
    const QJsonArray boxes = answer.json().value("boxes").toArray();
    ASSERT_EQ(boxes.size(), 1);
    const QJsonObject box = boxes[0].toObject();
    EXPECT_EQ(box.value("name").toString(), "box1");
    EXPECT_EQ(box.value("address").toString(), "tcp:" + sim_->tcpEndpoint());
    EXPECT_EQ(box.value("state").toString(), "online");
    EXPECT_EQ(box.value("device_id").toString().size(), 8);
    EXPECT_EQ(box.value("system_modes").toArray().size(), 16);
}

// Without a glob every parameter comes back, more than 1000 of them. The pattern system.volume.*
// matches 10, and system.volume.mic is expected first.
TEST_F(ServeApiTest, ReadsParametersByNameAndGlob) {
    const QJsonArray all = call("GET", Box + "/params").json().value("values").toArray();
    EXPECT_GT(all.size(), 1000);
    const QJsonArray volumes =
        call("GET", Box + "/params?glob=system.volume.*").json().value("values").toArray();
    ASSERT_EQ(volumes.size(), 10);
    EXPECT_EQ(volumes[0].toObject().value("name").toString(), "system.volume.mic");
    // mic1.gain reports its unit, and its text forms, in dB.
    const QJsonObject gain = value("mic1.gain");
    EXPECT_EQ(gain.value("unit").toString(), "dB");
    EXPECT_EQ(gain.value("lower_text").toString(), "-10dB");
    EXPECT_TRUE(gain.value("text").toString().endsWith("dB"));
}

// Each form of value a client may give reaches the box as the CLI would
// send it: the box's own download shows it afterwards.
TEST_F(ServeApiTest, WritesReachTheBox) {
    // The cases cover a percent string, a bare number, a string with a unit, and a raw value whose
    // text the daemon works out (raw 12 reads "12%").
    struct Case {
        QByteArray name;
        QByteArray body;
        QString text;
    };
    const Case cases[] = {
        {"echo_a.effect.level", R"({"value":"50%"})", "50%"},
        {"system.volume.music", R"({"value":40})", "40"},
        {"mic2.gain", R"({"value":"-3dB"})", "-3dB"},
        {"reverb.effect.level", R"({"raw":12})", "12%"},
    };
    // A growing frame count in the simulator's log shows that the writes went over the link and
    // not only into the daemon's copy.
    const qsizetype framesBefore = sim_->loggedFrames().size();
    for (const Case& c : cases) {
        const HttpAnswer answer = call("PUT", Box + "/params/" + c.name, c.body);
        EXPECT_EQ(answer.status, 200) << c.name.constData() << ' ' << answer.body.constData();
        EXPECT_EQ(answer.json().value("text").toString(), c.text) << c.name.constData();
    }
    EXPECT_GT(sim_->loggedFrames().size(), framesBefore);
    // After the reload, each name must read back the text it was given, now taken from the box's
    // own download.
    ASSERT_EQ(call("POST", Box + "/reload").status, 200);
    for (const Case& c : cases)
        EXPECT_EQ(value(c.name).value("text").toString(), c.text) << c.name.constData();
}

// Recalling mode 2 makes it the current mode. Storing into mode 3 of the system list puts the name
// at index 2, because the array counts from zero and modes count from one.
TEST_F(ServeApiTest, RecallsAndStoresModes) {
    HttpAnswer answer = call("POST", Box + "/modes/2/recall");
    ASSERT_EQ(answer.status, 200) << answer.body.constData();
    EXPECT_EQ(answer.json().value("system_mode").toInt(), 2);
    answer = call("POST", Box + "/modes/3/store?list=system", R"({"name":"Tonight"})");
    ASSERT_EQ(answer.status, 200) << answer.body.constData();
    EXPECT_EQ(answer.json().value("system_modes").toArray()[2].toString(), "Tonight");
    EXPECT_EQ(call("POST", Box + "/reload").json().value("system_modes").toArray()[2].toString(),
              "Tonight");
}

// The preset goes out as TOML marked as a whole setup. A one-key preset then sets mic1.gain, which
// is checked after a reload.
TEST_F(ServeApiTest, PresetGoesOutAndComesBack) {
    const HttpAnswer preset = call("GET", Box + "/preset");
    ASSERT_EQ(preset.status, 200);
    EXPECT_EQ(preset.header("Content-Type"), "application/toml");
    EXPECT_TRUE(preset.body.contains("kind = \"whole setup\""));
    const HttpAnswer answer = call("PUT", Box + "/preset", "[mic1]\ngain = \"3dB\"\n");
    ASSERT_EQ(answer.status, 200) << answer.body.constData();
    EXPECT_EQ(reloadedValues("mic1.gain")[0].toObject().value("text").toString(), "3dB");
}

// The whole image, as a console loads it, agrees with the named values.
TEST_F(ServeApiTest, GivesTheWholeImage) {
    // Writing mic2.gain first means the slot compared below holds a value this test set.
    ASSERT_EQ(call("PUT", Box + "/params/mic2.gain", R"({"value":"-2dB"})").status, 200);
    const HttpAnswer answer = call("GET", Box + "/image");
    ASSERT_EQ(answer.status, 200) << answer.body.constData();
    const QJsonArray pages = answer.json().value("pages").toArray();
    // The image must be 31 pages of 165 slots each.
    ASSERT_EQ(pages.size(), 31);
    for (const QJsonValue& page : pages)
        ASSERT_EQ(page.toArray().size(), 165);
    // The parameter's page and slot index into the image, and the number found there must equal
    // its value field.
    const QJsonObject gain = value("mic2.gain");
    EXPECT_EQ(pages[gain.value("page").toInt()].toArray()[gain.value("slot").toInt()].toInt(),
              gain.value("value").toInt());
}

// Each path, relative to /api/v1, must appear as a key in the description's paths object.
TEST_F(ServeApiTest, DescribesItselfInOpenApi) {
    const HttpAnswer answer = call("GET", "/api/v1/openapi.json");
    ASSERT_EQ(answer.status, 200);
    const QJsonObject paths = answer.json().value("paths").toObject();
    for (const char* path :
         {"/boxes", "/boxes/{box}", "/boxes/{box}/params", "/boxes/{box}/params/{name}",
          "/boxes/{box}/modes/{n}/recall", "/boxes/{box}/modes/{n}/store", "/boxes/{box}/reload",
          "/boxes/{box}/preset", "/boxes/{box}/image", "/events"})
        EXPECT_TRUE(paths.contains(path)) << path;
}

// Every bad request gets a JSON error with its status, and the box hears
// nothing of it.
TEST_F(ServeApiTest, BadRequestsAreRefusedAndNeverReachTheBox) {
    struct Case {
        QByteArray method;
        QByteArray path;
        QByteArray body;
        Headers headers;
        int status;
        const char* says;
    };
    const QByteArray music = Box + "/params/system.volume.music";
    // Unknown box, name or glob gives 404. Values outside 0..84 or of the wrong type give 400, as
    // do a glob where one name is needed, mode numbers outside 1..16, names over 20 characters or
    // not ASCII, and broken presets. Wrong methods give 405. A foreign Origin or a non-loopback
    // Host gives 403, and unknown paths give 404.
    const Case cases[] = {
        {"GET", "/api/v1/boxes/nobox/params", {}, {}, 404, "no box named 'nobox'"},
        {"GET", Box + "/params/no.such.thing", {}, {}, 404, "no.such.thing"},
        {"GET", Box + "/params?glob=zzz*", {}, {}, 404, "zzz*"},
        {"PUT", music, R"({"value":"85"})", {}, 400, "0..84"},
        {"PUT", music, R"({"value":"loud"})", {}, 400, "0..84"},
        {"PUT", music, R"({"raw":-1})", {}, 400, "0..84"},
        {"PUT", music, "not json", {}, 400, "JSON object"},
        {"PUT", music, "{}", {}, 400, "\"value\""},
        {"PUT", music, R"({"value":true})", {}, 400, "\"value\""},
        {"PUT", Box + "/params/system.volume.*", R"({"value":"1"})", {}, 400, "glob"},
        {"DELETE", music, {}, {}, 405, "GET or PUT"},
        {"POST", "/api/v1/boxes", {}, {}, 405, "GET"},
        {"GET", Box + "/reload", {}, {}, 405, "POST"},
        {"PUT", Box + "/image", "{}", {}, 405, "GET"},
        {"POST", Box + "/modes/0/recall", {}, {}, 400, "1..16"},
        {"POST", Box + "/modes/17/recall", {}, {}, 400, "1..16"},
        {"POST", Box + "/modes/x/recall", {}, {}, 400, "1..16"},
        {"POST", Box + "/modes/2/recall?list=other", {}, {}, 400, "system or hint"},
        {"POST", Box + "/modes/2/rename", {}, {}, 404, "recall|store"},
        {"POST",
         Box + "/modes/2/store",
         R"({"name":"A name far too long for it"})",
         {},
         400,
         "at most 20"},
        {"POST", Box + "/modes/2/store", R"({"name":"K\u00e4the"})", {}, 400, "ASCII"},
        {"POST", Box + "/modes/2/store", "{}", {}, 400, "\"name\""},
        {"PUT", Box + "/preset", "[system.volume\nmusic = 1", {}, 400, "line"},
        {"PUT", Box + "/preset", "no.such.name = 1\n", {}, 400, "no.such.name"},
        {"PUT", Box + "/preset", "[system.volume]\nmusic = 99\n", {}, 400, "music"},
        {"POST",
         Box + "/reload",
         {},
         {{"Origin", "http://elsewhere.example"}},
         403,
         "--allow-origin"},
        {"PUT", music, R"({"value":"1"})", {{"Host", "elsewhere.example"}}, 403, "loopback"},
        {"GET", "/api/v1/nothing", {}, {}, 404, "/api/v1/nothing"},
        {"GET", "/nothing.html", {}, {}, 404, "/nothing.html"},
        {"POST", "/api/v1/openapi.json", {}, {}, 405, "GET"},
    };
    // Every value and the box summary are snapshotted after a reload, so the comparison at the end
    // shows that no refused request changed the box.
    const QJsonArray before = reloadedValues("*");
    const QJsonObject boxBefore = call("GET", Box).json();
    for (const Case& c : cases) {
        const HttpAnswer answer = call(c.method, c.path, c.body, c.headers);
        const QString where = c.method + ' ' + c.path;
        EXPECT_EQ(answer.status, c.status) << where.toStdString();
        EXPECT_EQ(answer.header("Content-Type"), Json) << where.toStdString();
        const QJsonObject error = answer.json().value("error").toObject();
        EXPECT_EQ(error.value("status").toInt(), c.status) << where.toStdString();
        EXPECT_TRUE(error.value("message").toString().contains(c.says))
            << where.toStdString() << ": " << answer.body.constData();
    }
    EXPECT_EQ(reloadedValues("*"), before);
    EXPECT_EQ(call("GET", Box).json(), boxBefore);
}

// Stopped while clients' writes wait for the box, the daemon still sends
// them and answers each client before it ends; a box that has stopped
// answering is given up after the link's own waits, and every client hears
// so. Either way the daemon says on its way out what became of the writes.
TEST(ServeStopping, AnswersEveryWriteStillWaitingAndSaysWhatBecameOfIt) {
    // Six names, so six writes are pending at once when the daemon is stopped.
    const QByteArray names[] = {"system.volume.music", "system.volume.mic", "echo_a.effect.level",
                                "reverb.effect.level", "mic1.gain",         "mic2.gain"};
    // Both passes run the simulator with --delay-ms 100. In the silent pass, SIGSTOP freezes it so
    // the link gets no answer at all.
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "the box falls silent" : "the box answers slowly");
        BoxSimProcess sim({"--delay-ms", "100"});
        ASSERT_TRUE(sim.started());
        ServeProcess serve({"--tcp", sim.tcpEndpoint()});
        ASSERT_TRUE(serve.started());
        ASSERT_TRUE(serve.waitOnline("box1"));
        const auto pid = static_cast<pid_t>(sim.processId());
        if (silent)
            ::kill(pid, SIGSTOP);

        const quint16 port = serve.port();
        // Each PUT runs on its own thread because Http blocks until it has an answer. The answers
        // are collected only after the daemon has been told to stop.
        std::vector<std::future<HttpAnswer>> puts;
        for (const QByteArray& name : names)
            puts.push_back(std::async(std::launch::async, [port, name] {
                return Http(port, "PUT", Box + "/params/" + name, R"({"raw":3})");
            }));
        // The daemon shows a write as soon as it takes it.
        for (const QByteArray& name : names) {
            // Each raw value of 3 must show through GET within 10 s, so the stop falls on writes
            // the daemon already holds.
            const QDeadlineTimer deadline(10000);
            while (Http(port, "GET", Box + "/params/" + name).json().value("value") != 3 &&
                   !deadline.hasExpired())
                QThread::msleep(5);
            ASSERT_FALSE(deadline.hasExpired()) << name.constData() << " never taken";
        }
        // terminate sends SIGTERM. SIGCONT comes only after the wait, so a frozen box stays silent
        // through the whole shutdown, and it comes before the assertion that could end the test.
        serve.process().terminate();
        const bool ended = serve.process().waitForFinished(30000);
        if (silent)
            ::kill(pid, SIGCONT);
        ASSERT_TRUE(ended) << "the daemon did not end";
        EXPECT_EQ(serve.process().exitStatus(), QProcess::NormalExit);

        // get() blocks until each thread's request returns. A slow box must give 200 for all six
        // writes, and a silent one 502 for all six.
        for (std::size_t i = 0; i < puts.size(); ++i)
            EXPECT_EQ(puts[i].get().status, silent ? 502 : 200) << names[i].constData();
        const QString err = QString::fromUtf8(serve.process().readAllStandardError());
        EXPECT_TRUE(err.contains(silent ? "did not reach the box" : "still sent to the box"))
            << err.toStdString();
        if (!silent) {
            // A separate kdsp CLI reads the box directly. The four expected lines cover the names
            // that the two globs match.
            const CliRun run = runKdsp({"box", "--tcp", sim.tcpEndpoint(), "get", "--raw",
                                        "system.volume.*", "mic?.gain"});
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            for (const char* line : {"system.volume.music = 3", "system.volume.mic = 3",
                                     "mic1.gain = 3", "mic2.gain = 3"})
                EXPECT_TRUE(run.out.contains(line)) << line << '\n' << run.out.toStdString();
        }
    }
}

} // namespace
} // namespace kdsp::test
