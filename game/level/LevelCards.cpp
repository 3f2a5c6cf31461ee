/*
 * Looks cards up in the CARDS table by name and derives from a name the preference key and picture
 * name that belong to it.
 */
#include "game/level/LevelCards.h"

#include <cctype>

namespace Plenara::LevelCards {

const Card* Find(const std::string& name) {
    for (const Card& card : CARDS) {
        if (name == card.name) return &card;
    }
    return nullptr;
}

std::string Names() {
    std::string names;
    for (const Card& card : CARDS) names += (names.empty() ? "" : ", ") + std::string(card.name);
    return names;
}

std::string SeenKey(const std::string& name) {
    std::string key = "CARD_SEEN_";
    // toupper needs a value in unsigned char range, hence the inner cast.
    for (char c : name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

std::string Picture(const std::string& name) { return "Card " + name; }

}  // namespace Plenara::LevelCards
