/*
 * Pins a seeded pseudo-random generator to exact numbers, so that a change in its arithmetic, its
 * block path or its streams shows up as a wrong value. The generator sits behind static functions
 * and its state carries over from test to test, so each test seeds before it draws. The one-by-one
 * sequence from draws is the reference that the block and stream tests compare against.
 */
#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

std::vector<int> draws(unsigned int seed, int count)
{
    // Seeding on every call makes the result depend on the arguments alone, and also drops a
    // script left by an earlier test. The generator is left just past the last value returned.
    Random::srand(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random::rand());
    return values;
}

TEST(Random, SeedOneGivesTheMinimalStandardSequence)
{
    EXPECT_EQ(draws(1, 3), (std::vector<int>{16807, 282475249, 1622650073}));
    // The 10000th value of the sequence from 1 is the generator's published check value.
    EXPECT_EQ(draws(1, 10000).back(), 1043618065);
}

TEST(Random, SeedZeroActsAsTheFixedStart)
{
    EXPECT_EQ(draws(0, 5), draws(123459876, 5));
    EXPECT_NE(draws(0, 1), draws(1, 1));
}

TEST(Random, ReseedingRepeatsTheSequenceAndValuesStayInRange)
{
    const std::vector<int> first = draws(4294967295u, 1000);
    EXPECT_EQ(first, draws(4294967295u, 1000));
    for (int value : first) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, Random::randMax);
    }
}

TEST(Random, AStateOfZeroRestartsInsteadOfSticking)
{
    // 2^31 - 1 is a multiple of the modulus: the first draw is 0, the next restarts.
    const std::vector<int> values = draws(2147483647u, 2);
    EXPECT_EQ(values[0], 0);
    // Multiplying a state of 0 would give 0 for ever, so it is replaced by the same start that
    // seed 0 gets.
    EXPECT_EQ(values[1], draws(0, 1)[0]);
}

TEST(Random, ManyAtOnceEqualOneByOne)
{
    // Seeds that start in range, at 0, at the modulus and above it, and counts around the
    // interleaving width.
    for (unsigned int seed : {1u, 0u, 2147483647u, 4294967295u, 987654321u}) {
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{16},
                                  std::size_t{17}, std::size_t{1000}}) {
            // Three values more than the block holds, to check the state it leaves behind: for a
            // count of 17, 17 come from the block and 3 from single draws.
            const std::vector<int> expected = draws(seed, static_cast<int>(count) + 3);
            Random::srand(seed);
            std::vector<int> values(count);
            Random::rand(std::span<int>(values));
            // The sequence goes on where the block ended.
            for (int i = 0; i < 3; ++i)
                values.push_back(Random::rand());
            EXPECT_EQ(values, expected) << "seed " << seed << ", " << count << " at once";
        }
    }
}

TEST(Random, AScriptIsAnsweredFirstThenTheSequenceGoesOn)
{
    Random::srand(1);
    Random::setScriptForTesting({5, 0, Random::randMax});
    std::vector<int> block(4);
    EXPECT_EQ(Random::rand(), 5);
    Random::rand(std::span<int>(block));
    // The script's last two answers come first, then the first two numbers from seed 1: scripted
    // answers do not advance the seeded state.
    EXPECT_EQ(block, (std::vector<int>{0, Random::randMax, 16807, 282475249}));

    Random::setScriptForTesting({9});
    Random::srand(1);
    EXPECT_EQ(Random::rand(), 16807) << "seeding ends the script";
}

TEST(Random, AStreamHoldsTheNextNumbersInAnyOrder)
{
    for (unsigned int seed : {1u, 0u, 2147483647u}) {
        const std::vector<int> expected = draws(seed, 1003);
        Random::srand(seed);
        const Random::Stream stream = Random::Stream::take(1000);
        EXPECT_EQ(Random::rand(), expected[1000]) << "the sequence goes on after the stream";
        std::vector<int> read(1000);
        // Read back to front, in pieces.
        for (std::size_t first = 1000; first > 0; first -= 250)
            stream.read(first - 250, std::span<int>(read).subspan(first - 250, 250));
        EXPECT_EQ(read, std::vector<int>(expected.begin(), expected.begin() + 1000)) << "seed " << seed;
    }
    Random::srand(1);
    Random::setScriptForTesting({4, 5});
    const Random::Stream stream = Random::Stream::take(3);
    std::vector<int> read(3);
    stream.read(0, read);
    // Two scripted answers and one seeded number, so the generator has moved on by one draw only.
    EXPECT_EQ(read, (std::vector<int>{4, 5, 16807}));
    EXPECT_EQ(Random::rand(), 282475249);
    EXPECT_EQ(Random::Stream::take(0).size(), 0u);
    EXPECT_EQ(Random::rand(), 1622650073) << "an empty stream takes nothing";
}

} // namespace
