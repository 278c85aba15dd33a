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

}  // namespace velk
