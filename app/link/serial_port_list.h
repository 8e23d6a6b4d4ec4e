#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kdsp {

// The serial ports the search for the box tries.
class SerialPortSource {
public:
    virtual ~SerialPortSource() = default;
    virtual std::vector<std::string> names() const = 0;
};

// The ports present when the console started.
class SerialPortList : public SerialPortSource {
public:
    explicit SerialPortList(std::vector<std::string> names) : names_(std::move(names)) {}

    std::vector<std::string> names() const override { return names_; }

private:
    std::vector<std::string> names_;
};

} // namespace kdsp
