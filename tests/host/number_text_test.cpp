// The browser build writes numbers through printf and strtod; its text must be the text
// std::to_chars writes on the desktop, or a dump would differ between the builds. The table holds
// to_chars' own answers; where to_chars is at hand, random values are checked against it too.
#include "host/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

// Checks that numbers turn into the shortest text that reads back as the same value, in the form
// to_chars gives, and that text is read back strictly. Fixed tables cover the edges on every
// build; where the library has to_chars, random values are compared with it as well. The table row
// is a template because the digits depend on the type: a third is 0.3333333333333333 as a double
// and 0.33333334 as a float.
template <typename Real>
struct Written {
    Real value;
    const char* text;
};

#if defined(__cpp_lib_to_chars)
template <typename Real>
std::string standardText(Real value) {
    // to_chars writes no terminating zero, so the string is built from the range up to end. A
    // failure gives "error", which no number's text can equal.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

// Bits must be as wide as Real, since the copy below takes sizeof value bytes from it. Random bits
// spread over all exponents, so very large and very small numbers come up as often as ordinary
// ones.
template <typename Real, typename Bits>
void expectSameOverRandomBits(uint64_t seed) {
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 200000; ++i) {
        Bits bits = Bits(rng());
        Real value;
        std::memcpy(&value, &bits, sizeof value);
        // An exponent of all ones is an infinity or a NaN, about 1 in 256 of the float patterns.
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(host::detail::shortestText(value), standardText(value)) << value;
    }
}
#endif

}  // namespace

TEST(NumberText, ShortestTextIsToCharsTextOnTheEdges) {
    // The shorter of plain and exponent form wins, and plain wins a tie: 0.00015 and 1.5e-04 both
    // take 7 characters, so the first is written, while 1e-05 beats 0.00001. A large number in
    // plain form shows its exact digits, not zeros after the shortest ones, as in
    // -5088143117563430912.
    const Written<double> doubles[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0, "0.6666666666666666"},
        {100.0, "100"},
        {1e15, "1e+15"},
        {1e16, "1e+16"},
        {1e17, "1e+17"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {1e23, "1e+23"},
        {123456789012345680.0, "123456789012345680"},
        {1e-5, "1e-05"},
        {1.5e-4, "0.00015"},
        {0.001, "0.001"},
        {5e-324, "5e-324"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992"},
        {16.0 / 60.0, "0.26666666666666666"},
        {720.0, "720"},
        {1280.5, "1280.5"},
        {-0.0625, "-0.0625"},
        {-5.0881431175634309e+18, "-5088143117563430912"},
        {247985487872.0, "247985487872"},
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(host::detail::shortestText(c.value), c.text);
        EXPECT_EQ(host::shortestText(c.value), c.text);
    }
    const Written<float> floats[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1e10f, "1e+10"},
        {3.4e38f, "3.4e+38"},
        {1e-45f, "1e-45"},
        {FLT_MIN, "1.1754944e-38"},
        {16777217.0f, "16777216"},
        {0.016666668f, "0.016666668"},
        {-2.5f, "-2.5"},
        {1e7f, "1e+07"},
        {1e8f, "1e+08"},
        {123456.79f, "123456.79"},
        {247985487872.0f, "247985487872"},
    };
    // The value has to stay a float all the way: 0.1f widened to double would come out as
    // 0.10000000149011612.
    for (const auto& c : floats) {
        EXPECT_EQ(host::detail::shortestText(c.value), c.text);
        EXPECT_EQ(host::shortestText(c.value), c.text);
    }
}

#if defined(__cpp_lib_to_chars)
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
        // Narrowing rounds to the nearest float, so each draw tests both types.
        float f = float(d);
        ASSERT_EQ(host::detail::shortestText(f), standardText(f)) << f;
    }
}
#endif

TEST(NumberText, ReadDoubleTakesWholeDecimalsOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // strtod alone would skip the space in " 1" and stop quietly at the x in "1x"; here both are
    // refused, as is 1e999, which is too large for a double.
    const Case cases[] = {{"0", true, 0.0},   {"-1.5", true, -1.5},  {"0.25", true, 0.25},
                          {".5", true, 0.5},  {"1e3", true, 1000.0}, {"", false, 0},
                          {" 1", false, 0},   {"1 ", false, 0},      {"1x", false, 0},
                          {"1e999", false, 0}};
    for (const Case& c : cases) {
        // No row expects -7, so a call that reports success without storing a value is caught.
        double out = -7.0;
        EXPECT_EQ(host::readDouble(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
}
