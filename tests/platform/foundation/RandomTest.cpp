#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> draws(unsigned int seed, int count)
{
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
    EXPECT_EQ(values[1], draws(0, 1)[0]);
}

} // namespace
