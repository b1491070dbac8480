// How long one DirectionText call takes on what users type, next to a plain
// double-precision computation of the same vector as a yardstick.
#include "direction.h"

#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

using Coordinates = std::array<std::string_view, 6>; // A's X, Y, Z, then B's

// Short typed numbers, as a user enters them; one row of equal points.
constexpr std::array<Coordinates, 12> kTypical = {{
    {"0", "0", "0", "3", "4", "0"},
    {"1", "2", "3", "4", "6", "3"},
    {"0", "0", "0", "1", "1", "1"},
    {"0", "0", "0", "2", "-1", "2"},
    {"100", "200", "300", "-100", "50", "300"},
    {"12.5", "-3", "7", "100", "42.25", "-8"},
    {"-0.75", "1.5", "0", "2.25", "-3.125", "10"},
    {"0", "0", "0", "1", "7.9373", "0"},
    {"5", "5", "5", "5", "5", "5"},
    {"-999999", "-999999", "-999999", "9999999", "9999999", "9999999"},
    {"3.14159", "2.71828", "1.41421", "-1.73205", "0.57721", "4.6692"},
    {"0", "0", "0", "0.0122", "0", "0"},
}};

void BM_DirectionText(benchmark::State& state) {
    std::size_t row = 0;
    for (auto _ : state) {
        const Coordinates& c = kTypical[row];
        std::string text = zarvel::DirectionText(c[0], c[1], c[2], c[3], c[4], c[5]);
        benchmark::DoNotOptimize(text);
        row = row + 1 == kTypical.size() ? 0 : row + 1;
    }
}
BENCHMARK(BM_DirectionText);

double ReadDouble(std::string_view text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The same unit vector in plain doubles: no fixed point, no rounding rules.
std::string PlainDirection(const Coordinates& c) {
    double d[3];
    for (std::size_t axis = 0; axis < 3; ++axis) {
        d[axis] = ReadDouble(c[axis + 3]) - ReadDouble(c[axis]);
    }
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    std::string text = "(";
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double component = length == 0.0 ? 0.0 : std::round(d[axis] / length * 100.0) / 100.0;
        std::array<char, 32> digits{};
        const auto written =
            std::to_chars(digits.data(), digits.data() + digits.size(), component + 0.0);
        text.append(digits.data(), written.ptr);
        text += axis < 2 ? '/' : ')';
    }
    return text;
}

void BM_PlainDoubleReference(benchmark::State& state) {
    std::size_t row = 0;
    for (auto _ : state) {
        std::string text = PlainDirection(kTypical[row]);
        benchmark::DoNotOptimize(text);
        row = row + 1 == kTypical.size() ? 0 : row + 1;
    }
}
BENCHMARK(BM_PlainDoubleReference);

} // namespace
