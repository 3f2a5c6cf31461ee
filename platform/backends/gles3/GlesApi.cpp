/*
 * Fills the function table by expanding the shared list into one lookup per entry.
 */
#include "platform/backends/gles3/GlesApi.h"

namespace Platform::Gles {

std::string Api::Load(const ProcLoader& loader) {
    std::string missing;
// A failed lookup does not stop the rest, so one call reports all missing names.
#define PLENARA_GLES3_FETCH(type, name)                \
    name = reinterpret_cast<type>(loader("gl" #name)); \
    if (!name) missing += std::string(missing.empty() ? "" : ", ") + "gl" #name;
    PLENARA_GLES3_FUNCTIONS(PLENARA_GLES3_FETCH)
#undef PLENARA_GLES3_FETCH
    loaded = missing.empty();
    return missing;
}

}  // namespace Platform::Gles
