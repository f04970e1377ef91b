#pragma once
// Our own mapping of a 32-bit engine's numbers onto integers, reals and a normal draw. The standard
// library's distributions are free to map the same numbers differently (and do, from one library to
// the next), so a seed would play another game in a build with another library; these give the same
// values everywhere for the same engine state.
#include <cstdint>
#include <random>

namespace eng {

// Uniform in [0, span); span 0 stands for the whole 2^32. Rejection sampling: a number in the short
// top slice that would favour the low values is thrown away and the next one drawn.
std::uint32_t randomBelow(std::mt19937& engine, std::uint32_t span);

// Uniform integers in [lo, hi], both ends included; hi <= lo gives lo without drawing.
int randomIntIn(std::mt19937& engine, int lo, int hi);
std::uint32_t randomU32In(std::mt19937& engine, std::uint32_t lo, std::uint32_t hi);

// Uniform in [0, 1): the top 24 bits of one number, so every value is exact in a float.
float randomUnit(std::mt19937& engine);

// lo + (hi - lo) * randomUnit(): one number, always in the same order of operations.
float randomFloatIn(std::mt19937& engine, float lo, float hi);

// A standard normal draw (mean 0, deviation 1) by the polar method: pairs of uniforms in (-1, 1) until
// one falls inside the unit circle; only the first of the two values it gives is kept, so a draw
// depends on nothing but the engine. Worked in double and rounded once to float, so that a last-bit
// difference between two libraries' logarithms stays inside the float.
float randomNormal(std::mt19937& engine);

}  // namespace eng
