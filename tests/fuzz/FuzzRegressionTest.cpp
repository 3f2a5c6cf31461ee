// Every input a fuzzer once broke something with (and the known crashers of
// the loaders) goes through its target again: no crash, no sanitizer report
// (in the sanitizer build), no broken property, and no exception thrown,
// not even one caught inside (the browser build has none).

#include "fuzz/FuzzTargets.h"
#include "support/ThrowCount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Target = std::string (*)(const std::uint8_t*, std::size_t);

TEST(FuzzRegressions, EveryRegressionFileRunsCleanThroughItsTarget) {
    const std::pair<const char*, Target> targets[] = {{"level", FuzzTargets::Level},
                                                      {"scene", FuzzTargets::Scene},
                                                      {"inputscript", FuzzTargets::InputScript},
                                                      {"preferences", FuzzTargets::Preferences}};
    std::size_t files = 0;
    for (const auto& [name, target] : targets) {
        const std::filesystem::path dir = std::filesystem::path(PLENARA_TEST_DIR) / "fuzz" / "regressions" / name;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const long throwsBefore = TestSupport::ThrowsSoFar();
            EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "") << entry.path();
            EXPECT_EQ(TestSupport::ThrowsSoFar(), throwsBefore) << entry.path();
            ++files;
        }
    }
    EXPECT_GT(files, 0u) << "no regression files found";
}

}  // namespace
