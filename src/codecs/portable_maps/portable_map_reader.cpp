/*
 * Recognises and reads the portable maps P1 to P6. Tokens splits the header, and the samples of
 * text maps, into words and collects the comments between them; RowDecoder turns samples into rows
 * of 1, 24 or 48 bits. Both draw on the same StreamReader, so the header must be read to its end
 * before the first row, and the byte consumed after its last word is what puts binary samples at
 * the right place. The probe runs the same header code under limits and puts the position back.
 */
#include "codecs/portable_maps/portable_maps.h"
#include "core/params/settings.h"
#include "core/util/bits.h"
#include "core/util/strings.h"
#include "platform/graphics/data_for_size.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

// Every file that nothing else claims comes by the probe, however large and however empty it is.
constexpr size_t kMostCommentsProbed = 500, kMostBytesProbed = 1 << 18;
// Longer than any number; the rest of a longer word need not be kept.
constexpr size_t kLongestWord = 15;

// The order follows the magic digits, since ReadHeader casts (digit - 1) % 3 to this type.
enum class MapKind : uint8_t { Bits, Gray, Color };

struct PxmHeader {
    MapKind Kind;
    bool IsText;
    TSize Size;
    // Bit maps carry no maximum, so this default stands for them and passes the later range check.
    int Maximum = 1;

    int Samples() const { return Kind == MapKind::Color ? 3 : 1; }
    int SampleBytes() const { return Maximum > UINT8_MAX ? 2 : 1; }
};

// Setting bit 0x20 folds capitals onto small letters, so one range covers both.
constexpr bool IsWordCharacter(uint8_t c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// Words of letters and digits, between which anything else may stand, comments included.
class Tokens {
public:
    Tokens(StreamReader& in, size_t mostComments) : in_(in), mostComments_(mostComments) {}

    // 0 at the end.
    char NextCharacter() {
        // The probe gives up once it holds more comments than its limit; a limit of SIZE_MAX never
        // stops the reader.
        while (in_.Left() > 0 && Comments.size() <= mostComments_) {
            const uint8_t c = in_.U8();
            if (IsWordCharacter(c)) return static_cast<char>(c);
            if (c == '#') Comments.emplace_back(TrimStr(RestOfLine()));
        }
        return 0;
    }

    // Empty at the end. The byte after the word is consumed too.
    std::string NextWord() {
        std::string word;
        for (uint8_t c = NextCharacter(); IsWordCharacter(c); c = in_.Left() > 0 ? in_.U8() : 0) {
            if (word.size() < kLongestWord) word += static_cast<char>(c);
            // The byte after a word is normally swallowed as its separator. A '#' must survive, or
            // the text of the comment would be read as the next words: "12#note" yields 12 and
            // leaves the comment to the next call.
            if (AsText(in_.Peek(1)) == "#") break;
        }
        return word;
    }
    // -1 stands for a word that is no number, and for the end of the data.
    int NextNumber() { return StrToIntOr(NextWord(), -1); }

    std::vector<std::string> Comments;

private:
    std::string RestOfLine() {
        std::string line;
        while (in_.Left() > 0) {
            const auto c = static_cast<char>(in_.U8());
            if (c == '\r' || c == '\n') break;
            line += c;
        }
        return line;
    }

    StreamReader& in_;
    size_t mostComments_;
};

std::optional<PxmHeader> ReadHeader(Tokens& tokens) {
    const std::string magic = tokens.NextWord();
    if (magic.size() != 2 || magic[0] != 'P' || magic[1] < '1' || magic[1] > '6') return std::nullopt;
    // The braces fix the order of evaluation, so the width is read before the height. P5 gives
    // ('5' - '1') % 3 = 1, which is Gray, stored as bytes.
    PxmHeader header{.Kind = static_cast<MapKind>((magic[1] - '1') % 3),
                     .IsText = magic[1] <= '3',
                     .Size = {tokens.NextNumber(), tokens.NextNumber()}};
    if (header.Kind != MapKind::Bits) header.Maximum = tokens.NextNumber();
    // The maximum is not judged here; ReadPXMStream checks its range before anything is divided by
    // it.
    return header.Size.IsEmpty() ? std::nullopt : std::optional(header);
}

// Each row is false when the data ends before it does.
class RowDecoder {
public:
    // Keeps references only, so the header, the stream and the tokens must outlive it.
    RowDecoder(const PxmHeader& header, StreamReader& in, Tokens& tokens) : header_(header), in_(in), tokens_(tokens) {}

    bool ReadBits(ByteSpan row) {
        if (!header_.IsText) {
            const ByteView stored = in_.TakeAtMost(row.size());
            // In the file a set bit is black, in the container it is white.
            std::ranges::transform(stored, row.begin(), std::bit_not());
            return stored.size() == row.size();
        }
        // Digits need no space between them: "0110" is four pixels. Other characters are passed
        // over without using up a pixel.
        for (int x = 0; x < header_.Size.Width;) {
            const char digit = tokens_.NextCharacter();
            if (digit == 0) return false;
            if (digit == '0' || digit == '1') SetBit(row, x++, digit == '0');
        }
        return true;
    }

    bool ReadColors(std::span<Bgr> row) {
        const size_t count = row.size() * header_.Samples();
        ByteView levels;
        // Bytes with a maximum of 255 need no scaling and are used straight from the stream.
        if (!header_.IsText && header_.Maximum == UINT8_MAX) {
            levels = in_.TakeAtMost(count);
        } else if (ReadSamples(count)) {
            // Stored words of 16 bits give their high bytes; numbers written out are scaled like any others.
            const bool isHighByte = !header_.IsText && header_.Maximum == UINT16_MAX;
            levels_.resize(count);
            std::ranges::transform(samples_, levels_.begin(), [&](unsigned sample) {
                // With a maximum of 15, a sample of 5 becomes 5 * 255 / 15 = 85.
                return isHighByte ? sample >> 8 : sample * UINT8_MAX / header_.Maximum;
            });
            levels = levels_;
        }
        // Also catches a failed ReadSamples, which leaves `levels` empty.
        if (levels.size() < count) return false;
        if (header_.Kind == MapKind::Color) CopyRowSwapRB(row, ViewAs<Bgr>(levels));
        if (header_.Kind == MapKind::Gray) std::ranges::transform(levels, row.begin(), MakeGray);
        return true;
    }

    bool ReadWords(std::span<uint16_t> row) {
        if (!ReadSamples(row.size())) return false;
        // The product needs all 32 bits: 65535 * 65535 still fits an unsigned, but would overflow
        // an int.
        std::ranges::transform(samples_, row.begin(),
                               [&](unsigned sample) { return sample * UINT16_MAX / header_.Maximum; });
        return true;
    }

private:
    bool ReadSamples(size_t count) {
        samples_.clear();
        // Asks for a whole sample, so a lone byte at the end of 16-bit data is not read as one.
        while (samples_.size() < count && in_.Left() >= (header_.IsText ? 1u : header_.SampleBytes())) {
            const int sample = header_.IsText               ? tokens_.NextNumber()
                               : header_.SampleBytes() == 2 ? in_.U16BE()
                                                            : in_.U8();
            if (sample < 0) break;
            // A sample above the maximum counts as the maximum, which keeps the scaled levels
            // within their type.
            samples_.push_back(static_cast<uint16_t>(std::min(sample, header_.Maximum)));
        }
        return samples_.size() == count;
    }

    const PxmHeader& header_;
    StreamReader& in_;
    Tokens& tokens_;
    std::vector<uint16_t> samples_;
    Bytes levels_;
};

}  // namespace

bool IsPXMStream(TStream& stream) {
    const auto restore = KeepPosition(stream);
    StreamReader in(stream, kMostBytesProbed);
    Tokens tokens(in, kMostCommentsProbed);
    return ReadHeader(tokens).has_value();
}

void ReadPXMStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   ReadOptions options) {
    AbortOnBadData(progress, [&] {
        StreamReader in(stream);
        Tokens tokens(in, SIZE_MAX);
        const std::optional<PxmHeader> header = ReadHeader(tokens);
        // Copied before the check, so the record holds the comments even when the header is
        // refused. Comments among the samples of a text map come later and are not passed on.
        params.PxmComments = tokens.Comments;
        Require(header && header->Maximum >= 1 && header->Maximum <= UINT16_MAX, "not a portable map");

        const bool isBilevel = header->Kind == MapKind::Bits;
        // Text samples above 255 are still described as 8 bits, since ReadColors reduces them.
        const bool hasWords = !header->IsText && header->SampleBytes() == 2;
        DescribeSize(params, header->Size, isBilevel ? 1 : hasWords ? 16 : 8, header->Samples());
        params.SetDpiX(DefaultDpiX);
        params.SetDpiY(DefaultDpiY);
        params.LastPalette.clear();
        if (options.Preview) return;

        // Only binary colour maps can keep 16 bits a sample; deep grey ones end as 24-bit pixels.
        const bool keepsWords = hasWords && header->Kind == MapKind::Color && params.NativePixelFormat;
        RequireDataForSize(header->Size, in.Left());
        RowDecoder decoder(*header, in, tokens);
        PictureRows rows(bitmap, params.Width, params.Height, isBilevel ? px1Bit : keepsWords ? pxRGB48 : pxRGB24);
        rows.DecodeAll(progress, [&](ByteSpan row) {
            if (isBilevel) return decoder.ReadBits(row);
            return keepsWords ? decoder.ReadWords(ViewAs<uint16_t>(row)) : decoder.ReadColors(ViewAs<Bgr>(row));
        });
    });
}

}  // namespace velk
