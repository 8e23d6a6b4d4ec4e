#include "serve/rate_limit.h"

#include <algorithm>

namespace kdsp::serve {

bool RateLimit::allow(const QString& peer, std::int64_t nowMs) {
    const double burst = 2.0 * perSecond_;
    auto it = buckets_.find(peer);
    if (it == buckets_.end()) {
        // Forget quiet peers now and then, so the table stays small.
        if (buckets_.size() > 4096)
            buckets_.clear();
        it = buckets_.insert(peer, {burst, nowMs});
    }
    Bucket& b = *it;
    b.tokens =
        std::min(burst, b.tokens + static_cast<double>(nowMs - b.lastMs) * perSecond_ / 1000.0);
    b.lastMs = nowMs;
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}

} // namespace kdsp::serve
