#include <string>

#include <gtest/gtest.h>

#include "device/Utf8Text.h"

namespace lark::test {
namespace {

// Each length's first and last code point, and what is no character at all.
TEST(Utf8Text, EncodesEveryLengthAndReplacesWhatIsNoCharacter)
{
    struct Case {
        char32_t code;
        std::string expected;
    };
    const Case cases[] = {
        {U'\0', std::string(1, '\0')},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0xE9, "\xc3\xa9"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0x20AC, "\xe2\x82\xac"},
        {0xD7FF, "\xed\x9f\xbf"},
        {0xD800, "\xef\xbf\xbd"},  // a lone surrogate
        {0xDFFF, "\xef\xbf\xbd"},
        {0xE000, "\xee\x80\x80"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x1F600, "\xf0\x9f\x98\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
        {0x110000, "\xef\xbf\xbd"},  // beyond Unicode
        {0xFFFFFFFF, "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        appendUtf8(out, c.code);
        EXPECT_EQ(out, "x" + c.expected) << std::hex << static_cast<unsigned long>(c.code);
    }
}

}  // namespace
}  // namespace lark::test
