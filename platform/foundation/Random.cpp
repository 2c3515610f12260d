#include "foundation/Random.h"

#include <cstdint>

namespace {

// The state is kept as the platform keeps it: a non-negative value below 2^32 after
// seeding, below 2^31 - 1 after the first draw.
std::uint64_t gState = 1;

} // namespace

namespace Random {

void srand(unsigned int seed)
{
    gState = seed;
}

int rand()
{
    // A state of 0 would stay 0 forever; the generator restarts from a fixed value instead.
    if (gState == 0)
        gState = 123459876;
    // Schrage's method: 16807 * x mod (2^31 - 1) without overflow.
    const std::int64_t hi = static_cast<std::int64_t>(gState / 127773);
    const std::int64_t lo = static_cast<std::int64_t>(gState % 127773);
    std::int64_t x = 16807 * lo - 2836 * hi;
    if (x < 0)
        x += 0x7fffffff;
    gState = static_cast<std::uint64_t>(x);
    return static_cast<int>(gState % (static_cast<std::uint64_t>(randMax) + 1));
}

} // namespace Random
