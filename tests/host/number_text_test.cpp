// The browser build writes numbers through printf and strtod; its text must be the text
// std::to_chars writes here, or a dump would differ between the builds.
#include "host/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

template <typename Real>
std::string standardText(Real value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

template <typename Real, typename Bits>
void expectSameOverRandomBits(uint64_t seed) {
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 200000; ++i) {
        Bits bits = Bits(rng());
        Real value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(host::detail::shortestText(value), standardText(value)) << value;
    }
}

}  // namespace

TEST(NumberText, ShortestTextMatchesToCharsOnTheEdges) {
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              0.1,
                              0.3,
                              1.0 / 3.0,
                              2.0 / 3.0,
                              100.0,
                              1e15,
                              1e16,
                              1e17,
                              1e21,
                              1e22,
                              1e23,
                              123456789012345680.0,
                              1e-5,
                              1.5e-4,
                              0.001,
                              5e-324,
                              DBL_MIN,
                              DBL_MAX,
                              9007199254740993.0,
                              16.0 / 60.0,
                              720.0,
                              1280.5,
                              -0.0625};
    for (double d : doubles) EXPECT_EQ(host::detail::shortestText(d), standardText(d)) << d;
    const float floats[] = {0.0f,         -0.0f,   1.0f,   0.1f,    1.0f / 3.0f,
                            1e10f,        3.4e38f, 1e-45f, FLT_MIN, 16777217.0f,
                            0.016666668f, -2.5f,   1e7f,   1e8f,    123456.79f};
    for (float f : floats) EXPECT_EQ(host::detail::shortestText(f), standardText(f)) << f;
}

TEST(NumberText, ShortestTextMatchesToCharsOverRandomBits) {
    expectSameOverRandomBits<double, uint64_t>(1);
    expectSameOverRandomBits<float, uint32_t>(2);
}

TEST(NumberText, ShortestTextMatchesToCharsOverGameSizedValues) {
    // Positions, speeds and times: a few digits each side of the point, where dumps live.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> spread(-5000.0, 5000.0);
    for (int i = 0; i < 200000; ++i) {
        double d = spread(rng);
        ASSERT_EQ(host::detail::shortestText(d), standardText(d)) << d;
        float f = float(d);
        ASSERT_EQ(host::detail::shortestText(f), standardText(f)) << f;
    }
}

TEST(NumberText, ReadDoubleTakesWholeDecimalsOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {{"0", true, 0.0},   {"-1.5", true, -1.5},  {"0.25", true, 0.25},
                          {".5", true, 0.5},  {"1e3", true, 1000.0}, {"", false, 0},
                          {" 1", false, 0},   {"1 ", false, 0},      {"1x", false, 0},
                          {"1e999", false, 0}};
    for (const Case& c : cases) {
        double out = -7.0;
        EXPECT_EQ(host::readDouble(c.text, out), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(out, c.value) << c.text;
    }
}
