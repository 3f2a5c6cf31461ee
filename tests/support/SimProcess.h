#pragma once
// Runs the headless runner as a separate program, as tools and CI do, with
// arguments the test writes itself; standard error joins standard output.

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace TestSupport {

struct SimResult {
    int status = -1;
    std::string out;
};

// `launcher` goes in front of the runner (e.g. a command that drops privileges).
inline SimResult Sim(const std::string& args, const std::string& launcher = "") {
    const std::string command = (launcher.empty() ? "" : launcher + " ") + PLENARA_SIM_PATH + " " + args + " 2>&1";
    SimResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace TestSupport
