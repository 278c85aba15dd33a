// Writes photo.jpg, shot.dng and icon.ico to the current folder, for the tests that run whole programs.
#include <fstream>

#include "support/dib_files.h"
#include "support/dng.h"
#include "support/jpeg_files.h"

namespace {

bool Write(const char* name, const velk::Bytes& content) {
    std::ofstream file(name, std::ios::binary);
    return file.write(reinterpret_cast<const char*>(content.data()), std::ssize(content)).flush().good();
}

}  // namespace

int main() {
    using namespace velk;
    // The icon, of one opaque black pixel, stands for the files that refuse a page past their last.
    const bool written = Write("photo.jpg", MakeJpeg(Gradient({320, 160}))) && Write("shot.dng", MakeDng()) &&
                         Write("icon.ico", IconOf({{1, 1}, 24, "", Bytes(8)}));
    return written ? 0 : 1;
}
