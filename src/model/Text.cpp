/*
 * Text helpers for names and values. Blank trimming and ASCII lowering combine into foldName, and
 * the number parsers accept only whole strings, built on std::from_chars. parseCpi and
 * parseCpiPair build on parseUnsigned and roundCpiToGrid, and they fill `error` with a message
 * that quotes the trimmed input.
 */
#include "model/Text.h"

#include <charconv>
#include <cstdio>

#include "model/Cpi.h"

namespace lark {

namespace {

bool isBlank(char c)
{
    // The six ASCII blanks are matched directly, so the result does not depend on the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string foldName(std::string_view text)
{
    std::string folded;
    bool blank = false;
    // Example: "  Left \t Button " trims to "left \t button", and the blank run then becomes one
    // space, giving "left button".
    for (char c : lower(trim(text))) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank)
            folded += ' ';
        blank = false;
        folded += c;
    }
    return folded;
}

std::optional<std::uint32_t> parseUnsigned(std::string_view text)
{
    // The leading-digit test rejects signs and blanks. A value past 4294967295 makes from_chars
    // fail, and trailing text leaves end short of the string's end.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> parseHex(std::string_view text, std::uint32_t maxValue)
{
    // from_chars in base 16 takes no 0x prefix, so it is cut here. A bare "0x" is too short to be
    // cut and fails as trailing text after the 0.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || value > maxValue)
        return std::nullopt;
    return value;
}

std::optional<std::uint16_t> parseCpi(std::string_view text, std::string& error)
{
    const std::string trimmed = trim(text);
    const std::optional<std::uint32_t> number = parseUnsigned(trimmed);
    if (!number) {
        error = "'" + trimmed + "' is not a CPI value (a number from 50 to 26000)";
        return std::nullopt;
    }
    // Rounded first: what the grid takes into the range is a value the mouse can hold.
    const std::uint64_t onGrid = roundCpiToGrid(*number);
    if (onGrid < kCpiMin || onGrid > kCpiMax) {
        error = "CPI " + trimmed + " is out of range (50 to 26000)";
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(onGrid);
}

std::optional<CpiPair> parseCpiPair(std::string_view text, std::string& error)
{
    const std::string folded = lower(trim(text));
    // Lowering lets "800X1600" split like "800x1600". parseCpi trims each half, so "800 x 1600"
    // parses too. A lone "x" leaves an empty first half and gives its error.
    const std::size_t cross = folded.find('x');
    if (cross == std::string::npos) {
        const std::optional<std::uint16_t> both = parseCpi(folded, error);
        if (!both)
            return std::nullopt;
        return CpiPair{*both, *both};
    }
    const std::optional<std::uint16_t> x = parseCpi(std::string_view(folded).substr(0, cross), error);
    if (!x)
        return std::nullopt;
    const std::optional<std::uint16_t> y = parseCpi(std::string_view(folded).substr(cross + 1), error);
    if (!y)
        return std::nullopt;
    return CpiPair{*x, *y};
}

std::string cpiPairText(std::uint16_t x, std::uint16_t y)
{
    return std::to_string(x) + "x" + std::to_string(y);
}

std::string hexBytes(const std::uint8_t* data, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // The high nibble comes first, in lower-case digits: the byte 0x1F gives "1f".
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
    }
    return text;
}

}  // namespace lark
