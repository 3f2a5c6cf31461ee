#pragma once
// What went wrong in a loader, as a value: empty when all went well, else a
// message and, when the fault is in a file, the file and (when known) the
// line. Every loader returns one, and the type is [[nodiscard]], so a caller
// that drops a loader's result does not compile.
//
// Text() is the one place a fault is spelled for people:
//   "level.level:12: unknown word 'x'"   a file and a line (0: the file as a whole)
//   "sounds.json: not valid JSON"        a file without a line
//   "no scene 7 in the build"            a message alone

#include <string>
#include <utility>

namespace Platform {

class [[nodiscard]] Fault {
public:
    static constexpr int NO_LINE = -1;

    // No fault.
    Fault() = default;
    explicit Fault(std::string message) : message_(std::move(message)) {}
    Fault(std::string file, std::string message) : file_(std::move(file)), message_(std::move(message)) {}
    Fault(std::string file, int line, std::string message)
        : file_(std::move(file)), line_(line), message_(std::move(message)) {}

    // True when something went wrong (a fault without a message is none).
    bool Failed() const { return !message_.empty(); }
    explicit operator bool() const { return Failed(); }

    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    const std::string& Message() const { return message_; }

    // "file:line: message", "file: message" or "message"; "" for no fault.
    std::string Text() const {
        if (!Failed() || file_.empty()) return message_;
        if (line_ == NO_LINE) return file_ + ": " + message_;
        return file_ + ":" + std::to_string(line_) + ": " + message_;
    }

private:
    std::string file_;
    int line_ = NO_LINE;
    std::string message_;
};

}  // namespace Platform
