/*
 * Test doubles for preset code. ScriptedPrompter stands in for Prompter and RecordingLink for
 * PresetLink; each records every call in public members that tests read afterwards. TempFolder
 * gives each test its own folder on disk. Tests reset a fake between cases by clearing its vectors
 * or by assigning a fresh value.
 */
#pragma once

#include "presets/preset_link.h"
#include "presets/prompter.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kdsp::test {

// Answers questions from a script (Yes when the script has run out) and
// records everything the user would have seen.
struct ScriptedPrompter : Prompter {
    struct Question {
        std::string caption, text;
        QuestionButtons buttons;
    };
    // Each ask consumes the front answer.
    std::deque<bool> answers;
    std::vector<Question> questions;
    std::vector<std::string> messages;

    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    // Every question is recorded whether or not an answer was scripted; with the script empty it
    // answers yes, so tests that only check the question need no script.
    bool ask(std::string_view caption, std::string_view text, QuestionButtons buttons) override {
        questions.push_back({std::string(caption), std::string(text), buttons});
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

struct RecordingLink : PresetLink {
    struct TextCommand {
        Tag address;
        std::string text;
    };
    // Starts online; tests set it false to model a box that is not connected.
    bool isOnline = true;
    std::vector<int> states;
    std::vector<TextCommand> textCommands;
    std::vector<int> followUps;
    std::vector<std::pair<std::string, std::string>> statuses;
    int acknowledgementWaits = 0;

    bool online() const override { return isOnline; }
    // States are stored as ints so tests can compare them with plain numbers.
    void enterState(LinkState state) override { states.push_back(static_cast<int>(state)); }
    // Each call adds one entry to textCommands and one to followUps, so equal indices belong to
    // the same call.
    void sendConfirmedCommand(Tag address, std::string_view text, LinkState followUp) override {
        textCommands.push_back({address, std::string(text)});
        followUps.push_back(static_cast<int>(followUp));
    }
    void showStatus(std::string_view chinese, std::string_view english) override {
        statuses.emplace_back(chinese, english);
    }
    void awaitAcknowledgement() override { ++acknowledgementWaits; }

    // True when no recording method has run; calls to online() leave no trace.
    bool untouched() const {
        return states.empty() && textCommands.empty() && followUps.empty() && statuses.empty() &&
               acknowledgementWaits == 0;
    }
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // The counter is shared by all instances, so two folders made in the same clock tick still
        // get different names.
        static std::atomic<unsigned> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        // Outside a running test there is no test info, and the name falls back to "test".
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info ? info->name() : "test";
        // Any character other than a letter or digit becomes '_', so the test name adds no
        // separators to the path.
        for (char& c : test)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        path_ = std::filesystem::temp_directory_path() /
                ("kdsp-presets-" + test + "-" + std::to_string(stamp) + "-" +
                 std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is disabled so two objects never remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace kdsp::test
