// Who may use the daemon, and how much: the token off loopback, origins,
// request sizes and rates. The box behind it is never reached here.
#include "push_client.h"
#include "serve_process.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdsp::test {
namespace {

// No box listens on port 1: the daemon keeps trying.
const QStringList NoBox{"--tcp", "127.0.0.1:1"};

// Listening on every address is safe only where every address is loopback,
// as in the tests' own network namespace.
bool onlyLoopback() {
    // allAddresses lists the addresses of every interface; std::all_of is true for an empty list
    // as well, so a host with no addresses at all also counts as loopback alone.
    const auto addresses = QNetworkInterface::allAddresses();
    return std::all_of(addresses.begin(), addresses.end(),
                       [](const QHostAddress& a) { return a.isLoopback(); });
}

// Reads the token the daemon keeps under its own config home. A missing or unreadable file gives
// an empty array, and trimming drops surrounding whitespace so the size check counts the token
// alone.
QByteArray tokenIn(const ServeProcess& serve) {
    QFile file(serve.configHome() + "/kdsp/serve-token");
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

TEST(ServeAccessTest, OffLoopbackEveryRequestNeedsTheToken) {
    if (!onlyLoopback())
        GTEST_SKIP() << "needs a network namespace with loopback alone";
    ServeProcess serve(NoBox + QStringList{"--listen", "0.0.0.0:0"});
    ASSERT_TRUE(serve.started());
    const QByteArray token = tokenIn(serve);
    ASSERT_EQ(token.size(), 64);
    // In QFile's permission flags, 0x0077 covers read, write and execute for group and others, so
    // a zero result means only the owner may touch the token file.
    EXPECT_EQ(QFile(serve.configHome() + "/kdsp/serve-token").permissions() & 0x0077, 0);

    struct Case {
        const char* what;
        QByteArray path;
        Headers headers;
        int status;
    };
    // The wrong bearer and the wrong login link are 64 bytes like the real token, so length alone
    // cannot refuse them. The right cookie comes after another cookie, so the daemon must find
    // kdsp_token among several. The right login link answers 303.
    const Case cases[] = {
        {"nothing", "/api/v1/boxes", {}, 401},
        {"nothing, the page", "/", {}, 401},
        {"a wrong bearer",
         "/api/v1/boxes",
         {{"Authorization", "Bearer " + QByteArray(64, 'a')}},
         401},
        {"an empty bearer", "/api/v1/boxes", {{"Authorization", "Bearer "}}, 401},
        {"the bearer", "/api/v1/boxes", {{"Authorization", "Bearer " + token}}, 200},
        {"the cookie", "/api/v1/boxes", {{"Cookie", "a=b; kdsp_token=" + token}}, 200},
        {"a wrong cookie", "/api/v1/boxes", {{"Cookie", "kdsp_token=x"}}, 401},
        {"a wrong login link", "/login?token=" + QByteArray(64, 'a'), {}, 401},
        {"an empty login link", "/login?token=", {}, 401},
        {"the login link", "/login?token=" + token, {}, 303},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Http(serve.port(), "GET", c.path, {}, c.headers).status, c.status) << c.what;

    // A good login link hands the token over as an HttpOnly cookie and redirects to "/", which is
    // how a browser gets from the link to the page.
    const HttpAnswer login = Http(serve.port(), "GET", "/login?token=" + token);
    EXPECT_TRUE(login.header("Set-Cookie").startsWith("kdsp_token=" + token + ";"));
    EXPECT_TRUE(login.header("Set-Cookie").contains("HttpOnly"));
    EXPECT_EQ(login.header("Location"), "/");

    // A push client without credentials: the test expects the wait to end with true, then the
    // connection to be closed with no message received.
    PushClient stranger(serve.port());
    ASSERT_TRUE(stranger.waitForHello());
    EXPECT_TRUE(stranger.closed);
    EXPECT_TRUE(stranger.messages.isEmpty());
    // With the bearer, the first push message must be the hello.
    PushClient friendly(serve.port(), {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(friendly.waitForHello());
    EXPECT_EQ(friendly.messages.value(0).value("type").toString(), "hello");
}

// --print-token finds the token through XDG_CONFIG_HOME, so it is pointed at the running daemon's
// config home. The --listen address appears, as given, in the login link.
TEST(ServeAccessTest, PrintTokenShowsTheTokenAndItsLoginLink) {
    ServeProcess serve(NoBox);
    ASSERT_TRUE(serve.started());
    QProcess print;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", serve.configHome());
    print.setProcessEnvironment(environment);
    print.start(KDSP_SERVE_PATH, {"--print-token", "--listen", "192.0.2.7:8686"});
    ASSERT_TRUE(print.waitForFinished(30000));
    EXPECT_EQ(print.exitCode(), 0);
    const QByteArray out = print.readAllStandardOutput();
    const QByteArray token = tokenIn(serve);
    ASSERT_EQ(token.size(), 64);
    EXPECT_EQ(out, token + "\nlogin link: http://192.0.2.7:8686/login?token=" + token + "\n");
}

// A token file with bad content is written first. With it, a daemon asked to listen on every
// address must exit with status 1, explain why on stderr, and never print that it is listening.
TEST(ServeAccessTest, WithoutATokenNothingButLoopbackIsServed) {
    QTemporaryDir home;
    QFile broken(home.filePath("kdsp/serve-token"));
    ASSERT_TRUE(QDir().mkpath(home.filePath("kdsp")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a token\n");
    broken.close();
    QProcess serve;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home.path());
    serve.setProcessEnvironment(environment);
    serve.start(KDSP_SERVE_PATH, NoBox + QStringList{"--listen", "0.0.0.0:0"});
    ASSERT_TRUE(serve.waitForFinished(30000));
    EXPECT_EQ(serve.exitCode(), 1);
    const QByteArray err = serve.readAllStandardError();
    EXPECT_TRUE(err.contains("nothing but loopback")) << err.constData();
    EXPECT_FALSE(serve.readAllStandardOutput().contains("listening"));
}

TEST(ServeAccessTest, LimitsAndOriginsAreKept) {
    ServeProcess serve(NoBox + QStringList{"--max-body", "100", "--rate", "5", "--allow-origin",
                                           "http://home.example:8123"});
    ASSERT_TRUE(serve.started());
    const QByteArray music = "/api/v1/boxes/box1/params/system.volume.music";
    const Headers allowed{{"Origin", "http://home.example:8123"}};

    // 200 spaces plus "{}" make 202 bytes, past the 100-byte limit, so the request is refused with
    // 413 even though the body is valid JSON. The error body repeats the status.
    const HttpAnswer big = Http(serve.port(), "PUT", music, QByteArray(200, ' ') + "{}");
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(big.json().value("error").toObject().value("status").toInt(), 413);

    // The box is not linked: refused without waiting for it.
    const HttpAnswer offline = Http(serve.port(), "PUT", music, R"({"value":1})", allowed);
    EXPECT_EQ(offline.status, 503);
    EXPECT_EQ(offline.header("Access-Control-Allow-Origin"), "http://home.example:8123");
    // A preflight from the allowed origin gets 204, and PUT is among the allowed methods.
    const HttpAnswer preflight = Http(serve.port(), "OPTIONS", music, {}, allowed);
    EXPECT_EQ(preflight.status, 204);
    EXPECT_TRUE(preflight.header("Access-Control-Allow-Methods").contains("PUT"));
    // A request from any other origin gets 403 and no Access-Control-Allow-Origin header.
    const HttpAnswer foreign =
        Http(serve.port(), "GET", "/api/v1/boxes", {}, {{"Origin", "http://other.example"}});
    EXPECT_EQ(foreign.status, 403);
    EXPECT_TRUE(foreign.header("Access-Control-Allow-Origin").isEmpty());

    // Five a second with bursts of ten: a quick run of thirty meets the limit.
    int refused = 0;
    // Each answer must be 429 or 200. The test needs at least one refusal and no exact count,
    // because timing decides how many requests get through.
    for (int i = 0; i < 30; ++i) {
        const HttpAnswer answer = Http(serve.port(), "GET", "/api/v1/boxes");
        if (answer.status == 429)
            ++refused;
        else
            EXPECT_EQ(answer.status, 200);
    }
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace kdsp::test
