// kdsp-serve under load: 50 WebSocket clients, 100 writes a second for 30
// seconds against a kdsp-boxsim process, all on loopback. Reports whether
// anything was lost (every client hears every write in order, the box ends
// with the last value of each parameter), the daemon's memory at the start
// and the end, and the time from a PUT to each client's push (p50, p99).
//
// usage: kdsp_serve_load [SECONDS] [CLIENTS] [WRITES_PER_SECOND]
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// The parameters written in turn: write k goes to Names[k % NameCount], so every name gets every
// sixth write.
const char* const Names[] = {"system.volume.music", "system.volume.mic",   "system.volume.effect",
                             "echo_a.effect.level", "echo_b.effect.level", "reverb.effect.level"};
// Must equal the number of entries in Names, since it is used both to pick a name and to step its
// value.
constexpr int NameCount = 6;

// Reads the process's output line by line and returns the rest of the first line that begins with
// `start`; if no output arrives for 30 s it returns an empty string, which main treats as a failed
// start.
QString firstLineStarting(QProcess& process, const QString& start) {
    while (process.waitForReadyRead(30000))
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line.startsWith(start))
                return line.mid(start.size());
        }
    return {};
}

// Resident memory from /proc/<pid>/status in KiB: mid(6) skips "VmRSS:", and the first word after
// trimming is the number; -1 if the file can't be opened or has no such line.
long rssKiB(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs the Qt event loop, so sockets, replies and timers make progress, until `done` holds or the
// deadline passes; it returns either way, so callers learn nothing about which one ended it.
void spin(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// Nearest rank by truncated index: with 500 values and p = 0.99 it returns the sorted value at
// index 494. The vector is a copy, so sorting leaves the caller's order alone; an empty one gives
// 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Missing arguments take the defaults; an argument that is not a number becomes 0.
    const int seconds = args.size() > 1 ? args[1].toInt() : 30;
    const int clientCount = args.size() > 2 ? args[2].toInt() : 50;
    const int rate = args.size() > 3 ? args[3].toInt() : 100;

    QProcess sim;
    // Port 0 lets the system choose one; the simulator's line starting "tcp " gives the address
    // the daemon is pointed at.
    sim.start(KDSP_BOXSIM_PATH, {"--tcp", "127.0.0.1:0"});
    const QString box = firstLineStarting(sim, "tcp ");
    QTemporaryDir home;
    QProcess serve;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The daemon keeps its configuration in a temporary directory that is removed when `home` goes
    // out of scope.
    environment.insert("XDG_CONFIG_HOME", home.path());
    serve.setProcessEnvironment(environment);
    serve.start(KDSP_SERVE_PATH, {"--tcp", box, "--listen", "127.0.0.1:0", "--rate", "100000",
                                  "--max-clients", "1000"});
    // chopped(1) drops the last character of the listening line before it is used as the base URL.
    const QString url = firstLineStarting(serve, "kdsp-serve: listening on ").chopped(1);
    if (box.isEmpty() || url.isEmpty()) {
        std::fprintf(stderr, "kdsp_serve_load: the simulator or the daemon did not start\n");
        return 1;
    }
    // Writers on many connections, as many phones and scripts would be: a
    // write is answered only once the box has acknowledged it.
    std::vector<std::unique_ptr<QNetworkAccessManager>> writers;
    for (int i = 0; i < 10; ++i)
        writers.push_back(std::make_unique<QNetworkAccessManager>());
    std::size_t nextWriter = 0;
    // Requests go round-robin over the ten managers, so consecutive writes travel on different
    // connections.
    const auto request = [&](const QByteArray& method, const QString& path,
                             const QByteArray& body = {}) {
        QNetworkRequest r(QUrl(url + path));
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return writers[nextWriter++ % writers.size()]->sendCustomRequest(r, method, body);
    };
    const auto getJson = [&](const QString& path) {
        QNetworkReply* reply = request("GET", path);
        spin([reply] { return reply->isFinished(); }, 60000);
        // deleteLater only takes effect once the event loop runs again, so reading the body on the
        // next line is still valid.
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    };
    // Writing starts only after box1 reports "online", polled for up to two minutes.
    spin([&] { return getJson("/api/v1/boxes/box1").value("state") == "online"; }, 120000);

    // What was written, in order, and when.
    struct Write {
        QString name;
        int value;
        qint64 sentNs;
    };
    std::vector<Write> writes;
    QElapsedTimer clock;
    clock.start();
    std::vector<double> latenciesMs;

    // The latest write of each name and value, by when it was sent.
    std::map<std::pair<QString, int>, qint64> sentAt;
    struct Client {
        QWebSocket socket;
        std::vector<std::pair<QString, int>> heard; // in the order pushed
        bool hello = false;
    };
    std::vector<std::unique_ptr<Client>> clients;
    const QString wsUrl = QString(url).replace("http://", "ws://") + "/api/v1/events";
    for (int i = 0; i < clientCount; ++i) {
        clients.push_back(std::make_unique<Client>());
        Client* c = clients.back().get();
        // A "hello" marks the client connected; in a "values" message every row is appended to
        // `heard`, even one this program never wrote, and only rows whose key was sent add a
        // latency.
        QObject::connect(&c->socket, &QWebSocket::textMessageReceived, [&, c](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.value("type") == "hello")
                c->hello = true;
            if (message.value("type") != "values")
                return;
            for (const QJsonValue& v : message.value("values").toArray()) {
                const QJsonObject row = v.toObject();
                const std::pair<QString, int> key{row.value("name").toString(),
                                                  row.value("value").toInt()};
                c->heard.push_back(key);
                if (const auto sent = sentAt.find(key); sent != sentAt.end())
                    latenciesMs.push_back(static_cast<double>(clock.nsecsElapsed() - sent->second) /
                                          1e6);
            }
        });
        c->socket.open(QUrl(wsUrl));
    }
    // Writes begin only once every client has had its hello, so none misses early pushes.
    spin(
        [&] {
            return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->hello; });
        },
        60000);

    const long rssStart = rssKiB(serve.processId());
    int answered = 0, failed = 0;
    const int total = seconds * rate;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    // One tick per write in milliseconds, e.g. 10 ms at 100 writes a second.
    pace.setInterval(1000 / rate);
    int sent = 0;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        // Writes fall behind the timer on a busy machine; catch up.
        const qint64 due = clock.elapsed() * rate / 1000 - sent + 1;
        for (qint64 k = 0; k < due && sent < total; ++k, ++sent) {
            const QString name = Names[sent % NameCount];
            // Each name's value rises by one per full round of names: writes 0 to 5 carry 0,
            // writes 6 to 11 carry 1, wrapping after 59.
            const int value = (sent / NameCount) % 60;
            writes.push_back({name, value, clock.nsecsElapsed()});
            sentAt[{name, value}] = writes.back().sentNs;
            QNetworkReply* reply = request("PUT", "/api/v1/boxes/box1/params/" + name,
                                           "{\"raw\":" + QByteArray::number(value) + "}");
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200
                     ? answered
                     : failed)++;
                reply->deleteLater();
            });
        }
        if (sent >= total)
            pace.stop();
    });
    // The daemon's memory every five seconds of the run.
    std::vector<long> rssSamples{rssStart};
    QTimer sampler;
    sampler.setInterval(5000);
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { rssSamples.push_back(rssKiB(serve.processId())); });
    const qint64 startMs = clock.elapsed();
    pace.start();
    sampler.start();
    // Waits for a reply to every write, allowing the run length plus two minutes.
    spin([&] { return answered + failed >= total; }, (seconds + 120) * 1000);
    sampler.stop();
    // The time from the first tick to the last reply, used for the achieved rate.
    const double spentS = static_cast<double>(clock.elapsed() - startMs) / 1000.0;
    // Then gives the pushes up to a minute to reach every client before memory is read again.
    spin(
        [&] {
            return std::all_of(clients.begin(), clients.end(),
                               [&](auto& c) { return c->heard.size() >= writes.size(); });
        },
        60000);
    const long rssEnd = rssKiB(serve.processId());

    // The box itself, read again, must end with the last value of each.
    QNetworkReply* reload = request("POST", "/api/v1/boxes/box1/reload");
    spin([reload] { return reload->isFinished(); }, 120000);
    int wrongAtEnd = 0;
    for (int i = 0; i < NameCount; ++i) {
        // Stays -1 if the name was never written, e.g. when fewer writes were made than names.
        int last = -1;
        for (const Write& w : writes)
            if (w.name == Names[i])
                last = w.value;
        if (getJson(QString("/api/v1/boxes/box1/params/") + Names[i]).value("value").toInt() !=
            last)
            ++wrongAtEnd;
    }
    // The daemon orders writes as they arrive, over several connections;
    // every client must hear all of them in that one order.
    std::size_t lost = 0, outOfOrder = 0;
    for (const auto& c : clients) {
        // The shortfall of pushes against writes; min keeps the unsigned subtraction from wrapping
        // when a client heard more.
        lost += writes.size() - std::min(writes.size(), c->heard.size());
        // The first client's sequence is the reference order; each client whose sequence differs,
        // counts included, is counted once.
        if (c->heard != clients.front()->heard)
            ++outOfOrder;
    }
    std::printf("kdsp-serve under load: %d clients, %d writes in %.1f s (%.0f/s)\n", clientCount,
                sent, spentS, sent / spentS);
    std::printf("  answered 200: %d, refused: %d\n", answered, failed);
    std::printf("  pushes lost: %zu, clients with another order: %zu, box wrong at the end: %d\n",
                lost, outOfOrder, wrongAtEnd);
    std::printf("  PUT to push: p50 %.2f ms, p99 %.2f ms over %zu pushes\n",
                percentile(latenciesMs, 0.5), percentile(latenciesMs, 0.99), latenciesMs.size());
    std::printf("  daemon memory (KiB) every 5 s:");
    for (long kib : rssSamples)
        std::printf(" %ld", kib);
    std::printf(", after the pushes %ld\n", rssEnd);
    serve.terminate();
    sim.terminate();
    serve.waitForFinished();
    sim.waitForFinished();
    // Exits 0 only when nothing was lost, reordered, left wrong on the box or refused.
    return lost == 0 && outOfOrder == 0 && wrongAtEnd == 0 && failed == 0 ? 0 : 1;
}
