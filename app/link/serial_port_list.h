#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kdsp {

// The serial ports the search for the box tries, and the one it tried last.
class SerialPortSource {
public:
    virtual ~SerialPortSource() = default;
    virtual std::vector<std::string> names() const = 0;
    // -1 when none is chosen.
    virtual int selected() const = 0;
    // An index outside the list chooses none.
    virtual void select(int index) = 0;
};

// The ports present when the console started; the first one is chosen.
class SerialPortList : public SerialPortSource {
public:
    explicit SerialPortList(std::vector<std::string> names)
        : names_(std::move(names)), selected_(names_.empty() ? -1 : 0) {}

    std::vector<std::string> names() const override { return names_; }
    int selected() const override { return selected_; }
    void select(int index) override {
        selected_ = index >= 0 && index < static_cast<int>(names_.size()) ? index : -1;
    }

private:
    std::vector<std::string> names_;
    int selected_;
};

} // namespace kdsp
