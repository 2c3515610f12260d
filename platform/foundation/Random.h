#pragma once

#include <cstddef>
#include <cstdint>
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

// The next numbers of the sequence, taken at once so that several threads can read them
// in any order: take(n) hands out the next n numbers (rand() then goes on after them), and
// read() gives any of them, exactly as n calls of rand() would have given them in turn.
class Stream {
public:
    static Stream take(std::size_t count);

    std::size_t size() const { return size_; }
    // Numbers first ... first + numbers.size() − 1 of the stream, which must lie in it.
    void read(std::size_t first, std::span<int> numbers) const;

private:
    std::vector<int> leading_; // numbers answered the ordinary way (a script, a first draw)
    std::uint64_t state_ = 1;  // the state before the rest, which follows the sequence
    std::size_t size_ = 0;
};

// For tests: rand() answers these numbers, in order, before it goes on with the sequence
// where it stood; srand() or an empty list ends the script early.
void setScriptForTesting(std::vector<int> numbers);

} // namespace Random
