#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

namespace kdsp::serve {

// At most `perSecond` requests a second from each address on average, with
// bursts of up to twice that. Time is what the caller says it is.
class RateLimit {
public:
    explicit RateLimit(int perSecond) : perSecond_(perSecond) {}

    // Whether one more request from `peer` at `nowMs` may go on.
    bool allow(const QString& peer, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t lastMs = 0;
    };
    int perSecond_;
    QHash<QString, Bucket> buckets_;
};

} // namespace kdsp::serve
