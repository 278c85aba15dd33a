/*
 * Manages a picture whose pixels live in a DibSection that can be shared through a handle. A
 * bitmap without area has no section but still keeps its size and format, which is why methods
 * test section_ first. New sections are installed by Replace, which also deletes the old handle
 * and raises the revision; Swap instead exchanges the contents of two bitmaps.
 */
#include "platform/graphics/bitmap.h"

#include <utility>

#include "platform/graphics/bitmap_handles.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/dib_decoder.h"
#include "platform/graphics/dib_encoder.h"
#include "platform/graphics/packed_rows.h"

namespace velk {
namespace {

std::shared_ptr<DibSection> NewSection(TSize size, TPixelFormat format) {
    if (size.Width < 0 || size.Height < 0) throw ERangeError("Bitmap size out of range");
    return size.IsEmpty() ? nullptr : std::make_shared<DibSection>(size, format);
}

// Both have the same format and colours.
void CopyOverlap(const DibSection& source, DibSection& target) {
    const unsigned bits = StoredBitsOf(source.Format());
    const size_t width = std::min(source.Size().Width, target.Size().Width), wholeBytes = width * bits / 8;
    for (int y = 0; y < std::min(source.Size().Height, target.Size().Height); ++y) {
        // Ten pixels of one bit make one whole byte; pixels 8 and 9 are then set singly, so that
        // the rest of the target's second byte keeps its fill.
        CopyBytes(source.Row(y).first(wholeBytes), target.Row(y));
        for (size_t x = wholeBytes * 8 / bits; x < width; ++x)
            SetPackedValue(target.Row(y), x, bits, GetPackedValue(source.Row(y), x, bits));
    }
}

// A source that nobody else holds shrinks as the target grows, so that the two never take memory together.
void Convert(DibSection& source, bool isLastUse, DibSection& target) {
    const bool direct = StoredBitsOf(target.Format()) == 24;
    std::vector<Bgr> pixels(direct ? 0 : source.Size().Width);
    for (int y = 0; y < source.Size().Height; ++y) {
        // A 24-bit target row receives the pixels directly; other formats go through the one-row
        // buffer.
        source.ReadRow(y, direct ? ViewAs<Bgr>(target.Row(y)) : pixels);
        if (!direct) target.WriteRow(y, 0, pixels);
        // The row has been converted by now and is not read again.
        if (isLastUse) source.GiveUpRow(y);
    }
}

}  // namespace

TBitmap::TBitmap(const TBitmap& other) : TGraphic(other), TransparentColor(other.TransparentColor) {
    // The copy gets a section of its own, with the same size and format, so the memory can be
    // copied as a block.
    AllocateForOverwrite(other.size_, other.format_);
    if (!section_) return;
    section_->SetColors(other.GetPalette());
    CopyBytes(other.section_->Memory(), section_->Memory());
}

// The parameter is already a copy, so a failure to make it happens before this bitmap is touched.
// The old contents leave with it.
TBitmap& TBitmap::operator=(TBitmap other) noexcept {
    Swap(other);
    return *this;
}

TBitmap::~TBitmap() { Clear(); }

void TBitmap::Allocate(TSize size, TPixelFormat format) {
    AllocateForOverwrite(size, format);
    BlankRows(0, size.Height);
}

// The pixel values are not to be relied on until written. If allocation fails, the old picture is
// already gone.
void TBitmap::AllocateForOverwrite(TSize size, TPixelFormat format) {
    // The old picture goes first, so that the two never take memory together.
    Clear();
    Replace(NewSection(size, format), size, format);
}

void TBitmap::BlankRows(int first, int end) {
    if (section_) section_->FillRows(first, end, kWhite);
}

void TBitmap::SetSize(TSize size) {
    if (size == size_) return;
    std::shared_ptr<DibSection> resized = NewSection(size, format_);
    if (resized) {
        // CopyOverlap moves stored values, which stand for the same colours only under the same
        // palette.
        resized->SetColors(GetPalette());
        resized->FillRows(0, size.Height, kWhite);
        if (section_) CopyOverlap(*section_, *resized);
    }
    // Reached after everything that can fail, so an error leaves the old picture in place.
    Replace(std::move(resized), size, format_);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == format_) return;
    std::shared_ptr<DibSection> converted = NewSection(size_, format);
    // A section with other holders must keep its rows, so it is not given up during the
    // conversion.
    if (converted) Convert(*section_, section_.use_count() == 1, *converted);
    Replace(std::move(converted), size_, format);
}

void TBitmap::SetPalette(std::span<const Bgr> colors) {
    if (section_) section_->SetColors(colors);
    ++revision_;
}

// The order counts: white before black does not qualify.
bool TBitmap::IsMonochrome() const { return std::ranges::equal(GetPalette(), std::array{kBlack, kWhite}); }

VelkBitmapHandle TBitmap::GetHandle() {
    // An existing handle is reused as long as it still leads to this section.
    if (section_ && FindHandle(handle_) != section_) handle_ = CreateHandle(section_);
    return handle_;
}

VelkBitmapHandle TBitmap::ReleaseHandle() {
    const VelkBitmapHandle handle = GetHandle();
    // Forgotten before clearing, since replacing a picture deletes the handle it still has, and
    // this one now belongs to the caller.
    handle_ = 0;
    Clear();
    return handle;
}

bool TBitmap::SetHandle(VelkBitmapHandle handle) {
    const std::shared_ptr<DibSection> section = FindHandle(handle);
    // For the handle already held there is nothing to do, and Replace would delete it. An unknown
    // handle changes nothing and gives false.
    if (section && handle != handle_) {
        Replace(section, section->Size(), section->Format());
        // Set after Replace, which resets it to zero. The pixels are shared with the handle, not
        // copied.
        handle_ = handle;
    }
    return section != nullptr;
}

void TBitmap::Draw(TCanvas& canvas, TRect area) const { canvas.CopyRect(area, *this, TRect::Of(size_)); }

// Decoding finishes before the assignment, so a bad stream leaves the present picture.
void TBitmap::LoadFromStream(TStream& stream) { *this = DecodeBmp(stream); }

void TBitmap::SaveToStream(TStream& stream) { WriteBmp(*this, stream); }

void TBitmap::Swap(TBitmap& other) noexcept {
    std::swap(section_, other.section_);
    std::swap(size_, other.size_);
    std::swap(format_, other.format_);
    std::swap(handle_, other.handle_);
    std::swap(TransparentColor, other.TransparentColor);
    // The revisions are raised rather than swapped, as both pictures have changed.
    ++revision_;
    ++other.revision_;
}

void TBitmap::Replace(std::shared_ptr<DibSection> section, TSize size, TPixelFormat format) {
    // Drops the handle before the section it referred to.
    if (handle_ != 0) DeleteHandle(std::exchange(handle_, 0));
    section_ = std::move(section);
    size_ = size;
    format_ = format;
    ++revision_;
}

}  // namespace velk
