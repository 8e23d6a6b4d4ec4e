/*
 * Runs the kdsp-serve daemon: parses the options, loads or creates the token when one is needed,
 * builds the boxes, push channel, Api and HttpFront, and listens through a GuardedListener. After
 * a signal ends the event loop, it closes every box down, waits until all have finished, gives
 * pending replies up to FlushLimitMs to leave, prints each box's closing report and destroys the
 * boxes.
 */
#include "kdsp/version.h"
#include "link/qt/quit_on_signals.h"
#include "serve/access_policy.h"
#include "serve/api.h"
#include "serve/connection_guard.h"
#include "serve/http_front.h"
#include "serve/push_channel.h"
#include "serve/serve_options.h"
#include "serve/serve_token.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <algorithm>
#include <iostream>

using namespace kdsp;
using namespace kdsp::serve;

namespace {

// How long the last answers may take to leave once the boxes are done.
constexpr int FlushLimitMs = 2000;

// The file is --token-file if given, else the default path from the environment; LoadOrCreateToken
// fills error when it fails.
std::optional<QByteArray> token(const ServeOptions& options, std::string& error) {
    const auto file =
        options.tokenFile ? options.tokenFile : DefaultTokenPath(cli::SystemEnvironment);
    if (!file) {
        error = "no config folder (set HOME or XDG_CONFIG_HOME, or give --token-file)";
        return std::nullopt;
    }
    return LoadOrCreateToken(*file, error);
}

QString urlHost(const std::string& host) {
    const QString name = QString::fromStdString(host);
    // An IPv6 literal holds colons and must be bracketed in a URL, e.g. '::1' becomes '[::1]'.
    return name.contains(':') ? '[' + name + ']' : name;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The page and the API description live in the library's resources.
    Q_INIT_RESOURCE(serve);
    QCoreApplication::setApplicationName("kdsp-serve");
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = ParseServeOptions(args, cli::SystemEnvironment, error);
    if (!options) {
        std::cerr << "kdsp-serve: " << error << "\n(kdsp-serve --help shows the usage)\n";
        // Usage errors exit with 2, runtime failures with 1, and help, version and --print-token
        // with 0.
        return 2;
    }
    if (options->help) {
        std::cout << ServeUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "kdsp-serve " << VersionText << '\n';
        return 0;
    }
    QHostAddress address;
    // 'localhost' is the only name accepted, taken as the IPv4 loopback without a lookup.
    if (options->listenHost == "localhost")
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(QString::fromStdString(options->listenHost))) {
        std::cerr << "kdsp-serve: --listen needs a numeric address, not " << options->listenHost
                  << '\n';
        return 2;
    }
    const bool loopback = address.isLoopback();
    // The token file is read or created only for --print-token or a non-loopback address; a
    // loopback-only daemon never touches it.
    const auto secret = options->printToken || !loopback ? token(*options, error) : QByteArray();
    if (!secret) {
        // Without its token a daemon open to the network would be open to anyone.
        std::cerr << "kdsp-serve: no token, so nothing but loopback is served: " << error << '\n';
        return 1;
    }
    if (options->printToken) {
        std::cout << secret->constData() << "\nlogin link: http://"
                  << urlHost(options->listenHost).toStdString() << ':' << options->listenPort
                  << "/login?token=" << secret->constData() << '\n';
        return 0;
    }

    std::vector<std::unique_ptr<ServedBox>> boxes;
    // PushChannel keeps a reference to boxes and reads it on each new client, so the boxes added
    // below appear in every hello.
    PushChannel push(boxes, options->maxClients);
    for (const NamedBox& box : options->boxes)
        boxes.push_back(std::make_unique<ServedBox>(box.name, box.connection, push));
    Api api(boxes);
    QStringList origins;
    for (const std::string& origin : options->allowedOrigins)
        origins << QString::fromStdString(origin);
    HttpFront front(api, push, AccessPolicy({loopback, *secret, origins}),
                    {options->maxBody, options->requestsPerSecond});
    ConnectionLimits limits;
    // With the default --max-body of 1048576 this allows 1048576 + 65536 = 1114112 bytes per
    // request.
    limits.maxRequest = options->maxBody + MaxRequestHead;
    limits.maxConnections = options->maxConnections;
    // The parser caps the timeout at 3600 s, so 3600000 ms fits an int.
    limits.requestTimeoutMs = options->requestTimeoutS * 1000;
    // The listener is a child of front, which deletes it.
    auto* listener = new GuardedListener(limits, &front);
    if (!listener->listen(address, static_cast<quint16>(options->listenPort))) {
        std::cerr << "kdsp-serve: cannot listen on " << options->listenHost << ':'
                  << options->listenPort << ": " << listener->errorString().toStdString() << '\n';
        return 1;
    }
    front.bind(listener);
    // serverPort() is the port actually bound, which differs from the option when port 0 asked for
    // a free one.
    std::cout << "kdsp-serve: listening on http://" << urlHost(options->listenHost).toStdString()
              << ':' << listener->serverPort() << '/' << std::endl;
    for (const auto& box : boxes)
        box->start();

    QuitOnSignals(app);
    const int status = QCoreApplication::exec();
    // Told to stop: what clients wrote still reaches each box, within the
    // link's own waits.
    for (const auto& box : boxes)
        box->closeDown();
    // WaitForMoreEvents blocks until something happens, so waiting for the links costs no CPU.
    while (!std::ranges::all_of(boxes, [](const auto& box) { return box->closedDown(); }))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The answers to the last writes leave before the connections go.
    const QDeadlineTimer flushed(FlushLimitMs);
    // The wait is capped at 50 ms a round so the deadline is checked even when no event comes.
    while (listener->replying() && !flushed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (const auto& box : boxes)
        if (const std::string report = box->closingReport(); !report.empty())
            std::cerr << "kdsp-serve: stopping: " << report << '\n';
    // Destroying the boxes here, while push, api and front still exist, keeps them from outliving
    // what they report to; the vector alone would be destroyed after push.
    boxes.clear();
    return status;
}
