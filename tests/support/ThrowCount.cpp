// Counts every throw by standing in for the C++ runtime's throw entry point
// and handing on to the real one (or to a sanitizer's, which hands on in turn).

#include "support/ThrowCount.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>

namespace {

std::atomic<long> throws{0};

}  // namespace

namespace TestSupport {

long ThrowsSoFar() { return throws.load(); }

}  // namespace TestSupport

extern "C" [[noreturn]] void __cxa_throw(void* thrown, std::type_info* type, void (*destroy)(void*)) {
    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    static const auto next = reinterpret_cast<Throw>(::dlsym(RTLD_NEXT, "__cxa_throw"));
    ++throws;
    if (!next) std::abort();
    next(thrown, type, destroy);
    std::abort();  // the runtime's throw never returns
}
