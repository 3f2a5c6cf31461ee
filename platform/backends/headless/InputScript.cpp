/*
 * Turns script text into two lists sorted by frame, one of input events and one of step changes,
 * and plays them back frame by frame. Parse walks the lines with a cursor frame, checks the words
 * of each through a LineParser and expands gestures such as a swipe into single touch events; the
 * first bad line ends it with a fault. Feed consumes the events through next_, which only moves
 * forward until the next Parse, so frames must be fed in rising order. StepAt keeps no position
 * and may be asked about frames in any order.
 */
#include "platform/backends/headless/InputScript.h"

#include "platform/services/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace Platform {

namespace {

// The whole word must be a number: "12x" fails because end stops at the 'x'. On failure out may
// still have been written.
bool ParseInt(const std::string& word, long long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtoll leaves errno alone on success, so an old ERANGE would make a good number look out of
    // range.
    errno = 0;
    out = std::strtoll(word.c_str(), &end, 10);
    return end && *end == '\0' && errno != ERANGE;
}

// Needs no errno test: a number too large for a float, such as 1e50, becomes infinity and is
// refused below.
bool ParseFloat(const std::string& word, float& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);  // NaN and infinity are no place on a screen
}

// Checks the words of one line. Each check returns true or sets error and returns false, so
// callers chain them with || and report the first failure. Count has to come first, because the
// others index words_ without testing its size.
class LineParser {
public:
    explicit LineParser(std::vector<std::string> words) : words_(std::move(words)) {}

    std::string error;

    // n includes the command word itself, so "tap ID X Y" counts 4.
    bool Count(std::size_t n, const char* usage) {
        if (words_.size() == n) return true;
        error = std::string("expected \"") + usage + "\"";
        return false;
    }
    // Both limits are allowed values.
    bool Int(std::size_t i, long long& out, long long min, long long max, const char* what) {
        if (ParseInt(words_[i], out) && out >= min && out <= max) return true;
        error = std::string(what) + " must be an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                ", got '" + words_[i] + "'";
        return false;
    }
    bool Float(std::size_t i, float& out, const char* what) {
        if (ParseFloat(words_[i], out)) return true;
        error = std::string(what) + " must be a number, got '" + words_[i] + "'";
        return false;
    }
    bool Key(std::size_t i, KeyCode& out) {
        if (KeyFromName(words_[i].c_str(), out)) return true;
        error = "unknown key '" + words_[i] + "'";
        return false;
    }
    bool Finger(std::size_t i, int& out) {
        long long v = 0;
        if (!Int(i, v, 0, 9, "finger id")) return false;
        out = static_cast<int>(v);
        return true;
    }
    // Reads words i and i + 1, so Count must have covered both.
    bool Point(std::size_t i, Vector2& out) { return Float(i, out.x, "x") && Float(i + 1, out.y, "y"); }

private:
    std::vector<std::string> words_;
};

}  // namespace

// Clears the earlier script first, so one object can be used again. Play the script only if no
// fault comes back: the lists are sorted at the very end.
Fault InputScript::Parse(const std::string& text, const std::string& sourceName) {
    events_.clear();
    steps_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    // Lives across lines: a command without a frame of its own happens where the previous lines
    // left the cursor.
    std::int64_t cursor = 1;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Cuts from the first '#' wherever it stands, even right behind a word. Lines left empty
        // still count in lineNumber, so faults name the line as an editor shows it.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        // Splits at any white space, which also removes the carriage return of Windows line ends.
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty()) continue;
        const auto at = [&](std::string message) { return Fault(sourceName, lineNumber, std::move(message)); };
        // A lone "@" is not taken as a frame and ends up as an unknown command.
        if (words[0].size() > 1 && words[0][0] == '@') {
            long long f = 0;
            if (!ParseInt(words[0].substr(1), f) || f < 1 || f > MAX_FRAME) {
                return at("frame after '@' must be an integer from 1 to " + std::to_string(MAX_FRAME));
            }
            // The prefix moves the cursor for later lines too: "@10 wait 5" leaves it at 15.
            cursor = f;
            words.erase(words.begin());
            if (words.empty()) continue;
        }
        // The parser gets its own copy of the words, so cmd can safely keep referring to the local
        // ones.
        LineParser p(words);
        const std::string& cmd = words[0];
        // Takes the frame as an argument because gestures place events ahead of the cursor.
        auto add = [&](std::int64_t frame, ScriptEvent::Kind kind, int finger, Vector2 pos, KeyCode key) {
            ScriptEvent e;
            e.frame = frame;
            e.kind = kind;
            e.finger = finger;
            e.position = pos;
            e.key = key;
            events_.push_back(e);
        };
        int finger = 0;
        Vector2 a{0.0f};
        Vector2 b{0.0f};
        long long n = 0;
        KeyCode key = KeyCode::Escape;
        using K = ScriptEvent::Kind;
        if (cmd == "at") {
            if (!p.Count(2, "at FRAME") || !p.Int(1, n, 1, MAX_FRAME, "frame")) return at(p.error);
            cursor = n;
        } else if (cmd == "wait") {
            if (!p.Count(2, "wait FRAMES") || !p.Int(1, n, 0, MAX_FRAME, "frames")) return at(p.error);
            cursor += n;
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            if (!p.Count(4, "down|move|up ID X Y") || !p.Finger(1, finger) || !p.Point(2, a)) return at(p.error);
            add(cursor, cmd == "down" ? K::Down : cmd == "move" ? K::Move : K::Up, finger, a, key);
        } else if (cmd == "cancel") {
            if (!p.Count(2, "cancel ID") || !p.Finger(1, finger)) return at(p.error);
            add(cursor, K::Cancel, finger, a, key);
        } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
            if (!p.Count(2, "key NAME") || !p.Key(1, key)) return at(p.error);
            // "key" passes both tests and makes a press and a release one frame later. The cursor
            // stays, so two "key" lines in a row press both keys on the same frame.
            if (cmd != "keyup") add(cursor, K::KeyDown, 0, a, key);
            if (cmd != "keydown") add(cmd == "key" ? cursor + 1 : cursor, K::KeyUp, 0, a, key);
        } else if (cmd == "back") {
            if (!p.Count(1, "back")) return at(p.error);
            add(cursor, K::KeyDown, 0, a, KeyCode::Escape);
            add(cursor + 1, K::KeyUp, 0, a, KeyCode::Escape);
        } else if (cmd == "tap") {
            if (!p.Count(4, "tap ID X Y") || !p.Finger(1, finger) || !p.Point(2, a)) return at(p.error);
            // At cursor 10 the finger goes down on 10 and up on 11, and the cursor moves to 12, so
            // a following tap never shares a frame with this release.
            add(cursor, K::Down, finger, a, key);
            add(cursor + 1, K::Up, finger, a, key);
            cursor += 2;
        } else if (cmd == "hold") {
            if (!p.Count(5, "hold ID X Y FRAMES") || !p.Finger(1, finger) || !p.Point(2, a) ||
                !p.Int(4, n, 1, MAX_FRAME, "frames")) {
                return at(p.error);
            }
            // "hold" for 5 frames at cursor 10 goes down on 10, up on 15, and leaves the cursor at
            // 16.
            add(cursor, K::Down, finger, a, key);
            add(cursor + n, K::Up, finger, a, key);
            cursor += n + 1;
        } else if (cmd == "swipe") {
            if (!p.Count(7, "swipe ID X0 Y0 X1 Y1 FRAMES") || !p.Finger(1, finger) || !p.Point(2, a) ||
                !p.Point(4, b) || !p.Int(6, n, 1, MAX_SWIPE_FRAMES, "frames")) {
                return at(p.error);
            }
            add(cursor, K::Down, finger, a, key);
            // Starts at 1 because the touch down already covers the start point, and ends with t =
            // 1 at the end point. Over 4 frames from x 0 to 100 at cursor 10, the moves are 25,
            // 50, 75 and 100 on frames 11 to 14; the finger lifts on 15 and the cursor goes to 16.
            for (long long i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                add(cursor + i, K::Move, finger, a + (b - a) * t, key);
            }
            add(cursor + n + 1, K::Up, finger, b, key);
            cursor += n + 2;
        } else if (cmd == "step") {
            float seconds = 0.0f;
            if (!p.Count(2, "step SECONDS") || !p.Float(1, seconds, "step")) return at(p.error);
            if (!(seconds > 0.0f) || seconds > MAX_STEP) {
                return at("step must be above 0 and at most " + std::to_string(static_cast<int>(MAX_STEP)) +
                          " seconds");
            }
            // Leaves the cursor where it is; the new step holds from this frame until a later one
            // replaces it.
            steps_.emplace_back(cursor, seconds);
        } else {
            return at("unknown command '" + cmd + "'");
        }
        // Every step of the cursor is at most MAX_FRAME + 2, so checking it
        // after each line keeps the arithmetic far from overflow.
        if (cursor > MAX_FRAME + 1) return at("the script goes past frame " + std::to_string(MAX_FRAME));
        // Checked once per line, which is enough because the longest swipe adds only 3602 events.
        if (events_.size() > MAX_EVENTS) {
            return at("more than " + std::to_string(MAX_EVENTS) + " input events");
        }
    }
    // Events can be out of order, since "at" may go back and releases are stored ahead of time.
    // The stable sort keeps script order within a frame, which Feed passes on to the input.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.frame < y.frame; });
    std::stable_sort(steps_.begin(), steps_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return {};
}

// A file that cannot be read gives a fault without a line number and leaves the script loaded
// before untouched, as Parse is not reached.
Fault InputScript::LoadFile(const std::string& path) {
    std::string text;
    const std::string err = AtomicFile::ReadText(path, MAX_FILE_BYTES, text);
    if (!err.empty()) return Fault(path, err);
    return Parse(text, path);
}

std::optional<float> InputScript::StepAt(std::int64_t frame) const {
    // The last step set at or before the frame: later lines of a frame win.
    const auto after = std::upper_bound(steps_.begin(), steps_.end(), frame,
                                        [](std::int64_t f, const auto& step) { return f < step.first; });
    // With steps set at frames 5 and 10, frame 4 gets none and the caller uses its own step; frame
    // 9 gets the first and frame 10 the second.
    if (after == steps_.begin()) return std::nullopt;
    return std::prev(after)->second;
}

// Relies on the sorted order; step lines do not count, and 0 means there are no events.
std::int64_t InputScript::lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

// Feeding the same frame twice sends nothing the second time, and events of skipped frames are
// dropped rather than sent late.
void InputScript::Feed(std::int64_t frame, Input& input) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames already past
    // Stops at the first event of a later frame and leaves next_ there for the next call.
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        const ScriptEvent& e = events_[next_];
        switch (e.kind) {
            case ScriptEvent::Kind::Down:
                input.FeedTouchDown(e.finger, e.position);
                break;
            case ScriptEvent::Kind::Move:
                input.FeedTouchMove(e.finger, e.position);
                break;
            case ScriptEvent::Kind::Up:
                input.FeedTouchUp(e.finger, e.position);
                break;
            case ScriptEvent::Kind::Cancel:
                input.FeedTouchCancel(e.finger);
                break;
            case ScriptEvent::Kind::KeyDown:
                input.FeedKeyDown(e.key);
                break;
            case ScriptEvent::Kind::KeyUp:
                input.FeedKeyUp(e.key);
                break;
        }
    }
}

}  // namespace Platform
