#include "platform/services/Log.h"

#include "platform/services/PrintableText.h"

#include <cstdio>
#include <utility>

namespace Platform {

// A capacity of zero would make every line vanish unseen; keep at least one.
Log::Log(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

void Log::Info(std::string text) { Write(LogLevel::Normal, std::move(text)); }

void Log::Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

void Log::Write(LogLevel level, std::string text) {
    LogLine line{level, PrintableText(text), frame_};
    if (echo_) echo_(line);
    // Dropping the oldest keeps a long session's recent history, which is
    // what a trace of the current problem needs.
    if (lines_.size() >= capacity_) {
        lines_.pop_front();
        ++dropped_;
    }
    lines_.push_back(std::move(line));
}

void Log::EchoToStderr(const LogLine& line) {
    const std::string text = Format(line);
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::string Log::Format(const LogLine& line) {
    if (line.level == LogLevel::Error) return "[error] " + line.text;
    return line.text;
}

void Log::Clear() {
    lines_.clear();
    dropped_ = 0;
}

}  // namespace Platform
