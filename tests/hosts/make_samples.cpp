// Writes photo.jpg and shot.dng to the current folder, for the tests that run whole programs.
#include <fstream>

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
    return Write("photo.jpg", MakeJpeg(Gradient({320, 160}))) && Write("shot.dng", MakeDng()) ? 0 : 1;
}
