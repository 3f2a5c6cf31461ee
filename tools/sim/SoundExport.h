#pragma once
// plenara-sim --export-sounds DIR: every clip the game knows, rendered as the
// mixer would hold it, to DIR/<clip>.wav (16-bit), with one JSON line per
// clip on standard output: name, kind, seconds, peak and loudness in dBFS,
// spectral centroid in Hz and the time it took to render.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace Platform {
class AudioClipLibrary;
}

namespace Sim {

// "" or the first file that could not be written.
std::string ExportSounds(const Platform::AudioClipLibrary& clips, const std::filesystem::path& dir,
                         std::ostream& report);

}  // namespace Sim
