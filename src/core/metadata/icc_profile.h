#pragma once

#include <string>

#include "platform/streams/stream.h"

namespace velk {

// A colour profile that a file carried, kept so that it can be written again.
class TIccProfile {
public:
    void LoadFromBytes(ByteView bytes);
    // Without bytesOnly, the length comes first.
    void SaveToStream(TStream& stream, bool bytesOnly) const;
    void Clear() { *this = {}; }

    // Only a profile whose header is sound opens.
    void OpenProfile();
    void CloseProfile() { isOpen_ = false; }
    bool IsOpen() const { return isOpen_; }

    ByteView ProfileBytes() const { return bytes_; }
    size_t ProfileLength() const { return bytes_.size(); }

    std::string ProfileDescription, ProfileCopyright;

private:
    void ReadTextTags();

    Bytes bytes_;
    bool isOpen_ = false;
};

// The colour models that a saved picture can have, as a profile's header names them.
inline constexpr std::string_view kIccGray = "GRAY", kIccRgb = "RGB ", kIccCmyk = "CMYK";

// A profile describes the colours of one model, and colour-managed readers apply it to whatever the file holds, so a
// profile of another of these models than the picture's must not be written. One that names none of them is kept.
bool ProfileFitsModel(ByteView profile, std::string_view model);

}  // namespace velk
