#pragma once
// What the map remembers from one visit to the next while the game runs: the
// intro has played, the services are set up, what has been reported
// already (the ending that is due is the progress's, game/Progress.h). It
// belongs to the engine the game runs in, not to the process, so a second
// engine (a test, a tool playing many sessions) starts as a fresh game does,
// and nothing needs resetting by hand.

#include "platform/core/Engine.h"

#include <set>
#include <string>

namespace Plenara {

struct MapSession {
    // Set when the intro starts: it plays at most once in a session.
    bool introPlayed = false;
    // Set after the once-a-session service set-up.
    bool initialized = false;
    // A build whose level count differs from the map's nodes is reported once.
    bool nodeCountReported = false;
    // Problems with the links file, each reported once.
    std::set<std::string> reportedLinkProblems;

    static MapSession& Of(Platform::Engine& engine) { return engine.Owned<MapSession>(); }
};

}  // namespace Plenara
