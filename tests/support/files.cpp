/*
 * Gives tests a temporary folder on disk and small helpers over byte vectors. A ScratchFolder owns
 * one new directory from construction to destruction; the free functions keep no state and return
 * new vectors.
 */
#include "support/files.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>

namespace velk {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    std::string pattern = fs::temp_directory_path() / "velk-test-XXXXXX";
    // mkdtemp writes the name it chose over the X's in place, so path_ can be taken from the
    // pattern only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw EInOutError("Cannot create " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw when removal fails; an exception leaving a
    // destructor would end the program.
    fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::Write(std::string_view name, ByteView content) const {
    // The temporary stream closes at the end of this statement, so the content is flushed before
    // the path is handed out.
    std::ofstream(path_ / name, std::ios::binary) << AsText(content);
    return path_ / name;
}

std::vector<std::string> ScratchFolder::Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

Bytes ReadFile(const fs::path& path) {
    Bytes bytes(fs::file_size(path));
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> pieces) {
    Bytes joined;
    for (const Bytes& piece : pieces) joined.insert(joined.end(), piece.begin(), piece.end());
    return joined;
}

Bytes BytesOf(std::string_view text) { return ToBytes(AsBytes(text)); }

Bytes CutTo(size_t size, Bytes bytes) {
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

Bytes Slice(const Bytes& bytes, size_t start, size_t count) {
    // Clamping the start keeps subspan within its bounds: of 5 bytes, start 3 and count 10 give
    // the last 2, and start 9 gives none.
    const ByteView rest = ByteView(bytes).subspan(std::min(start, bytes.size()));
    return ToBytes(rest.first(std::min(count, rest.size())));
}

Bytes Deflated(const Bytes& data) {
    uLongf size = compressBound(data.size());
    Bytes deflated(size);
    // compress takes the capacity in size and leaves the real length there, which CutTo then
    // needs.
    compress(deflated.data(), &size, data.data(), data.size());
    return CutTo(size, deflated);
}

}  // namespace velk
