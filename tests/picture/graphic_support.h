#pragma once

#include <optional>

#include "platform/base/byte_writer.h"
#include "platform/graphics/picture.h"
#include "support/files.h"
#include "support/pictures.h"

namespace velk {

// Loads from the middle of a stream, since the offsets in a file count from where the load starts.
inline void LoadBytes(TGraphic& graphic, const Bytes& file) {
    TMemoryStream stream(Join({{1, 2, 3}, file}));
    stream.SetPosition(3);
    graphic.LoadFromStream(stream);
}

// None when the load throws. Decoding straight to 24 bits has to give the same picture.
template <class Graphic>
std::optional<Picture> DecodeAs(const Bytes& file) {
    Graphic stored, direct;
    direct.ColorsOnly = true;
    return Attempt([&] {
        LoadBytes(stored, file);
        LoadBytes(direct, file);
        EXPECT_EQ(direct.GetPixelFormat(), pf24bit);
        EXPECT_TRUE(PictureOf(direct) == PictureOf(stored));
        return std::optional(PictureOf(stored));
    });
}

struct GraphicCase {
    const char* Name;
    Bytes File;
    std::optional<Picture> Expected;
};

inline std::string ErrorOf(auto work) {
    try {
        work();
    } catch (const Exception& error) {
        return error.what();
    }
    return "no error";
}

template <class Graphic>
std::string LoadErrorOf(const Bytes& file) {
    Graphic graphic;
    return ErrorOf([&] { LoadBytes(graphic, file); });
}

template <class Graphic>
bool Probes(const Bytes& file) {
    TMemoryViewStream stream(file);
    const bool accepted = Graphic().ProbeStream(stream);
    EXPECT_EQ(stream.GetPosition(), 0);
    return accepted;
}

}  // namespace velk
