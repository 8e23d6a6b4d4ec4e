#pragma once

#include "app/feedback/feedback_edits.h"

namespace kdsp {

class Console;
class LinkEngine;
class MainWindow;
class Workflows;

// The console's own path for the finder's changes: the workflows' commits,
// so cuts are undone like edits and the box gets paced writes.
class ConsoleFeedbackEdits : public FeedbackEdits {
public:
    ConsoleFeedbackEdits(Console& console, Workflows& workflows, LinkEngine& engine,
                         MainWindow& window)
        : console_(console), workflows_(workflows), engine_(engine), window_(window) {}

    std::int32_t value(Tag storeTag) const override;
    void keep(std::span<const ParameterWrite> writes) override;
    void pass(Tag storeTag, std::int32_t value) override;
    bool reachBox() const override;

private:
    Console& console_;
    Workflows& workflows_;
    LinkEngine& engine_;
    MainWindow& window_;
};

} // namespace kdsp
