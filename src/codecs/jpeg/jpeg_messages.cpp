/*
 * Gives the text for a libjpeg message code with question marks where values would stand. The
 * wordings listed here come first, and other codes take the library's own text with its printf
 * conversions replaced. No value is ever formatted, so the code alone is enough to get a text.
 */
#include "codecs/jpeg/jpeg_library.h"

#include <jerror.h>

namespace velk {
namespace {

// The messages whose wording is not simply the library's.
constexpr std::pair<int, std::string_view> kOwnWordings[] = {
    {JERR_NO_HUFF_TABLE, "Huffman table was not defined"},
    {JERR_NO_QUANT_TABLE, "Quantization table was not defined"},
    {JERR_NO_SOI, "Not a JPEG file: starts with ?"},
    {JERR_SOF_UNSUPPORTED, "Unsupported JPEG process: SOF type ?"},
    {JERR_UNKNOWN_MARKER, "Unsupported marker type ?"},
    {JMSG_COPYRIGHT, ""},
    {JMSG_VERSION, ""},
    {JTRC_ADOBE, "Adobe APP14 marker: version ?, flags ?, transform ?"},
    {JTRC_DAC, "Define Arithmetic Table ?"},
    {JTRC_DHT, "Define Huffman Table ?"},
    {JTRC_HUFFBITS, "?"},
    {JTRC_JFIF, "JFIF APP0 marker: version ?, density ?"},
    {JTRC_JFIF_EXTENSION, "JFIF extension marker: type ?, length ?"},
    {JTRC_MISC_MARKER, "Miscellaneous marker ?, length ?"},
    {JTRC_PARMLESS_MARKER, "Unexpected marker ?"},
    {JTRC_QUANTVALS, "?"},
    {JTRC_RECOVERY_ACTION, "At marker ?, recovery action ?"},
    {JTRC_SOF, "Start Of Frame ?: width=?, height=?, components=?"},
    {JWRN_EXTRANEOUS_DATA, "Corrupt JPEG data: ? extraneous bytes before marker ?"},
    {JWRN_JFIF_MAJOR, "Warning: unknown JFIF revision number ?"},
    {JWRN_MUST_RESYNC, "Corrupt JPEG data: found marker ? instead of RST?"},
};

std::string WithoutValues(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    // Each conversion is cut from its percent sign through its type letter, so 0x%02x becomes 0x?
    // and %ld becomes a single question mark.
    for (size_t start = 0; (start = text.find('%', start)) != std::string::npos;)
        text.replace(start, text.find_first_of("cdsux", start) + 1 - start, "?");
    return text;
}

}  // namespace

std::string JpegMessageTable(int code) {
    // The code indexes the library's table below, so anything outside the range is answered here.
    if (code < 0 || code > JWRN_TOO_MUCH_DATA) return "Corrupted";
    for (const auto& [ownCode, wording] : kOwnWordings)
        if (ownCode == code) return std::string(wording);
    // This manager serves only to reach the message table and is attached to no library object.
    jpeg_error_mgr standard{};
    return WithoutValues(jpeg_std_error(&standard)->jpeg_message_table[code]);
}

}  // namespace velk
