#pragma once
// The one-time cards a level can bring with `card NAME` lines: a picture and
// one short line for an idea the level is the first to use, shown once the
// level has dropped in and never again once the player has dismissed it.
// The names, their lines and the preference that remembers a dismissal are
// all kept here.

#include <cstddef>
#include <string>

namespace Plenara::LevelCards {

struct Card {
    const char* name;  // as a level file writes it
    const char* line;  // what the card says: short enough for a narrow phone (MAX_LINE)
};

inline constexpr Card CARDS[] = {
    {"edge", "Walk over an edge onto the side"},
    {"wall", "Walk into a wall to climb it"},
    {"underside", "Your down is the face you are on"},
    {"drop", "The ring shows where a drop lands"},
    {"void", "A red edge drops into nothing"},
    {"twist", "A blue ribbon twists you across"},
    {"stairs", "Stairs take you up or down"},
    {"halfstep", "A yellow arrow turns you its way"},
    {"walkthrough", "Ice: you slide until stopped"},
    {"box", "Walk into a box to push it"},
    {"boxgravity", "Boxes fall the way you fall"},
    {"flip", "A violet tile turns you over"},
    {"freecamera", "Tap the eye to see the whole level"},
};

// The longest line that fits the card on a phone 360 points across.
inline constexpr std::size_t MAX_LINE = 34;

// The card of that name, or null.
const Card* Find(const std::string& name);
// "edge, wall, ...": every name, for a message.
std::string Names();
// The integer preference that is 1 once the card has been dismissed: "CARD_SEEN_EDGE", ...
std::string SeenKey(const std::string& name);
// The interface picture of the card: "Card edge", ...
std::string Picture(const std::string& name);

}  // namespace Plenara::LevelCards
