#include "cli/TerminalText.h"

namespace lark::cli {

namespace {

void appendEscape(std::string& out, unsigned value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

// Bytes of the UTF-8 sequence that `lead` starts; 1 for anything else, which is passed on alone.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

}  // namespace

std::string terminalLine(std::string_view text, std::size_t maxBytes)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        std::size_t length = sequenceLength(byte);
        for (std::size_t next = 1; next < length; ++next) {
            // Only continuation bytes belong to it: a control byte is never swallowed.
            if (at + next >= text.size() || (static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        std::string piece;
        if (byte < 0x20 || byte == 0x7F) {
            appendEscape(piece, byte);
        } else if (byte == 0xC2 && length == 2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            appendEscape(piece, static_cast<unsigned char>(text[at + 1]));  // U+0080..U+009F
        } else if (byte >= 0x80 && length == 1) {
            appendEscape(piece, byte);  // no character of UTF-8; an 8-bit terminal may take it as C1
        } else {
            piece.assign(text.substr(at, length));
        }
        if (out.size() + piece.size() > maxBytes) {
            out += "…";
            break;
        }
        out += piece;
        at += length;
    }
    return out;
}

}  // namespace lark::cli
