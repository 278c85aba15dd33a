/*
 * Runs one TImageIO over memory buffers, so that a codec's tests can load bytes into a picture or
 * paint a picture and get its bytes back.
 */
#pragma once

#include "io/image_io.h"
#include "platform/base/byte_writer.h"
#include "support/containers.h"
#include "support/files.h"

namespace velk {

// One format's reader and writer, reached as the library reaches them.
template <FileFormat Format>
class CodecTest : public testing::Test {
protected:
    // An empty picture is one that must be refused.
    struct ReadCase {
        const char* Name;
        Bytes File;
        Picture Pixels, Alpha;
    };

    // Gives what the container holds after the load, which is an empty picture when nothing was
    // loaded.
    Picture Load(ByteView file, FileFormat format = Format) {
        IO.LoadFromBuffer(file, format);
        return PictureOf(Image);
    }

    void ExpectLoads(std::initializer_list<ReadCase> cases, FileFormat format = Format) {
        for (const ReadCase& c : cases) {
            EXPECT_EQ(Load(c.File, format), c.Pixels) << c.Name;
            EXPECT_EQ(AlphaOf(Image), c.Alpha) << c.Name;
            // Aborting must be set exactly when no pixels are expected.
            EXPECT_EQ(IO.Aborting, c.Pixels.Pixels.empty()) << c.Name;
        }
    }

    // Saves whatever Image holds now, so a test can load first and save after. The parameters stay
    // set for later saves.
    Bytes Save(int bitsPerSample, int samplesPerPixel, FileFormat format = Format) {
        IO.Params.BitsPerSample = bitsPerSample;
        IO.Params.SamplesPerPixel = samplesPerPixel;
        TMemoryStream stream;
        IO.SaveToStreamFormat(stream, format);
        return stream.Release();
    }

    Bytes Save(const Picture& picture, int bitsPerSample, int samplesPerPixel, FileFormat format = Format) {
        Paint(Image, picture);
        return Save(bitsPerSample, samplesPerPixel, format);
    }

    TImageIO IO;
    // Bound to IO's container, so it must be declared after IO.
    TImageContainer& Image = *IO.Container;
};

// Braces evaluate from left to right, so the size is read before the pixels are moved away.
inline Picture RowOf(std::vector<Bgr> pixels) { return {{static_cast<int>(pixels.size()), 1}, std::move(pixels)}; }

}  // namespace velk
