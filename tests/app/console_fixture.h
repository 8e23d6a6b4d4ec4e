/*
 * Test doubles and a fixture for driving a Console without a box. RecordingSink keeps every
 * parameter the console sends, in order. RecordingPrompter keeps shown messages and answers every
 * question yes. ConsoleTest shows the window, starts the console, then empties the sink, so each
 * test sees only the sends it causes.
 */
#pragma once

#include "app/console/console.h"
#include "app/window/main_window.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kdsp::test {

struct RecordingSink : CommitSink {
    std::vector<std::pair<Tag, std::int32_t>> sent;
    void sendParameter(Tag tag, std::int32_t value) override { sent.emplace_back(tag, value); }
    bool contains(Tag tag, std::int32_t value) const {
        for (const auto& [t, v] : sent) {
            if (t == tag && v == value)
                return true;
        }
        return false;
    }
};

struct RecordingPrompter : Prompter {
    std::vector<std::string> messages;
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    // Always true, so every confirmation the console asks for goes ahead.
    bool ask(std::string_view, std::string_view, QuestionButtons) override { return true; }
};

// A started console on a shown (offscreen) window.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        console.start();
        // Start sends the initial state; clearing here leaves sink.sent holding only the sends
        // made by the test body.
        sink.sent.clear();
    }

    template <class T = QWidget> T* get(const char* name) {
        T* control = window.control<T>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT: the test goes on and may get nullptr back.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    ParameterStore& store() { return console.model().store(); }
    ViewSelection& selection() { return console.model().selection(); }
    void clickTab(const char* name) { get<ToolButton>(name)->click(); }

    RecordingSink sink;
    RecordingPrompter prompter;
    MainWindow window;
    ParameterStore parameters = StartupStore();
    // Console holds references to the sink, prompter, window and parameters, so it must stay
    // declared after them; members are built in declaration order.
    Console console{window, parameters, sink, prompter};
};

} // namespace kdsp::test
