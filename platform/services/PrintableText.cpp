/*
 * Walks the text once and copies or escapes one piece at a time: plain ASCII, then a whole
 * multi-byte sequence that Utf8Length accepts, then a single byte as an escape. Whatever the
 * input, each step moves forward by at least one byte. Doubling backslashes keeps the escapes
 * distinguishable from text that already contained them.
 */
#include "platform/services/PrintableText.h"

namespace Platform {

namespace {

// Length of the well-formed UTF-8 sequence of two bytes or more starting at
// `at`, or 0 (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // Leads C0 and C1 could only begin overlong forms, so the range starts at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte needs a special range: after E0 it starts at A0 to exclude overlong
        // forms, and after ED it ends at 9F because ED A0 80 would be the surrogate U+D800.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads below, which would otherwise run past the end on a cut-off sequence.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < lo || byte(at + 1) > hi) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    // U+0080..U+009F are control characters too.
    if (lead == 0xC2 && byte(at + 1) < 0xA0) return 0;
    return length;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A malformed sequence loses only its first byte to an escape and scanning resumes at the
        // next, so E2 82 followed by A becomes \xe2\x82A.
        if (const std::size_t length = c >= 0x80 ? Utf8Length(text, i) : 0; length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\x";
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
        }
        ++i;
    }
    return out;
}

}  // namespace Platform
