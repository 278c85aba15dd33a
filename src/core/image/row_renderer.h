#pragma once

#include "core/image/image_container.h"

namespace velk {

// Draws chosen columns of a picture's rows over 24-bit pixels, with the picture's display settings and its alpha.
class RowRenderer {
public:
    // The columns lie inside the source. Both must outlive the renderer.
    RowRenderer(const TImageContainer& source, std::span<const int> columns, const RenderOptions& options);

    // The target has one pixel for each column.
    void Render(int sourceRow, std::span<Bgr> target);

private:
    ByteView PickColumns(int sourceRow);
    void Decode(ByteView stored);
    void Adjust(ByteView stored);
    void Mix(int sourceRow, std::span<Bgr> target);

    const TImageContainer& source_;
    const TImageContainer* alphaPlane_;
    std::span<const int> columns_;
    uint8_t transparency_;
    BlendOperator blend_;
    bool adjusts_, isOneRun_;
    Bytes picked_;
    std::vector<Bgr> colors_;
};

}  // namespace velk
