/*
 * Checks the CPI number rules table by table: normalizeCpi puts any 32-bit value on a grid of 50
 * inside 50 to 26000, readLeadingInteger and commitTextToCpi read typed text, the slider functions
 * map positions and CPI values both ways, and parseCpiPair turns typed text into an X and Y pair
 * or an error. The text suite also ties readCpiText to the other two readers, so the three cannot
 * drift apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "model/Cpi.h"
#include "model/Text.h"

using namespace lark;

namespace {

struct NormalizeCase {
    std::uint32_t input;
    std::uint32_t expected;
};

class NormalizeCpi : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeCpi, MapsOntoTheGrid)
{
    EXPECT_EQ(normalizeCpi(GetParam().input), GetParam().expected);
}

// Halves round up: 1224 is 24 past 1200 and drops to 1200, while 1225 is 25 past and goes to 1250.
// 0 and 1 round to 0 and are lifted to 50, and 4294967295 must come out as 26000, not wrap.
INSTANTIATE_TEST_SUITE_P(Table, NormalizeCpi,
                         ::testing::Values(NormalizeCase{0, 50}, NormalizeCase{1, 50}, NormalizeCase{49, 50},
                                           NormalizeCase{74, 50}, NormalizeCase{75, 100},
                                           NormalizeCase{1224, 1200}, NormalizeCase{1225, 1250},
                                           NormalizeCase{1234, 1250}, NormalizeCase{25974, 25950},
                                           NormalizeCase{25975, 26000}, NormalizeCase{26000, 26000},
                                           NormalizeCase{26001, 26000}, NormalizeCase{4294967295u, 26000}));

// One typed text: leading is what readLeadingInteger returns, nothing when no digit starts the
// text after blanks; committed is what commitTextToCpi returns, which falls back to 50 where there
// is no number.
struct TextCase {
    const char* text;
    std::optional<std::uint32_t> leading;  // readLeadingInteger
    std::uint32_t committed;               // commitTextToCpi
};

class TextRules : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRules, LeadingIntegerAndCommit)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(readLeadingInteger(c.text), c.leading) << '"' << c.text << '"';
    EXPECT_EQ(commitTextToCpi(c.text), c.committed) << '"' << c.text << '"';
    // The read takes the leading integer normalised, and no number where there is none.
    const std::optional<std::uint32_t> read = readCpiText(c.text);
    // readCpiText has no column of its own: it must equal the normalised leading integer, so "8
    // 00" reads 8 and then 50.
    if (c.leading)
        EXPECT_EQ(read, normalizeCpi(*c.leading)) << '"' << c.text << '"';
    else
        EXPECT_FALSE(read.has_value()) << '"' << c.text << '"';
}

// The reader saturates rather than wraps: "4294967296" and the 29-digit run both read as
// 4294967295. Blanks before the digits are skipped, but a sign or letter before them means no
// number at all.
INSTANTIATE_TEST_SUITE_P(
    Table, TextRules,
    ::testing::Values(TextCase{"", std::nullopt, 50},     // empty: no number; a commit gives 50
                      TextCase{"   ", std::nullopt, 50},  // blanks only
                      TextCase{"0", 0u, 50}, TextCase{"1234", 1234u, 1250}, TextCase{"1225", 1225u, 1250},
                      TextCase{"1224", 1224u, 1200}, TextCase{"99999", 99999u, 26000},
                      TextCase{"0001000", 1000u, 1000},  // leading zeros are digits
                      TextCase{"  800", 800u, 800}, TextCase{"\t 800", 800u, 800},
                      TextCase{"800abc", 800u, 800},       // the rest after the run is ignored
                      TextCase{"8 00", 8u, 50},            // the run ends at the blank
                      TextCase{"abc", std::nullopt, 50},   // no digits: 0, normalised
                      TextCase{"-400", std::nullopt, 50},  // a sign is not a digit
                      TextCase{"+400", std::nullopt, 50}, TextCase{" -5", std::nullopt, 50},
                      TextCase{"x400", std::nullopt, 50}, TextCase{"2147483647", 2147483647u, 26000},
                      TextCase{"2147483648", 2147483648u, 26000}, TextCase{"4294967295", 4294967295u, 26000},
                      TextCase{"4294967296", 4294967295u, 26000},  // beyond 32 bits saturates
                      TextCase{"99999999999999999999999999999", 4294967295u, 26000},
                      TextCase{"\xEF\xBC\x91\xEF\xBC\x92", std::nullopt,
                               50}));  // full-width digits are not digits

TEST(CpiSliderMapping, PositionsAndValuesMeetAtTheEnds)
{
    EXPECT_EQ(sliderPositionToCpi(kCpiSliderMin), 50u);
    EXPECT_EQ(sliderPositionToCpi(kCpiSliderMax), 26000u);
    EXPECT_EQ(cpiToSliderPosition(50), kCpiSliderMin);
    EXPECT_EQ(cpiToSliderPosition(26000), kCpiSliderMax);
    // Every position must come back from its CPI, so no two positions may map to the same value.
    for (int p = kCpiSliderMin; p <= kCpiSliderMax; ++p)
        ASSERT_EQ(cpiToSliderPosition(sliderPositionToCpi(p)), p);
}

// Out-of-range input is held to the ends. The expected numbers fit the normalised CPI divided by
// 50: 1234 normalises to 1250, giving 25, and 30000 is held to 26000, giving 520.
TEST(CpiSliderMapping, OffGridInputStaysInRange)
{
    EXPECT_EQ(cpiToSliderPosition(0), 1);
    EXPECT_EQ(cpiToSliderPosition(1234), 25);
    EXPECT_EQ(cpiToSliderPosition(30000), 520);
    EXPECT_EQ(sliderPositionToCpi(0), 50u);
    EXPECT_EQ(sliderPositionToCpi(-7), 50u);
    EXPECT_EQ(sliderPositionToCpi(521), 26000u);
}

// Typed CPI (larkctl, profiles, fixed-CPI actions): put on the grid first, then held to the range,
// so what rounds into 50..26000 is taken and what rounds out of it is refused.
struct TypedCase {
    const char* text;
    std::optional<std::uint16_t> x;  // nothing: refused
    std::optional<std::uint16_t> y;
    const char* error;
};

class TypedCpi : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedCpi, RoundsOntoTheGridThenChecksTheRange)
{
    const TypedCase& c = GetParam();
    std::string error;
    const std::optional<CpiPair> pair = parseCpiPair(c.text, error);
    ASSERT_EQ(pair.has_value(), c.x.has_value()) << '"' << c.text << "\": " << error;
    if (pair) {
        EXPECT_EQ(pair->x, *c.x);
        EXPECT_EQ(pair->y, *c.y);
        EXPECT_EQ(error, "");
    } else {
        EXPECT_EQ(error, c.error);
    }
}

// Rounding comes before the range check, so the limits lie 25 outside the range: "24" rounds to 0
// and is refused, "25" rounds to 50 and is kept, "26024" rounds to 26000, "26025" to 26050 and is
// refused. One number sets both axes, and the error quotes the typed number. The texts double as
// test names, so they must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedCpi,
    ::testing::Values(
        TypedCase{"824", 800, 800, ""}, TypedCase{"825x1224", 850, 1200, ""},
        TypedCase{"26010", 26000, 26000, ""}, TypedCase{"26024", 26000, 26000, ""},
        TypedCase{"800x26010", 800, 26000, ""},
        TypedCase{"25", 50, 50, ""},  // 25 rounds up, as everywhere on the grid
        TypedCase{"30x74", 50, 50, ""},
        TypedCase{"26025", std::nullopt, std::nullopt, "CPI 26025 is out of range (50 to 26000)"},
        TypedCase{"800x26050", std::nullopt, std::nullopt, "CPI 26050 is out of range (50 to 26000)"},
        TypedCase{"24", std::nullopt, std::nullopt, "CPI 24 is out of range (50 to 26000)"},
        TypedCase{"0", std::nullopt, std::nullopt, "CPI 0 is out of range (50 to 26000)"},
        TypedCase{"4294967295", std::nullopt, std::nullopt, "CPI 4294967295 is out of range (50 to 26000)"},
        TypedCase{"fast", std::nullopt, std::nullopt,
                  "'fast' is not a CPI value (a number from 50 to 26000)"}),
    [](const auto& info) { return std::string(info.param.text); });

}  // namespace
