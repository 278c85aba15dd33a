#include "picture/png/chunks/info_chunks.h"

#include "picture/png/png_picture.h"
#include "picture/png/zlib_streams.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

constexpr uint32_t kDensitySize = 9;
constexpr uint32_t kTimeSize = 7;
constexpr uint8_t kDeflateMethod = 0;
// The least that holds any text: a keyword of one letter, its NUL and one byte, which in compressed text comes after
// the method byte.
constexpr uint32_t kShortestText = 3;
constexpr uint32_t kShortestCompressedText = 4;

}  // namespace

void TChunkpHYs::ReadChunk(PngLoad& load, uint32_t length) {
    TChunk::ReadChunk(load, length);
    ByteReader in(ChunkData);
    if (length == kDensitySize) Density = {.PixelsPerUnitX = in.U32BE(), .PixelsPerUnitY = in.U32BE(), .Unit = in.U8()};
}

void TChunkpHYs::WriteChunk(TStream& stream) {
    ChunkData = ByteWriter().U32BE(Density.PixelsPerUnitX).U32BE(Density.PixelsPerUnitY).U8(Density.Unit).Finish();
    TChunk::WriteChunk(stream);
}

void TChunktIME::ReadChunk(PngLoad& load, uint32_t length) {
    TChunk::ReadChunk(load, length);
    if (length != kTimeSize) return;
    ByteReader in(ChunkData);
    Time = {
        .Year = in.U16BE(), .Month = in.U8(), .Day = in.U8(), .Hour = in.U8(), .Minute = in.U8(), .Second = in.U8()};
}

void TChunktIME::WriteChunk(TStream& stream) {
    ByteWriter data;
    data.U16BE(Time.Year).U8(Time.Month).U8(Time.Day);
    ChunkData = data.U8(Time.Hour).U8(Time.Minute).U8(Time.Second).Finish();
    TChunk::WriteChunk(stream);
}

void TChunktEXt::CopyChunk(const TChunk& source) {
    const auto& text = AsSameClass<TChunktEXt>(source);
    Keyword = text.Keyword;
    Text = text.Text;
}

void TChunktEXt::ReadChunk(PngLoad& load, uint32_t length) {
    TChunk::ReadChunk(load, length);
    if (length < kShortestText) return;
    ByteReader in(ChunkData);
    Keyword = BeforeNul(in.Rest());
    in.TakeAtMost(Keyword.size() + 1);
    Text = AsText(in.Rest());
}

void TChunktEXt::WriteChunk(TStream& stream) { WriteWithKeyword(stream, AsBytes(Text)); }

void TChunktEXt::WriteWithKeyword(TStream& stream, ByteView content) {
    ChunkData = ByteWriter().Text(Keyword).U8(0).Append(content).Finish();
    TChunk::WriteChunk(stream);
}

void TChunkzTXt::ReadChunk(PngLoad& load, uint32_t length) {
    TChunktEXt::ReadChunk(load, length);
    if (length < kShortestCompressedText) return;
    ByteReader in(AsBytes(Text));
    in.TakeAtMost(sizeof kDeflateMethod);
    Text = AsText(InflateBuffer(in.Rest(), load.TextAllowance).value_or(Bytes()));
}

void TChunkzTXt::WriteChunk(TStream& stream) {
    if (Text.empty()) Text = " ";
    ByteWriter content;
    content.U8(kDeflateMethod).Append(DeflateBuffer(AsBytes(Text), OwnerImage.DeflateLevel));
    WriteWithKeyword(stream, content.View());
}

}  // namespace velk
