// The interface's art as the game ships it: every picture the content names
// exists, and every text the content writes has its glyphs in the baked font.

#include "game/GameComponents.h"
#include "game/art/InterfaceArt.h"
#include "game/level/LevelCards.h"
#include "platform/core/Engine.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UserInterface.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Calls `visit` with the fields of every component of `type` in a scene document.
void ForEachComponent(const nlohmann::json& node, const std::string& type,
                      const std::function<void(const nlohmann::json&)>& visit) {
    if (node.is_array()) {
        for (const auto& element : node) ForEachComponent(element, type, visit);
        return;
    }
    if (!node.is_object()) return;
    if (node.value("type", "") == type) visit(node.value("fields", nlohmann::json::object()));
    for (const auto& [key, value] : node.items()) ForEachComponent(value, type, visit);
}

std::vector<nlohmann::json> ContentDocuments() {
    std::vector<nlohmann::json> documents;
    const std::filesystem::path content = PLENARA_CONTENT_DIR;
    for (const char* folder : {"templates", "scenes"}) {
        for (const auto& entry : std::filesystem::directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            documents.push_back(nlohmann::json::parse(in));
        }
    }
    return documents;
}

TEST(InterfaceArt, EveryTextOfTheContentHasItsGlyphsAndEveryPictureExists) {
    Platform::Engine engine;
    Plenara::RegisterGameComponents(engine);
    Platform::FontLibrary& fonts = engine.ui().fonts();
    const Platform::Font* font = fonts.Get(Platform::Text::DEFAULT_FONT);
    ASSERT_NE(font, nullptr) << "the interface font " << Plenara::INTERFACE_FONT_FILE << " must be installed";
    int texts = 0;
    int pictures = 0;
    for (const nlohmann::json& document : ContentDocuments()) {
        ForEachComponent(document, "Text", [&](const nlohmann::json& fields) {
            ++texts;
            EXPECT_EQ(fields.value("font", Platform::Text::DEFAULT_FONT), Platform::Text::DEFAULT_FONT);
            for (char32_t c : Platform::DecodeUtf8(fields.value("text", ""))) {
                EXPECT_NE(font->Find(c), nullptr) << "'" << static_cast<char>(c) << "' of " << fields.dump();
            }
        });
        ForEachComponent(document, "Image", [&](const nlohmann::json& fields) {
            const std::string sprite = fields.value("sprite", "");
            if (sprite.empty()) return;
            ++pictures;
            EXPECT_NE(engine.ui().icons().Find(sprite), nullptr) << sprite;
        });
        ForEachComponent(document, "UI", [&](const nlohmann::json& fields) {
            for (const char* picture : {"freeformOn", "freeformOff"}) {
                EXPECT_NE(engine.ui().icons().Find(fields.value(picture, "")), nullptr) << picture;
            }
        });
    }
    EXPECT_GE(texts, 2);     // the level number and the swipe hint's words at least
    EXPECT_GE(pictures, 7);  // six buttons and the hint
    // What the game writes at run time: level numbers, and the map's "13/50".
    for (char32_t c : Platform::DecodeUtf8("0123456789/")) EXPECT_NE(font->Find(c), nullptr);
    // And the cards: each line in the font and short enough for a narrow
    // phone, each picture drawn.
    for (const Plenara::LevelCards::Card& card : Plenara::LevelCards::CARDS) {
        for (char32_t c : Platform::DecodeUtf8(card.line)) {
            EXPECT_NE(font->Find(c), nullptr) << "'" << static_cast<char>(c) << "' of " << card.line;
        }
        EXPECT_LE(std::string(card.line).size(), Plenara::LevelCards::MAX_LINE) << card.line;
        const Platform::Icon* picture = engine.ui().icons().Find(Plenara::LevelCards::Picture(card.name));
        ASSERT_NE(picture, nullptr) << card.name;
        EXPECT_FALSE(picture->strokes.empty()) << card.name;
    }
}

}  // namespace
