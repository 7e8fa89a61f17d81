// CP932 (Shift-JIS as Windows has it) to and from UTF-8, through iconv.
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/text.h"

namespace {

// Bytes in the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xf0 && lead < 0xf8) return 4;
    if (lead >= 0xe0) return lead < 0xf0 ? 3 : 1;
    if (lead >= 0xc0) return 2;
    return 1;
}

// Converts with `converter`; a character it cannot convert becomes '?', and a character cut off
// at the end (the first byte of a double-byte character still being typed) is left out.
std::string Convert(iconv_t converter, const char* input, size_t length, bool fromUtf8) {
    std::string output;
    if (converter == iconv_t(-1) || !input) return output;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);
    size_t inLeft = length;
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        output.append(buffer, size_t(out - buffer));
        if (result != size_t(-1)) continue;
        if (errno == E2BIG) continue;
        if (errno == EINVAL) break;
        output.push_back('?');
        size_t skip = fromUtf8 ? Utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
        skip = skip < inLeft ? skip : inLeft;
        in += skip;
        inLeft -= skip;
    }
    return output;
}

iconv_t ToCp932() {
    static iconv_t converter = iconv_open("CP932", "UTF-8");
    return converter;
}

iconv_t FromCp932() {
    static iconv_t converter = iconv_open("UTF-8", "CP932");
    return converter;
}

}  // namespace

std::string Cp932FromUtf8(const char* utf8) {
    if (!utf8) return std::string();
    return Convert(ToCp932(), utf8, std::strlen(utf8), true);
}

std::string Utf8FromCp932(const char* cp932, int32_t byteLength) {
    if (!cp932) return std::string();
    // A length past the end of the text stops at its terminating zero.
    size_t length = byteLength < 0 ? std::strlen(cp932) : strnlen(cp932, size_t(byteLength));
    return Convert(FromCp932(), cp932, length, false);
}
