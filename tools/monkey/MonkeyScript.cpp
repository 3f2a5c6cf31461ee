/*
 * Writes a random input script as text, one timed command per line, from a seed, a screen size and
 * the places of buttons. RandomScript walks through the frames and asks ScriptWriter for one
 * gesture at a time; each gesture appends its lines to a shared stream and returns the frames it
 * takes, which decides where the next one begins. Gestures may overlap, so the lines are not
 * sorted by frame. The draws depend on nothing but the arguments, so a script can be made again
 * from its seed.
 */
#include "tools/monkey/MonkeyScript.h"

#include "platform/input/Input.h"
#include "platform/services/Random.h"

#include <sstream>

namespace Monkey {

namespace {

constexpr float NORMAL_STEP = 1.0f / 60.0f;

class ScriptWriter {
public:
    ScriptWriter(std::uint64_t seed, int width, int height, const std::vector<Platform::Vector2>& buttons)
        : random_(seed), width_(width), height_(height), buttons_(buttons) {}

    // One gesture starting at `frame`; returns how many frames it takes.
    std::int64_t Gesture(std::int64_t frame) {
        // Starts the gesture's first line, so no gesture method writes this prefix for its first
        // command, but each must write it for every later one.
        out_ << "@" << frame << " ";
        // The upper bound is exclusive, giving 0 to 13: a swipe has four chances in 14, a key two
        // and the others one each. The default case takes 13.
        switch (random_.Range(0, 14)) {
            case 0:
            case 1:
            case 2:
            case 3:
                return Swipe();
            case 4:
                return Tap();
            case 5:
                return Hold();
            case 6:
                return TwoFingers(frame);
            case 7:
                return ThreeFingers(frame);
            case 8:
            case 9:
                return Key();
            case 10:
                return Step(frame);
            case 11:
                return Cancel();
            case 12:
                return PartialLift(frame);
            default:
                return ButtonPress(frame);
        }
    }

    std::string Text() const { return out_.str(); }

private:
    // Mostly on the screen, now and then far off it or at its very edges.
    float X() { return Coordinate(static_cast<float>(width_)); }
    float Y() { return Coordinate(static_cast<float>(height_)); }
    float Coordinate(float size) {
        // The largest values are finite but near the limit of a float: the difference between
        // -3.0e38 and 3.0e38 already overflows to infinity.
        static const float EXTREMES[] = {-3.0e38f, -1.0e9f, -1.0f, 0.0f, 1.0e9f, 3.0e38f};
        if (random_.Range(0, 20) == 0) return EXTREMES[random_.Range(0, 6)];
        // Drawn only when no extreme was, so about 5% of coordinates are extremes, just under 5%
        // lie on an edge and some 90% are spread over the screen.
        if (random_.Range(0, 20) == 0) return random_.Range(0, 2) == 0 ? 0.0f : size;
        return random_.Range(0.0f, size);
    }
    // On the screen, or a little way off it, as a thumb on the bezel is.
    void PointNear() {
        const float w = static_cast<float>(width_);
        const float h = static_cast<float>(height_);
        // One point in six comes from a range a quarter of the screen wider on each side: -250 to
        // 1250 for a width of 1000.
        if (random_.Range(0, 6) == 0) {
            Point(random_.Range(-0.25f * w, 1.25f * w), random_.Range(-0.25f * h, 1.25f * h));
        } else {
            Point(random_.Range(0.0f, w), random_.Range(0.0f, h));
        }
    }
    int Finger() { return random_.Range(0, 10); }
    void Point(float x, float y) { out_ << " " << x << " " << y; }

    std::int64_t Swipe() {
        // One swipe in eight may last up to 119 frames; the rest take 1 to 11.
        const int frames = random_.Range(0, 8) == 0 ? random_.Range(1, 120) : random_.Range(1, 12);
        out_ << "swipe " << Finger();
        Point(X(), Y());
        Point(X(), Y());
        out_ << " " << frames << "\n";
        return frames + 2;
    }
    std::int64_t Tap() {
        out_ << "tap " << Finger();
        Point(X(), Y());
        out_ << "\n";
        return 2;
    }
    std::int64_t Hold() {
        const int frames = random_.Range(1, 90);
        out_ << "hold " << Finger();
        Point(X(), Y());
        out_ << " " << frames << "\n";
        return frames + 1;
    }
    // Two fingers that go down, move apart, together or round, and lift.
    std::int64_t TwoFingers(std::int64_t frame) {
        // Started at frame 10 with 3 frames, the fingers go down at 10, move at 11, 12 and 13 and
        // lift at 14; the 5 returned lets the next gesture start at 15.
        const int frames = random_.Range(2, 30);
        out_ << "down 0";
        Point(X(), Y());
        out_ << "\n@" << frame << " down 1";
        Point(X(), Y());
        out_ << "\n";
        for (int i = 1; i <= frames; ++i) {
            for (int finger = 0; finger < 2; ++finger) {
                out_ << "@" << frame + i << " move " << finger;
                Point(X(), Y());
                out_ << "\n";
            }
        }
        out_ << "@" << frame + frames + 1 << " up 0";
        Point(X(), Y());
        out_ << "\n@" << frame + frames + 1 << " up 1";
        Point(X(), Y());
        out_ << "\n";
        return frames + 2;
    }
    std::int64_t ThreeFingers(std::int64_t frame) {
        const int frames = random_.Range(1, 10);
        for (int finger = 0; finger < 3; ++finger) {
            if (finger > 0) out_ << "@" << frame << " ";
            out_ << "down " << finger;
            Point(X(), Y());
            out_ << "\n";
        }
        for (int finger = 0; finger < 3; ++finger) {
            out_ << "@" << frame + frames << " up " << finger;
            Point(X(), Y());
            out_ << "\n";
        }
        return frames + 1;
    }
    // Two to four fingers down, some of them lifting while the others stay:
    // a key, or a new finger landing in the very frame they lift, now and
    // then in between; the rest lift later.
    std::int64_t PartialLift(std::int64_t frame) {
        const int fingers = random_.Range(2, 5);
        // At most fingers - 1, so at least one finger stays down after the first ones lift.
        const int lifting = random_.Range(1, fingers);
        const int held = random_.Range(1, 30);
        const int after = random_.Range(1, 60);
        for (int finger = 0; finger < fingers; ++finger) {
            if (finger > 0) out_ << "@" << frame << " ";
            out_ << "down " << finger;
            PointNear();
            out_ << "\n";
        }
        for (int i = 1; i < held; ++i) {
            if (random_.Range(0, 2) != 0) continue;
            out_ << "@" << frame + i << " move " << random_.Range(0, fingers);
            PointNear();
            out_ << "\n";
        }
        for (int finger = 0; finger < lifting; ++finger) {
            out_ << "@" << frame + held << " up " << finger;
            PointNear();
            out_ << "\n";
        }
        const bool newcomer = random_.Range(0, 3) == 0;
        if (newcomer) {
            // The newcomer takes the first number this gesture has not used, as the others are 0
            // to fingers - 1.
            out_ << "@" << frame + held << " down " << fingers;
            PointNear();
            out_ << "\n";
        }
        if (random_.Range(0, 2) == 0) {
            // Falls between one frame after the first lift and the frame of the last, both
            // included. Key writes only its command, hence the prefix here; the gap it returns is
            // ignored because this gesture sets its own length.
            out_ << "@" << frame + held + random_.Range(1, after + 1) << " ";
            Key();
        }
        for (int finger = lifting; finger < fingers + (newcomer ? 1 : 0); ++finger) {
            out_ << "@" << frame + held + after << " up " << finger;
            PointNear();
            out_ << "\n";
        }
        // From frame 100 with held 5 and after 10, the first fingers lift at 105 and the rest at
        // 115, so 16 frames are taken.
        return held + after + 1;
    }
    // A tap or a hold on one of the buttons' places, as a player uses them.
    std::int64_t ButtonPress(std::int64_t frame) {
        // The line's frame prefix is already written, so another gesture has to finish it;
        // returning without a command would leave it dangling.
        if (buttons_.empty()) return Tap();
        const Platform::Vector2 at =
            buttons_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(buttons_.size())))];
        const int frames = random_.Range(0, 3) == 0 ? random_.Range(2, 150) : 1;
        out_ << "down 9";
        Point(at.x, at.y);
        out_ << "\n@" << frame + frames << " up 9";
        Point(at.x, at.y);
        out_ << "\n";
        return frames + 1;
    }
    std::int64_t Key() {
        // Relies on the key codes running from 0 without gaps, with Count as the last.
        const auto key = static_cast<Platform::KeyCode>(random_.Range(0, static_cast<int>(Platform::KeyCode::Count)));
        out_ << "key " << Platform::KeyName(key) << "\n";
        return random_.Range(1, 20);
    }
    // Now and then a frame time far from the usual, for a few frames.
    std::int64_t Step(std::int64_t frame) {
        static const float STEPS[] = {1.0e-6f, 0.001f, 0.1f, 0.5f, 1.0f, 3.0f, 10.0f};
        const int frames = random_.Range(1, 6);
        out_ << "step " << STEPS[random_.Range(0, 7)] << "\n";
        // Puts the usual frame time back after 1 to 5 frames; without this line the odd one would
        // last until another step command.
        out_ << "@" << frame + frames << " step " << NORMAL_STEP << "\n";
        return frames;
    }
    std::int64_t Cancel() {
        out_ << "cancel " << Finger() << "\n";
        return 1;
    }

    // Each draw moves this generator on, so adding, removing or reordering one changes all that
    // follows for the same seed.
    Platform::Random random_;
    int width_;
    int height_;
    std::vector<Platform::Vector2> buttons_;
    std::ostringstream out_;
};

}  // namespace

std::string RandomScript(std::uint64_t seed, std::int64_t frames, int screenWidth, int screenHeight,
                         const std::vector<Platform::Vector2>& buttons) {
    ScriptWriter writer(seed, screenWidth, screenHeight, buttons);
    // A generator of its own keeps the overlap draws out of the writer's sequence: changing the
    // overlap rule moves gestures in time but leaves their order and shapes as they were.
    Platform::Random overlap(seed ^ 0x9e3779b97f4a7c15ull);
    // Bounds only where gestures start: the last may write lines past `frames`. Each turn moves on
    // by at least one frame, since every gesture takes one or more and an overlap advances 1 to
    // taken frames. With frames at 1 or less the script is empty.
    for (std::int64_t frame = 1; frame < frames;) {
        const std::int64_t taken = writer.Gesture(frame);
        // Now and then the next gesture starts before this one is over.
        frame += overlap.Range(0, 4) == 0 ? 1 + overlap.Range(0, static_cast<int>(taken)) : taken;
    }
    return writer.Text();
}

}  // namespace Monkey
