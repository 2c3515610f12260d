#include "foundation/Random.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::uint64_t modulus = 0x7fffffff;
constexpr std::uint64_t multiplier = 16807;

// The state is kept as the platform keeps it: a non-negative value below 2^32 after
// seeding, below 2^31 - 1 after the first draw.
std::uint64_t gState = 1;

// Numbers a test wants answered before the sequence goes on.
std::vector<int> gScript;
std::size_t gScriptPosition = 0;

bool scripted()
{
    return gScriptPosition < gScript.size();
}

int nextOfSequence()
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
    return static_cast<int>(gState % (static_cast<std::uint64_t>(Random::randMax) + 1));
}

// a * b mod (2^31 - 1) for a, b below 2^31 - 1: 2^31 is 1 modulo the modulus, so the high
// part of the product folds onto the low part.
std::uint64_t mulMod(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t p = a * b;
    p = (p & modulus) + (p >> 31);
    p = (p & modulus) + (p >> 31);
    return p >= modulus ? p - modulus : p;
}

// a^n mod (2^31 - 1).
std::uint64_t powMod(std::uint64_t a, std::uint64_t n)
{
    std::uint64_t result = 1;
    while (n > 0) {
        if (n & 1)
            result = mulMod(result, a);
        a = mulMod(a, a);
        n >>= 1;
    }
    return result;
}

} // namespace

namespace Random {

void srand(unsigned int seed)
{
    gState = seed;
    gScript.clear();
    gScriptPosition = 0;
}

int rand()
{
    if (scripted()) [[unlikely]]
        return gScript[gScriptPosition++];
    return nextOfSequence();
}

void rand(std::span<int> numbers)
{
    std::size_t i = 0;
    // Scripted numbers, and the first draw, which also settles a state of 0 or of the
    // modulus or above that seeding can leave, go the ordinary way.
    while (i < numbers.size() && (scripted() || gState == 0 || gState >= modulus))
        numbers[i++] = rand();
    // From here the state lies in 1 ... modulus - 1 and stays there. Eight interleaved
    // sequences, each stepping eight places at a time, keep the multiplier's latency off
    // the critical path.
    constexpr std::size_t lanes = 8;
    if (numbers.size() - i >= 2 * lanes) {
        std::uint64_t lane[lanes];
        std::uint64_t x = gState;
        for (std::size_t k = 0; k < lanes; ++k) {
            x = mulMod(x, multiplier);
            lane[k] = x;
        }
        std::uint64_t stride = 1;
        for (std::size_t k = 0; k < lanes; ++k)
            stride = mulMod(stride, multiplier);
        while (numbers.size() - i >= lanes) {
            for (std::size_t k = 0; k < lanes; ++k) {
                numbers[i + k] = static_cast<int>(lane[k]);
                lane[k] = mulMod(lane[k], stride);
            }
            i += lanes;
        }
        // The last number handed out is the state.
        gState = static_cast<std::uint64_t>(numbers[i - 1]);
    }
    while (i < numbers.size())
        numbers[i++] = nextOfSequence();
}

Stream Stream::take(std::size_t count)
{
    Stream stream;
    stream.size_ = count;
    // Scripted numbers, and a first draw from a state of 0 or of the modulus or above,
    // are taken the ordinary way.
    while (stream.leading_.size() < count && (scripted() || gState == 0 || gState >= modulus))
        stream.leading_.push_back(rand());
    stream.state_ = gState;
    if (stream.leading_.size() < count)
        gState = mulMod(gState, powMod(multiplier, count - stream.leading_.size()));
    return stream;
}

void Stream::read(std::size_t first, std::span<int> numbers) const
{
    std::size_t i = 0;
    for (; i < numbers.size() && first + i < leading_.size(); ++i)
        numbers[i] = leading_[first + i];
    if (i == numbers.size())
        return;
    std::uint64_t x = mulMod(state_, powMod(multiplier, first + i - leading_.size()));
    for (; i < numbers.size(); ++i) {
        x = mulMod(x, multiplier);
        numbers[i] = static_cast<int>(x);
    }
}

void setScriptForTesting(std::vector<int> numbers)
{
    gScript = std::move(numbers);
    gScriptPosition = 0;
}

} // namespace Random
