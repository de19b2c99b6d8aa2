#pragma once

#include <string>

namespace lark {

// Appends one code point as UTF-8. What is no character (a surrogate, beyond U+10FFFF) becomes
// the replacement character, so a device's odd text never makes invalid UTF-8 downstream.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace lark
