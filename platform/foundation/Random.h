#pragma once

#include <cstddef>
#include <span>
#include <vector>

// The program's own srand/rand: the minimal-standard generator x <- 16807 * x mod (2^31 - 1),
// process-wide, so that a picture drawn from a seed is the same on every machine. Seed 0 acts as
// 123459876; srand(1) then rand() gives 16807, 282475249, 1622650073, ... Only the code that
// seeds and draws for reproducible pictures uses it; nothing else in the process touches it.
// Main thread only.
namespace Random {

// The largest value rand() can answer.
inline constexpr int randMax = 0x7fffffff;

// Seeds the generator.
void srand(unsigned int seed);

// The next number of the sequence, in 0 ... randMax.
int rand();

// The next numbers.size() numbers of the sequence, in order: exactly what as many calls of
// rand() would give, several times faster, for the long runs of draws of one picture.
void rand(std::span<int> numbers);

// For tests: rand() answers these numbers, in order, before it goes on with the sequence
// where it stood; srand() or an empty list ends the script early.
void setScriptForTesting(std::vector<int> numbers);

} // namespace Random
