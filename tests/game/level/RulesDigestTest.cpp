// Presentation never changes the rules: every shipped level, played by the
// solver's shortest way one swipe at a time, frame by frame, gives the same
// digest of everything the rules decide (the creature's and each box's exact
// transform and flags, the level's state and counts, the sounds the rules
// play and the analytics events) as the digests kept in
// tests/fixtures/rules-digests.txt. Camera placement, shadows, marks, cards,
// fades and feedback are left out on purpose; so are the sounds named in
// PRESENTATION_SOUNDS.
//
// A change that is meant to change the rules (a level redrawn, say) writes
// the file anew with PLENARA_WRITE_RULES_DIGESTS=1 and says so in its commit.

#include "game/boxes/PhysicsObject.h"
#include "game/level/Game.h"
#include "game/level/LevelSolver.h"
#include "game/walk/Character.h"
#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/audio/Audio.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace Plenara;
using TestSupport::LevelScene;

namespace {

// Sounds that only present what happened (feedback for a refused swipe, say):
// they may come and go without the rules changing.
const std::set<std::string> PRESENTATION_SOUNDS = {"Sfx Refused"};

const std::string DIGEST_FILE = std::string(PLENARA_TEST_DIR) + "/fixtures/rules-digests.txt";

// FNV-1a over the exact bytes fed to it.
class Digest {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    void Float(float v) { Bytes(&v, sizeof v); }
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    void Text(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Transform(const Platform::Transform& t) {
        const Platform::Vector3 p = t.position();
        const Platform::Quaternion r = t.rotation();
        for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w}) Float(v);
    }
    std::string Hex() const {
        std::ostringstream out;
        out << std::hex << hash_;
        return out.str();
    }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

void AddFrame(Digest& digest, Platform::Engine& engine, const Game& game) {
    digest.Int(static_cast<int>(game.state()));
    digest.Int(game.stepsCount());
    digest.Int(game.undosCount());
    if (const Character* character = game.character()) {
        digest.Transform(character->transform());
        digest.Int(character->isMoving * 4 + character->isFalling * 2 + character->isInversed);
    }
    for (const PhysicsObject* box : engine.FindObjectsOfType<PhysicsObject>(true)) {
        digest.Text(box->gameObject().name);
        digest.Transform(box->transform());
    }
}

void AddEvents(Digest& digest, Platform::Engine& engine) {
    for (const Platform::PlayRecord& play : engine.audio().playLog()) {
        if (PRESENTATION_SOUNDS.count(play.name)) continue;
        digest.Int(play.frame);
        digest.Text(play.name);
        digest.Text(play.clip);
        digest.Float(play.volume);
        digest.Float(play.pitch);
    }
    for (const Platform::AnalyticsEvent& event : engine.analytics().recorded()) digest.Text(ToJson(event).dump());
}

// The digest of one level played by its shortest way, with the frames it took.
std::string PlayAndDigest(int level, std::string& failure) {
    std::vector<Swipe> swipes;
    {
        LevelScene solving = LevelScene::Shipped(level);
        solving.Frames(1);
        Game* game = Game::Instance(solving.engine);
        if (!game || game->SettleEntry() < 0) return failure = "does not open", "";
        const SolveResult result = LevelSolver(*game).Solve();
        if (!result.solved) return failure = "not solved", "";
        swipes = result.swipes;
    }
    LevelScene scene = LevelScene::Shipped(level);
    Digest digest;
    scene.Frames(1);
    Game* game = Game::Instance(scene.engine);
    if (!game) return failure = "no game", "";
    int frames = 1;
    auto frame = [&] {
        scene.Frames(1);
        ++frames;
        AddFrame(digest, scene.engine, *game);
    };
    while (game->inputDisabled() && frames < 600) frame();
    for (Swipe swipe : swipes) {
        game->InputMove(swipe);
        AddFrame(digest, scene.engine, *game);
        int waited = 0;
        do frame();
        while (!game->IsIdle() && ++waited < 600);
    }
    for (int i = 0; i < 120; ++i) frame();  // the celebration and the swing out
    if (game->state() != GameState::LevelCompleted) failure = "not completed by its way";
    AddEvents(digest, scene.engine);
    return digest.Hex() + " " + std::to_string(frames);
}

std::map<int, std::string> ReadDigests() {
    std::map<int, std::string> digests;
    std::ifstream in(DIGEST_FILE);
    int level = 0;
    std::string hash, frames;
    while (in >> level >> hash >> frames) digests[level] = hash + " " + frames;
    return digests;
}

TEST(RulesDigest, EveryShippedLevelPlaysItsShortestWayExactlyAsBefore) {
    Platform::Engine probe;
    ASSERT_EQ(probe.scenes().LoadBuildSettings(probe.contentDir() / Plenara::BUILD_FILE).Text(), "");
    const int levels = probe.scenes().sceneCountInBuildSettings() - 1;
    ASSERT_GT(levels, 0);

    const bool write = std::getenv("PLENARA_WRITE_RULES_DIGESTS") != nullptr;
    const std::map<int, std::string> expected = ReadDigests();
    std::ostringstream written;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::string failure;
        const std::string digest = PlayAndDigest(level, failure);
        EXPECT_EQ(failure, "");
        written << level << " " << digest << "\n";
        if (write) continue;
        const auto kept = expected.find(level);
        ASSERT_NE(kept, expected.end()) << "no digest kept for this level in " << DIGEST_FILE;
        EXPECT_EQ(digest, kept->second) << "the rules played this level differently (digest, frames)";
    }
    if (write) std::ofstream(DIGEST_FILE) << written.str();
}

}  // namespace
