// The daemon's rules without a daemon: who may in, how fast, which boxes.
#include "serve/access_policy.h"
#include "serve/rate_limit.h"
#include "serve/serve_options.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace kdsp::serve {
namespace {

// Sixty-four 'c' characters; the "Bearer ccc" case sends only a prefix of it and must still be
// refused with 401, so a match needs the whole token.
const QByteArray Token(64, 'c');

// Each case builds its own policy from the case's loopback flag, the shared token and one extra
// allowed origin, then compares the refusal's status with the case's, reading no refusal as 0.
TEST(AccessPolicyTest, LetsInOnlyWhatItShould) {
    struct Case {
        const char* what;
        bool loopback;
        QByteArray host, origin, authorization, cookie;
        // Across the cases, 403 marks a refused host or origin and 401 a missing or wrong
        // credential off loopback.
        int status; // 0: allowed
    };
    const Case cases[] = {
        {"loopback address", true, "127.0.0.1:8686", "", "", "", 0},
        {"localhost", true, "localhost:8686", "", "", "", 0},
        {"IPv6 loopback", true, "[::1]:8686", "", "", "", 0},
        {"a name that rebinds to loopback", true, "evil.example:8686", "", "", "", 403},
        {"a name that starts like loopback", true, "127.0.0.1.evil.example", "", "", "", 403},
        {"no host", true, "", "", "", "", 403},
        {"its own page", true, "127.0.0.1:8686", "http://127.0.0.1:8686", "", "", 0},
        {"another site's page", true, "127.0.0.1:8686", "http://evil.example", "", "", 403},
        {"an allowed site's page", true, "127.0.0.1:8686", "http://home.example", "", "", 0},
        {"a page on another port", true, "127.0.0.1:8686", "http://127.0.0.1:9999", "", "", 403},
        {"off loopback, nothing", false, "192.0.2.1:8686", "", "", "", 401},
        {"off loopback, the bearer", false, "192.0.2.1:8686", "", "Bearer " + Token, "", 0},
        {"off loopback, a short bearer", false, "192.0.2.1:8686", "", "Bearer ccc", "", 401},
        {"off loopback, the cookie", false, "192.0.2.1:8686", "", "", "x=1; kdsp_token=" + Token,
         0},
        {"off loopback, a look-alike cookie", false, "192.0.2.1:8686", "", "",
         "my_kdsp_token=" + Token, 401},
    };
    for (const Case& c : cases) {
        const AccessPolicy policy({c.loopback, Token, {"http://home.example"}});
        const auto refusal = policy.check(c.host, c.origin, c.authorization, c.cookie);
        EXPECT_EQ(refusal ? refusal->status : 0, c.status) << c.what;
    }
}

// Off loopback with an empty token, neither an empty bearer nor an empty kdsp_token cookie counts
// as a match, so every remote request is refused.
TEST(AccessPolicyTest, AnEmptyTokenMatchesNothing) {
    const AccessPolicy policy({false, {}, {}});
    EXPECT_FALSE(policy.tokenMatches({}));
    EXPECT_TRUE(policy.check("192.0.2.1", "", "Bearer ", "kdsp_token=").has_value());
}

// Time is passed in by the caller in milliseconds, so the test needs no clock: at a rate of 5 one
// allowance comes back every 1000 / 5 = 200 ms.
TEST(RateLimitTest, AllowsBurstsThenTheRate) {
    RateLimit limit(5);
    int allowed = 0;
    for (int i = 0; i < 20; ++i)
        allowed += limit.allow("a", 0) ? 1 : 0;
    // Twenty calls at the same instant let exactly ten through, which is the burst this limit
    // allows before the rate applies.
    EXPECT_EQ(allowed, 10);
    EXPECT_TRUE(limit.allow("b", 0)); // another address has its own
    // At 100 ms only half an allowance has come back, so the call is refused; at 200 ms one call
    // passes and the next at the same time does not.
    EXPECT_FALSE(limit.allow("a", 100));
    EXPECT_TRUE(limit.allow("a", 200)); // one in every 200 ms
    EXPECT_FALSE(limit.allow("a", 200));
}

// The environment is a lambda rather than the process's own: XDG_CONFIG_HOME points at a folder
// that does not exist, so no config file feeds in, and KDSP_BOX supplies the box when no argument
// names one.
TEST(ServeOptionsTest, NamesTheBoxesAndRefusesBadArguments) {
    QTemporaryDir dir;
    const std::string hosts = dir.filePath("venue.txt").toStdString();
    std::ofstream(hosts) << "bar 127.0.0.1:9001\nhall 127.0.0.1:9002\n";
    const auto env = [&](const char* name) -> const char* {
        if (std::string_view(name) == "XDG_CONFIG_HOME")
            return "/nonexistent-kdsp-config";
        if (std::string_view(name) == "KDSP_BOX")
            return "tcp:127.0.0.1:9003";
        return nullptr;
    };
    struct Case {
        std::vector<std::string> args;
        // Each line of the hosts file names a box and its address.
        std::vector<std::string> names; // empty: refused
        std::string error;
    };
    // Boxes without a name from the hosts file are numbered box1, box2 in argument order; the
    // "--usb" after "--hosts" is still box1, since the numbering counts only the unnamed ones.
    const Case cases[] = {
        {{"--tcp", "127.0.0.1:9001", "--serial", "/dev/pts/9"}, {"box1", "box2"}, ""},
        {{"--hosts", hosts, "--usb"}, {"bar", "hall", "box1"}, ""},
        {{}, {"box1"}, ""}, // KDSP_BOX
        {{"--hosts", hosts, "--hosts", hosts}, {}, "two boxes are called bar"},
        {{"--tcp", "nowhere"}, {}, "--tcp needs HOST:PORT"},
        {{"--listen", "nowhere"}, {}, "--listen needs ADDRESS:PORT"},
        {{"--rate", "0"}, {}, "--rate needs a whole number from 1"},
        {{"--max-body"}, {}, "--max-body needs a value"},
        {{"--frobnicate", "1"}, {}, "unknown option --frobnicate"},
        {{"box1"}, {}, "unexpected 'box1'"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = ParseServeOptions(c.args, env, error);
        std::vector<std::string> names;
        if (options)
            for (const NamedBox& box : options->boxes)
                names.push_back(box.name);
        EXPECT_EQ(names, c.names) << (c.args.empty() ? "" : c.args[0]);
        // Only the expected prefix is compared, so an error may carry more detail; for the
        // accepted cases the expected text is empty and its zero-length prefix matches whatever is
        // left in the error.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

} // namespace
} // namespace kdsp::serve
