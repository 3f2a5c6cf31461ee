/*
 * Reads a level text into a LevelDescription and stops at the first fault. Parser::Run passes each
 * line to Line, whose handlers check what one line can show and file the result in out_; grid rows
 * wait in rows_ until EndLayer turns them into cells. Check then judges the whole description with
 * a LevelGeometry, because marks, stairs and edges may be written before the layers they refer to.
 * Line numbers are stored beside many entries, both to name a duplicate's first line and to place
 * faults that Check finds later. After a fault the description is only partly filled.
 */
#include "game/level/LevelFile.h"

#include "game/level/CameraSettings.h"
#include "game/level/LevelCards.h"
#include "game/level/LevelGeometry.h"
#include "platform/services/AtomicFile.h"

#include <cmath>
#include <sstream>

namespace Plenara {

// A box does not count as solid because it can move away, so NoFace does not call a face covered
// by one. Stairs do count.
bool LevelDescription::IsSolid(const Cell& c) const {
    const auto kind = KindAt(c);
    return kind && *kind != CellKind::Box;
}

// EndLayer stores only '#', 's' and 'b' cells, so a cell missing from the map is an empty one.
std::optional<CellKind> LevelDescription::KindAt(const Cell& c) const {
    const auto it = cells.find(c);
    if (it == cells.end()) return std::nullopt;
    return it->second;
}

// Compares places only, in half units: two steps at one place clash even when their ups differ.
// The pointer leads into the steps vector, so it must not be used after a step has been added.
const HalfStep* LevelDescription::StepAt(const Cell& place) const {
    for (const HalfStep& step : steps) {
        if (step.place == place) return &step;
    }
    return nullptr;
}

// The sign is part of the word: "+x" gives (1, 0, 0), while a bare "x" gives nothing.
std::optional<Cell> LevelFile::AxisFromName(const std::string& word) {
    static const std::pair<const char*, Cell> AXES[] = {{"+x", {1, 0, 0}},  {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}},
                                                        {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}},  {"-z", {0, 0, -1}}};
    for (const auto& [name, axis] : AXES) {
        if (word == name) return axis;
    }
    return std::nullopt;
}

// Expects an axis with a single non-zero part, whose sign is then the sign of the sum: (0, -1, 0)
// sums to -1 and reads "-y".
std::string LevelFile::AxisName(const Cell& axis) {
    const char sign = (axis.x + axis.y + axis.z) < 0 ? '-' : '+';
    const char letter = axis.x != 0 ? 'x' : (axis.y != 0 ? 'y' : 'z');
    return std::string(1, sign) + letter;
}

namespace {

std::string CellText(const Cell& c) {
    return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

// Keeps the word order of a level line, so cell (2, 0, 1) with normal +y reads "2 0 1 +y" and can
// be searched for in the file.
std::string FaceText(const Face& f) { return CellText(f.cell) + " " + LevelFile::AxisName(f.normal); }

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Reads one level text line by line. Each handler returns "" or the fault of
// its line; the caller adds the file and line number.
class Parser {
public:
    Parser(const std::string& source, LevelDescription& out) : out_(out) { out_.source = source; }

    // line_ is raised before the line is read, so the first line is 1 and 0 stays free to mean
    // "not given". The last layer has no later 'layer' line to close it, which is why EndLayer
    // runs once more before Check.
    Platform::Fault Run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            std::string err = Line(StripComment(raw));
            if (!err.empty()) return At(line_, err);
        }
        std::string err = EndLayer();
        if (!err.empty()) return At(line_, err);
        return Check();
    }

private:
    // Trailing blanks go as well, so they neither widen a row nor leave a '\r' behind from a file
    // with CRLF ends. Leading blanks stay, because in a row they are empty columns. A title is cut
    // at "//" like any other line.
    static std::string StripComment(const std::string& raw) {
        const std::size_t comment = raw.find("//");
        std::string s = comment == std::string::npos ? raw : raw.substr(0, comment);
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
        return s;
    }

    Platform::Fault At(int line, const std::string& fault) const { return Platform::Fault(out_.source, line, fault); }

    // Directives are tried before rows and may be indented, since Words skips leading blanks. They
    // do not end an open layer: rows may go on after them. A blank line is skipped, so an empty
    // row inside a layer has to be written with at least one '.'.
    std::string Line(const std::string& text) {
        const std::vector<std::string> w = Words(text);
        if (w.empty()) return {};
        const std::string& word = w[0];
        if (word == "layer") return Layer(w);
        if (word == "title") return Title(text);
        if (word == "start") return Start(w);
        if (word == "goal") return Mark(w, "goal", [this](const Face& f) { return SetOnce(out_.goal, f, "goal"); });
        if (word == "flip") return Mark(w, "flip", [this](const Face& f) { return Append(out_.flips, f); });
        if (word == "walkthrough") {
            return Mark(w, "walkthrough", [this](const Face& f) { return Append(out_.walkThrough, f); });
        }
        if (word == "noface") return Mark(w, "noface", [this](const Face& f) { return Append(out_.noFace, f); });
        if (word == "edge") return Edge(w);
        if (word == "stairs") return StairsLine(w);
        if (word == "step") return Step(w);
        if (word == "stepedge") return StepEdge(w);
        if (word == "deco") return Deco(w);
        if (word == "par") return Par(w);
        if (word == "camera") return Camera(w);
        if (word == "needs") return Needs(w);
        // From here on the line can only be a row or a typo. Row gets the raw text instead of the
        // words, because the position of each character is its x.
        if (word == "card") return CardLine(w);
        // Rows start with a block or an empty cell; a word that does not is a typo.
        if (inLayer_ && (word[0] == '#' || word[0] == '.' || text[0] == ' ' || IsRowWord(word))) return Row(text);
        return "unknown word '" + word + "'";
    }

    // --- the grid ---------------------------------------------------------------

    std::string Layer(const std::vector<std::string>& w) {
        // Closes the layer before while layerY_ and rows_ still describe it. A fault found there
        // is reported at this 'layer' line, but its message names the height of the layer it
        // belongs to.
        std::string err = EndLayer();
        if (!err.empty()) return err;
        if (w.size() != 2) return "expected 'layer Y'";
        int y = 0;
        if (!ReadInt(w[1], y)) return "layer height '" + w[1] + "' is not a whole number";
        const auto seen = layerLines_.find(y);
        if (seen != layerLines_.end()) {
            return "layer " + std::to_string(y) + " given twice (first on line " + std::to_string(seen->second) + ")";
        }
        layerLines_[y] = line_;
        // The map is sorted by height, so its ends are the lowest and highest layers in whatever
        // order they were written. Gaps count: heights 2 and 5 alone span 5 - 2 + 1 = 4.
        const int span = layerLines_.rbegin()->first - layerLines_.begin()->first + 1;
        if (span > LevelFile::MAX_EXTENT) {
            return "layers span " + std::to_string(span) + " heights; a level is at most " +
                   std::to_string(LevelFile::MAX_EXTENT) + " high";
        }
        inLayer_ = true;
        layerY_ = y;
        rows_.clear();
        return {};
    }

    // Lets a row begin with a box or stairs, as "bs#" does, while a word such as "bos" still falls
    // through to the unknown-word fault.
    static bool IsRowWord(const std::string& word) { return word.find_first_not_of("#.bs") == std::string::npos; }

    std::string Row(const std::string& text) {
        for (char ch : text) {
            if (ch != '#' && ch != '.' && ch != 'b' && ch != 's' && ch != ' ') {
                return std::string("unknown cell '") + ch + "' (use # block, s stairs, b box, . empty)";
            }
        }
        // Column x is the index in the text, so this limit keeps x between 0 and MAX_EXTENT - 1.
        // Rows of one layer may differ in length; the cells past a short row's end are simply
        // empty.
        if (text.size() > static_cast<std::size_t>(LevelFile::MAX_EXTENT)) {
            return "row of " + std::to_string(text.size()) + " cells; a level is at most " +
                   std::to_string(LevelFile::MAX_EXTENT) + " wide";
        }
        if (rows_.size() >= static_cast<std::size_t>(LevelFile::MAX_EXTENT)) {
            return "more than " + std::to_string(LevelFile::MAX_EXTENT) + " rows; a level is at most " +
                   std::to_string(LevelFile::MAX_EXTENT) + " deep";
        }
        rows_.push_back(text);
        return {};
    }

    std::string EndLayer() {
        // Harmless when no layer is open, so both Layer and Run can call it without asking first.
        if (!inLayer_) return {};
        inLayer_ = false;
        if (rows_.empty()) return "layer " + std::to_string(layerY_) + " has no rows";
        // The first layer to close sets the row count for all the others. They must agree because
        // z is counted from the last row, and a layer with fewer rows would be shifted against its
        // neighbours.
        if (rowCount_ < 0) rowCount_ = static_cast<int>(rows_.size());
        if (static_cast<int>(rows_.size()) != rowCount_) {
            return "layer " + std::to_string(layerY_) + " has " + std::to_string(rows_.size()) +
                   " rows; every layer needs the same number (" + std::to_string(rowCount_) + ")";
        }
        // The first row is the far one: z counts up from the last row.
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            // With three rows, r = 0 gives z = 2 and r = 2 gives z = 0.
            const int z = rowCount_ - 1 - static_cast<int>(r);
            for (std::size_t x = 0; x < rows_[r].size(); ++x) {
                const char ch = rows_[r][x];
                if (ch == '#') out_.cells[{static_cast<int>(x), layerY_, z}] = CellKind::Block;
                if (ch == 's') out_.cells[{static_cast<int>(x), layerY_, z}] = CellKind::Stairs;
                if (ch == 'b') out_.cells[{static_cast<int>(x), layerY_, z}] = CellKind::Box;
            }
        }
        // Tested after the layer has been added, so the map can pass the limit by one layer at
        // most, and that layer is itself bounded by MAX_EXTENT both ways.
        if (out_.cells.size() > LevelFile::MAX_CELLS) {
            return "more than " + std::to_string(LevelFile::MAX_CELLS) + " blocks, stairs and boxes";
        }
        return {};
    }

    // --- directives -------------------------------------------------------------

    std::string Title(const std::string& text) {
        // Line has already matched the first word, so the first "title" found is the directive
        // itself and 5 is its length. The rest is taken from the raw text to keep the blanks
        // between words; a bare 'title' gives an empty title.
        const std::size_t at = text.find("title") + 5;
        const std::size_t begin = text.find_first_not_of(" \t", at);
        out_.title = begin == std::string::npos ? "" : text.substr(begin);
        return {};
    }

    std::string Start(const std::vector<std::string>& w) {
        if (w.size() != 6) return "expected 'start X Y Z FACE FACING'";
        Face face;
        std::string err = ReadFace(w, 1, face);
        if (!err.empty()) return err;
        const auto facing = LevelFile::AxisFromName(w[5]);
        if (!facing) return "facing '" + w[5] + "' is not an axis (+x -x +y -y +z -z)";
        // Both are unit axes, so the dot product is 0 when they are at right angles and 1 or -1
        // when they share a line. Comparing with 0.5 separates the two without testing floats for
        // equality.
        if (glm::abs(glm::dot(glm::vec3(*facing), glm::vec3(face.normal))) > 0.5f) {
            return "the creature cannot face " + w[5] + " on a " + LevelFile::AxisName(face.normal) + " face";
        }
        err = SetOnce(out_.start, face, "start");
        out_.startFacing = *facing;
        return err;
    }

    std::string Par(const std::vector<std::string>& w) {
        if (w.size() != 2) return "expected 'par N'";
        // Here parLine doubles as the "already given" flag, which works because real line numbers
        // start at 1.
        if (out_.parLine != 0) return "par given twice (first on line " + std::to_string(out_.parLine) + ")";
        int par = 0;
        if (!ReadInt(w[1], par) || par < 1) return "par '" + w[1] + "' is not a swipe count (1 or more)";
        out_.par = par;
        out_.parLine = line_;
        return {};
    }

    std::string Camera(const std::vector<std::string>& w) {
        if (w.size() != 3) return "expected 'camera DISTANCE AROUND'";
        if (out_.cameraLine != 0) return "camera given twice (first on line " + std::to_string(out_.cameraLine) + ")";
        float distance = 0.0f;
        // ReadFloat comes first in the condition, so the range tests see a value that was really
        // read. Both ends of the range are allowed.
        if (!ReadFloat(w[1], distance) || distance < CameraSettings::MIN_DISTANCE ||
            distance > CameraSettings::MAX_DISTANCE) {
            return "camera distance '" + w[1] + "' is not a number from " + Number(CameraSettings::MIN_DISTANCE) +
                   " to " + Number(CameraSettings::MAX_DISTANCE);
        }
        float around = 0.0f;
        if (!ReadFloat(w[2], around) || around < 0.0f || around > 1.0f) {
            return "camera around '" + w[2] + "' is not a number from 0 to 1";
        }
        out_.cameraDistance = distance;
        out_.cameraAround = around;
        out_.cameraLine = line_;
        return {};
    }

    // Prints a bound as a whole number; std::to_string on the float itself would add six decimals.
    static std::string Number(float v) { return std::to_string(static_cast<int>(v)); }

    // Needs add up: each line sets one flag, several lines may name different needs, and repeating
    // one changes nothing.
    std::string Needs(const std::vector<std::string>& w) {
        static const char* const USE = "(use box, flip, detour or pushback)";
        if (w.size() != 2) return std::string("expected 'needs WHAT' ") + USE;
        if (w[1] == "box") {
            out_.needsBox = true;
        } else if (w[1] == "flip") {
            out_.needsFlip = true;
        } else if (w[1] == "detour") {
            out_.needsDetour = true;
        } else if (w[1] == "pushback") {
            out_.needsPushback = true;
        } else {
            return "unknown need '" + w[1] + "' " + USE;
        }
        return {};
    }

    std::string CardLine(const std::vector<std::string>& w) {
        const std::string use = "(use " + LevelCards::Names() + ")";
        if (w.size() != 2) return "expected 'card NAME' " + use;
        if (!LevelCards::Find(w[1])) return "unknown card '" + w[1] + "' " + use;
        // Cards are kept in file order as bare names, so unlike other duplicates this one cannot
        // tell the line of the first.
        for (const std::string& card : out_.cards) {
            if (card == w[1]) return "card " + w[1] + " given twice";
        }
        out_.cards.push_back(w[1]);
        return {};
    }

    // Shared by the directives that are just a face. The word count is checked before ReadFace,
    // which indexes the words without looking at their number; apply then files the face and
    // returns "" or the fault.
    template <typename Apply>
    std::string Mark(const std::vector<std::string>& w, const std::string& word, Apply apply) {
        if (w.size() != 5) return "expected '" + word + " X Y Z FACE'";
        Face face;
        std::string err = ReadFace(w, 1, face);
        if (!err.empty()) return err;
        return apply(face);
    }

    std::string SetOnce(FaceMark& mark, const Face& face, const std::string& what) {
        if (mark.line != 0) return what + " given twice (first on line " + std::to_string(mark.line) + ")";
        mark = {face, line_};
        return {};
    }

    // Duplicates are looked for within one list only, so a face may be both a flip and a
    // walkthrough.
    std::string Append(std::vector<FaceMark>& marks, const Face& face) {
        for (const FaceMark& m : marks) {
            if (m.face == face)
                return "face " + FaceText(face) + " given twice (first on line " + std::to_string(m.line) + ")";
        }
        marks.push_back({face, line_});
        return {};
    }

    std::string Edge(const std::vector<std::string>& w) {
        if (w.size() != 7) return "expected 'edge X Y Z FACE DIRECTION KIND'";
        Face face;
        std::string err = ReadFace(w, 1, face);
        if (!err.empty()) return err;
        return AddEdge(out_.edges, face, w[5], w[6], "edge " + FaceText(face));
    }

    // The direction and kind words of an edge of `face`, filed once in `edges`.
    std::string AddEdge(std::vector<EdgeOverride>& edges, const Face& face, const std::string& directionWord,
                        const std::string& kindWord, const std::string& name) {
        // Shared by 'edge' and 'stepedge', which differ in the list they fill and in the units of
        // the face's cell: whole cells for the first, halves for the second.
        const auto direction = LevelFile::AxisFromName(directionWord);
        if (!direction) return "direction '" + directionWord + "' is not an axis (+x -x +y -y +z -z)";
        if (glm::abs(glm::dot(glm::vec3(*direction), glm::vec3(face.normal))) > 0.5f) {
            return "a " + LevelFile::AxisName(face.normal) + " face has no edge towards " + directionWord;
        }
        // "drop" is the level file's own word for CurveType::normal; other words are looked up by
        // CurveTypeFromName.
        std::optional<CurveType> kind =
            kindWord == "drop" ? std::optional<CurveType>(CurveType::normal) : CurveTypeFromName(kindWord);
        if (!kind) return "unknown edge kind '" + kindWord + "'";
        // An edge is known by its face and direction, not its kind, so two different kinds for the
        // same edge also clash.
        for (const EdgeOverride& e : edges) {
            if (e.face == face && e.direction == *direction) {
                return name + " " + directionWord + " given twice (first on line " + std::to_string(e.line) + ")";
            }
        }
        edges.push_back({face, *direction, *kind, line_});
        return {};
    }

    std::string Step(const std::vector<std::string>& w) {
        if (w.size() != 5) return "expected 'step X Y Z UP' (X Y Z in halves)";
        Cell place;
        std::string err = ReadCell(w, 1, place);
        if (!err.empty()) return err;
        const auto up = LevelFile::AxisFromName(w[4]);
        if (!up) return "up '" + w[4] + "' is not an axis (+x -x +y -y +z -z)";
        if (out_.steps.size() >= LevelFile::MAX_HALF_STEPS) {
            return "more than " + std::to_string(LevelFile::MAX_HALF_STEPS) + " half steps";
        }
        // The pointer is used for the message and dropped before push_back, which may move the
        // vector's contents.
        if (const HalfStep* seen = out_.StepAt(place)) {
            return "step at " + CellText(place) + " given twice (first on line " + std::to_string(seen->line) + ")";
        }
        out_.steps.push_back({place, *up, line_});
        return {};
    }

    std::string StepEdge(const std::vector<std::string>& w) {
        if (w.size() != 6) return "expected 'stepedge X Y Z DIRECTION KIND' (X Y Z in halves)";
        Cell place;
        std::string err = ReadCell(w, 1, place);
        if (!err.empty()) return err;
        // Looks only at steps read so far, so the order of lines matters here. The step supplies
        // the up, which is why a 'stepedge' line has no face word.
        const HalfStep* step = out_.StepAt(place);
        if (!step) return "no step at " + CellText(place) + " (a 'step' line comes first)";
        // The face's cell holds the step's place in halves. Check scales it back before tracing
        // the path.
        return AddEdge(out_.stepEdges, {place, step->up}, w[4], w[5], "stepedge " + CellText(place));
    }

    // Only the line itself is judged here. Whether the cell really holds an 's' waits for Check,
    // as the layer may come further down.
    std::string StairsLine(const std::vector<std::string>& w) {
        if (w.size() != 6) return "expected 'stairs X Y Z UP RIGHT'";
        Cell cell;
        std::string err = ReadCell(w, 1, cell);
        if (!err.empty()) return err;
        const auto up = LevelFile::AxisFromName(w[4]);
        const auto right = LevelFile::AxisFromName(w[5]);
        if (!up || !right) return "stairs need two axes (+x -x +y -y +z -z)";
        if (glm::abs(glm::dot(glm::vec3(*up), glm::vec3(*right))) > 0.5f)
            return "the stairs' up and right must be at right angles";
        const auto seen = out_.stairs.find(cell);
        if (seen != out_.stairs.end()) {
            return "stairs at " + CellText(cell) + " given twice (first on line " + std::to_string(seen->second.line) +
                   ")";
        }
        out_.stairs[cell] = {*up, *right, line_};
        return {};
    }

    std::string Deco(const std::vector<std::string>& w) {
        if (w.size() != 5) return "expected 'deco NAME X Y Z'";
        if (out_.decorations.size() >= LevelFile::MAX_DECORATIONS) {
            return "more than " + std::to_string(LevelFile::MAX_DECORATIONS) + " decorations";
        }
        // The name is kept as written, and the position is in fractions of cells if need be,
        // unlike the whole coordinates of faces.
        Decoration d{w[1], {}, line_};
        for (int i = 0; i < 3; ++i) {
            const std::string& word = w[static_cast<std::size_t>(2 + i)];
            if (!ReadFloat(word, d.position[i])) return "'" + word + "' is not a number";
        }
        out_.decorations.push_back(d);
        return {};
    }

    static bool ReadFloat(const std::string& word, float& out) {
        char* end = nullptr;
        const float v = std::strtof(word.c_str(), &end);
        // The end test refuses leftovers such as "1.5x". isfinite refuses "inf" and "nan", which
        // strtof accepts, and also numbers too large for a float, which it turns into infinity. An
        // empty word needs its own test because its end is '\0' at once.
        if (word.empty() || *end != '\0' || !std::isfinite(v)) return false;
        out = v;
        return true;
    }

    static bool ReadInt(const std::string& word, int& out) {
        char* end = nullptr;
        const long v = std::strtol(word.c_str(), &end, 10);
        // strtol clamps numbers that do not fit a long, so they fail the range test too. The range
        // also keeps later sums small: two layer heights differ by at most 20000, far from
        // overflowing an int.
        if (word.empty() || *end != '\0' || v < -10000 || v > 10000) return false;
        out = static_cast<int>(v);
        return true;
    }

    // Reads three words from `at` on; the caller must have checked that they exist. On a fault,
    // out may already hold the earlier coordinates.
    static std::string ReadCell(const std::vector<std::string>& w, std::size_t at, Cell& out) {
        for (int i = 0; i < 3; ++i) {
            const std::string& word = w[at + static_cast<std::size_t>(i)];
            if (!ReadInt(word, out[i])) return "coordinate '" + word + "' is not a whole number";
        }
        return {};
    }

    // Takes four words, the cell and then the axis, so with at = 1 the face word is w[4].
    static std::string ReadFace(const std::vector<std::string>& w, std::size_t at, Face& out) {
        std::string err = ReadCell(w, at, out.cell);
        if (!err.empty()) return err;
        const auto normal = LevelFile::AxisFromName(w[at + 3]);
        if (!normal) return "face '" + w[at + 3] + "' is not an axis (+x -x +y -y +z -z)";
        out.normal = *normal;
        return {};
    }

    // --- whole-level checks -----------------------------------------------------

    Platform::Fault Check() {
        if (out_.cells.empty()) return At(0, "no blocks (a level needs at least one layer)");
        if (out_.start.line == 0) return At(0, "no start (add 'start X Y Z FACE FACING')");
        if (out_.goal.line == 0) return At(0, "no goal (add 'goal X Y Z FACE')");
        for (const auto& [cell, orientation] : out_.stairs) {
            if (out_.KindAt(cell) != CellKind::Stairs) {
                return At(orientation.line, "no stairs block ('s') at " + CellText(cell));
            }
        }
        // Built only now, when every layer, step and noface mark has been read; the checks below
        // all ask this one geometry.
        const LevelGeometry geometry(out_);
        // A noface mark asks for an exposed face, not for a node as the marks below do, because
        // its purpose is to leave that face without one.
        for (const FaceMark& mark : out_.noFace) {
            if (!geometry.IsExposed(mark.face)) return At(mark.line, NoFace(mark.face));
        }
        for (const FaceMark* mark : {&out_.start, &out_.goal}) {
            if (!geometry.HasNode(mark->face)) return At(mark->line, NoFace(mark->face));
        }
        for (const auto* marks : {&out_.flips, &out_.walkThrough}) {
            for (const FaceMark& mark : *marks) {
                if (!geometry.HasNode(mark.face)) return At(mark.line, NoFace(mark.face));
            }
        }
        // Steps come before edges, so that an edge landing on a step is tested against steps
        // already known to fit.
        if (Platform::Fault fault = CheckSteps(geometry)) return fault;
        for (const EdgeOverride& edge : out_.edges) {
            if (!geometry.HasNode(edge.face)) return At(edge.line, NoFace(edge.face));
            if (Platform::Fault fault =
                    CheckLanding(geometry, edge, LevelGeometry::NodePosition(edge.face), FaceText(edge.face))) {
                return fault;
            }
        }
        for (const EdgeOverride& edge : out_.stepEdges) {
            // A step's place is in halves, so a step at 3 2 1 starts its path at (1.5, 1, 0.5). No
            // HasNode test is needed first: StepEdge refused edges without a step.
            if (Platform::Fault fault = CheckLanding(geometry, edge, 0.5f * glm::vec3(edge.face.cell),
                                                     "the step at " + CellText(edge.face.cell))) {
                return fault;
            }
        }
        return {};
    }

    // A path that ends between nodes, or on a node standing another way up,
    // leaves the creature on nothing.
    Platform::Fault CheckLanding(const LevelGeometry& geometry, const EdgeOverride& edge, const glm::vec3& start,
                                 const std::string& from) const {
        const Cell up = edge.face.normal;
        const auto end = LevelGeometry::PathEnd(start, up, edge.direction, edge.kind);
        // A kind for which PathEnd gives no end has nothing to check. Otherwise the node must
        // match in both position and up, since the path may turn the creature on its way.
        if (!end || geometry.NodeAt(*end, LevelGeometry::PathEndUp(up, edge.direction, edge.kind))) return {};
        std::string fault = std::string(CurveTypeName(edge.kind)) + " from " + from + " towards " +
                            LevelFile::AxisName(edge.direction) + " ends where no face is to land on";
        if (IsHalfStepKind(edge.kind))
            fault += " (a half step there needs 'step " + HalfText(*end) + " " + LevelFile::AxisName(up) + "')";
        return At(edge.line, fault);
    }

    // Depends on the half step kinds standing together in CurveType: a kind added between these
    // two counts as one, and one added outside them does not.
    static bool IsHalfStepKind(CurveType kind) {
        return kind >= CurveType::stairsFromLeftSide && kind <= CurveType::stairsFromCenterUpwards;
    }

    static std::string HalfText(const glm::vec3& position) {
        // Turns a position into the halves a 'step' line uses, so 1.5 becomes 3. Rounding matters
        // because the cast cuts off fractions: a computed 2.9999998 would otherwise become 2.
        const glm::vec3 d = glm::round(position * 2.0f);
        return CellText({static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.z)});
    }

    // A half step fills its own half-block cube, and the creature standing
    // on it or beside it stands in the open. Boxes live on whole cells: a box
    // resting on a half step would sit between two, so the two are not mixed.
    Platform::Fault CheckSteps(const LevelGeometry& geometry) const {
        for (const HalfStep& step : out_.steps) {
            const std::string name = "the step at " + CellText(step.place);
            const LevelGeometry::Bounds cube = LevelGeometry::StepBounds(step);
            if (const auto block = geometry.BlockInside(cube)) {
                return At(step.line, name + " reaches into the block at " + CellText(*block));
            }
            // The step itself is passed along to be left out, or it would be found inside its own
            // cube.
            if (const HalfStep* other = geometry.StepInside(cube, &step)) {
                return At(step.line, name + " reaches into the step at " + CellText(other->place) + " (line " +
                                         std::to_string(other->line) + ")");
            }
            // The second pair of tests is about the space above the step: its cube may fit while
            // the creature standing on it does not.
            const auto body = LevelGeometry::StandingBody(LevelGeometry::StepNodePosition(step), step.up);
            if (const auto block = geometry.BlockInside(body)) {
                return At(step.line, "the creature on " + name + " would stand inside the block at " +
                                         CellText(*block) + " (the higher tread of a half step is a step)");
            }
            if (const HalfStep* other = geometry.StepInside(body, &step)) {
                return At(step.line,
                          "the creature on " + name + " would stand inside the step at " + CellText(other->place));
            }
            // Sits inside the loop over steps, so boxes are refused only when there is a step, and
            // the fault lands on that step's line.
            for (const auto& [cell, kind] : out_.cells) {
                if (kind == CellKind::Box) {
                    return At(step.line,
                              "a level with half steps holds no boxes (a box resting on a step would "
                              "sit between cells; the box at " +
                                  CellText(cell) + ")");
                }
            }
        }
        return {};
    }

    // Called once a face has already failed, to find the reason. The causes are tried in turn and
    // the first that fits is reported, with a covering step ahead of the cell's own contents. It
    // builds its own geometry, which costs little because parsing ends with this fault.
    std::string NoFace(const Face& face) const {
        if (const HalfStep* step = LevelGeometry(out_).StepCovering(face)) {
            return "no face at " + FaceText(face) + ": the creature would stand inside the step at " +
                   CellText(step->place);
        }
        const auto kind = out_.KindAt(face.cell);
        if (!kind) return "no face at " + FaceText(face) + ": the cell is empty";
        if (*kind == CellKind::Box) return "no face at " + FaceText(face) + ": the cell holds a box, which moves";
        // The neighbour is one cell along the normal: for face 2 0 1 +y it is cell 2 1 1. Stairs
        // there cover the face as well.
        if (out_.IsSolid(face.cell + face.normal)) {
            return "no face at " + FaceText(face) + ": it is covered by the block at " +
                   CellText(face.cell + face.normal);
        }
        return "no face at " + FaceText(face) + ": it is marked noface";
    }

    // Refers to the caller's description, which must outlive the parser.
    LevelDescription& out_;
    int line_ = 0;
    // True from a 'layer' line until EndLayer; only then are rows accepted.
    bool inLayer_ = false;
    int layerY_ = 0;
    // Rows in every layer, or -1 until the first layer has closed.
    int rowCount_ = -1;
    // Rows of the open layer, far row first, as written.
    std::vector<std::string> rows_;
    // Height of each layer to the line that opened it.
    std::map<int, int> layerLines_;
};

}  // namespace

// Starts from a blank description, because duplicate tests would otherwise trip over marks left
// from an earlier level. Use out only when no fault comes back.
Platform::Fault LevelFile::Parse(const std::string& text, const std::string& source, LevelDescription& out) {
    out = LevelDescription{};
    return Parser(source, out).Run(text);
}

Platform::Fault LevelFile::Load(const std::string& path, LevelDescription& out) {
    // Without a '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::string text;
    const std::string err = Platform::AtomicFile::ReadText(path, MAX_FILE_BYTES, text);
    if (!err.empty()) return Platform::Fault(name, 0, err);
    return Parse(text, name, out);
}

}  // namespace Plenara
