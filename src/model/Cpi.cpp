/*
 * Converts typed text, slider positions and raw numbers into CPI values on the 50-step grid
 * between kCpiMin and kCpiMax. The text readers and cpiToSliderPosition go through normalizeCpi,
 * which clamps before rounding. sliderPositionToCpi clamps the position instead, so its result
 * also lands on the grid.
 */
#include "model/Cpi.h"

#include <algorithm>
#include <limits>

namespace lark {

std::string cpiRangeText()
{
    return std::to_string(kCpiMin) + " to " + std::to_string(kCpiMax) + " in steps of " + std::to_string(kCpiStep);
}

std::uint64_t roundCpiToGrid(std::uint32_t value)
{
    // 64 bits: the largest 32-bit value rounds up past them.
    const std::uint64_t steps = value / kCpiStep;
    const std::uint32_t remainder = value % kCpiStep;
    // Worked example: 74 gives steps 1 and remainder 24, which is below 25, so the result is 50;
    // 75 has remainder 25, so the result is 100.
    return kCpiStep * (remainder < kCpiStep / 2 ? steps : steps + 1);
}

std::uint32_t normalizeCpi(std::uint32_t value)
{
    if (value < kCpiMin)
        return kCpiMin;
    if (value > kCpiMax)
        return kCpiMax;
    // Clamping comes first, so the value is at most 26000 here and the 64-bit result fits back
    // into 32 bits.
    return static_cast<std::uint32_t>(roundCpiToGrid(value));
}

std::uint32_t commitTextToCpi(std::string_view text)
{
    if (text.empty())
        return normalizeCpi(kCpiMin);
    constexpr std::uint32_t kSignedMax = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    // Text without leading digits falls back to 0, which normalizeCpi raises to 50.
    const std::uint32_t number = std::min(readLeadingInteger(text).value_or(0), kSignedMax);
    return normalizeCpi(number);
}

std::optional<std::uint32_t> readCpiText(std::string_view text)
{
    const std::optional<std::uint32_t> number = readLeadingInteger(text);
    if (!number)
        return std::nullopt;
    return normalizeCpi(*number);
}

int cpiToSliderPosition(std::uint32_t value)
{
    return static_cast<int>(normalizeCpi(value) / kCpiStep);
}

std::uint32_t sliderPositionToCpi(int position)
{
    return static_cast<std::uint32_t>(std::clamp(position, kCpiSliderMin, kCpiSliderMax)) * kCpiStep;
}

}  // namespace lark
