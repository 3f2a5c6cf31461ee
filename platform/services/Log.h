#pragma once
// The game's log: every line is kept in memory, in order, so tests and traces
// can read what happened, and is optionally echoed to a sink (the desktop app
// points it at stderr; headless runs stay quiet).

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace Platform {

enum class LogLevel { Normal, Error };

struct LogLine {
    LogLevel level = LogLevel::Normal;
    std::string text;
    int frame = 0;
};

class Log {
public:
    using Echo = std::function<void(const LogLine&)>;

    // A runaway log must not eat memory: past this many lines the oldest go.
    static constexpr std::size_t DEFAULT_CAPACITY = 10000;

    explicit Log(std::size_t capacity = DEFAULT_CAPACITY);

    void Info(std::string text);
    void Error(std::string text);
    void Write(LogLevel level, std::string text);

    // The engine stamps the current frame number before running each frame.
    void SetFrame(int frame) { frame_ = frame; }
    int Frame() const { return frame_; }

    // Every line is echoed as it is written, even one that is later dropped
    // from memory. An empty echo (the default) means silence.
    void SetEcho(Echo echo) { echo_ = std::move(echo); }
    // The usual desktop echo: Format(line) plus a newline on stderr.
    static void EchoToStderr(const LogLine& line);
    // "[error] text" for errors, the bare text otherwise.
    static std::string Format(const LogLine& line);

    const std::deque<LogLine>& Lines() const { return lines_; }
    // How many of the oldest lines were discarded to respect the capacity.
    std::size_t DroppedCount() const { return dropped_; }
    std::size_t Capacity() const { return capacity_; }
    // Forgets the kept lines and the dropped count; the frame stays.
    void Clear();

private:
    std::deque<LogLine> lines_;
    std::size_t capacity_;
    std::size_t dropped_ = 0;
    int frame_ = 0;
    Echo echo_;
};

}  // namespace Platform
