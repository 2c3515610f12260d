#pragma once

// oneTBB's headers use the name `emit`, which Qt defines as a keyword macro; hide the
// macro while they are read.
#pragma push_macro("emit")
#undef emit
#include <tbb/blocked_range.h>
#include <tbb/blocked_range2d.h>
#include <tbb/parallel_for.h>
#pragma pop_macro("emit")
