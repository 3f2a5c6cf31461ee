#pragma once
// One seedable random source whose sequences are identical on every compiler
// and standard library, so a seed reproduces a run exactly.
//
// The generator is PCG32 (PCG-XSH-RR: 64-bit linear congruential state,
// 32-bit output by xorshift-high then random rotation), seeded the way its
// reference implementation seeds: Seed(s, stream) gives the same sequence as
// the reference pcg32_srandom_r(s, stream). The standard library's
// distributions are never used: they differ between implementations.

#include <cstdint>

namespace Platform {

class Random {
public:
    // Any stream value works (it is made odd); these are the reference defaults.
    static constexpr std::uint64_t DEFAULT_STREAM = 0xda3e39cb94b95bdbULL;
    static constexpr std::uint64_t DEFAULT_SEED = 0x853c49e6748fea9bULL;

    Random() { Seed(DEFAULT_SEED); }
    explicit Random(std::uint64_t seed, std::uint64_t stream = DEFAULT_STREAM) { Seed(seed, stream); }

    void Seed(std::uint64_t seed, std::uint64_t stream = DEFAULT_STREAM);

    // The raw 32-bit output; every other draw is built from these.
    std::uint32_t NextUInt();

    // Uniform in the closed range [0, 1]: both 0 and 1 can come out.
    float Value();

    // Uniform in the closed range [minInclusive, maxInclusive]. Reversed bounds
    // are swapped, so the result always lies between the two numbers given;
    // equal bounds (or a NaN bound) return minInclusive. The result is clamped,
    // so rounding can never carry it outside the bounds.
    float Range(float minInclusive, float maxInclusive);

    // Uniform in the half-open range [minInclusive, maxExclusive), without
    // modulo bias. Returns minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);

    // Uniform in [0, bound), unbiased; 0 when bound is 0.
    std::uint32_t Below(std::uint32_t bound);

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

}  // namespace Platform
