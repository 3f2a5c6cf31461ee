#pragma once
// A level file of a given number of blocks for load and draw measurements: a
// square floor with a broken second storey on it, so many faces stay open.

#include <cmath>
#include <string>
#include <vector>

namespace TestSupport {

inline std::string BigLevelText(int blocks) {
    const int side = static_cast<int>(std::ceil(std::sqrt(blocks * 0.6)));
    int upper = blocks - side * side;
    // The second storey fills from the near corner, where the creature starts.
    std::vector<std::string> floorRows(static_cast<std::size_t>(side),
                                       std::string(static_cast<std::size_t>(side), '#'));
    std::vector<std::string> upperRows(static_cast<std::size_t>(side),
                                       std::string(static_cast<std::size_t>(side), '.'));
    int lastX = 0;
    int lastZ = 0;
    for (int z = 0; z < side && upper > 0; ++z) {
        for (int x = 0; x < side && upper > 0; ++x) {
            if ((x + z) % 5 == 4) continue;
            upperRows[static_cast<std::size_t>(side - 1 - z)][static_cast<std::size_t>(x)] = '#';
            --upper;
            lastX = x;
            lastZ = z;
        }
    }
    std::string text = "title Big\nlayer 0\n";
    for (const std::string& row : floorRows) text += row + "\n";
    text += "layer 1\n";
    for (const std::string& row : upperRows) text += row + "\n";
    return text + "start 0 1 0 +y +z\ngoal " + std::to_string(lastX) + " 1 " + std::to_string(lastZ) + " +y\n";
}

}  // namespace TestSupport
