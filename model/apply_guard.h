#pragma once

namespace kdsp {

// Held while stored values are put into the controls. What shows then is
// nobody's edit: nothing is sent, no band is chosen and no last edit is
// recorded. Scopes nest.
class ApplyGuard {
public:
    class Scope {
    public:
        explicit Scope(ApplyGuard& guard) : guard_(guard) { ++guard_.depth_; }
        ~Scope() { --guard_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ApplyGuard& guard_;
    };

    bool active() const { return depth_ > 0; }

private:
    int depth_ = 0;
};

} // namespace kdsp
