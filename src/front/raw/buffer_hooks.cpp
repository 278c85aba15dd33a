/*
 * Parks the decoder's picture in a memory block or a temporary file and copies it back on demand.
 * The first store chooses the place and records it in the state, which later stores and loads
 * follow; a file that fails switches the state to memory. The state holds the block and the file
 * by plain pointers, so it must be initialised before the first store, and RawHookFreeBuffer must
 * run to release them.
 */
#include "front/raw/buffer_hooks.h"

#include <chrono>

#include "core/streams/file_store.h"
#include "front/raw/fast_file.h"
#include "front/raw/raw_stdio.h"
#include "platform/streams/handle_stream.h"
#include "platform/system/float_environment.h"
#include "platform/system/memory.h"

namespace velk {
namespace {

constexpr uint64_t kSpareMemory = 50 << 20;
constexpr uint64_t kSpareDiskSpace = 100 << 20;
constexpr std::chrono::milliseconds kLongestProbe{2000};
constexpr uint8_t kProbeByte = 0xAC;
constexpr char kSpillPrefix[] = "VelkRaw";

ByteSpan BytesOf(RawPixel* pixels, int32_t width, int32_t height) {
    // A negative side counts as 0 and gives an empty span. With sizeof first, the product is
    // computed in size_t and not in int.
    return {reinterpret_cast<uint8_t*>(pixels), sizeof(RawPixel) * std::max(width, 0) * std::max(height, 0)};
}

// Memory counts only once it has been written to, and not when the system had to swap for it.
bool IsMemoryPlentiful(uint64_t size) {
    const auto start = std::chrono::steady_clock::now();
    // Both blocks are held together, so the test asks for the picture's size and the spare amount
    // on top. They are released on return, and StoreInMemory allocates its own.
    const MemoryBlock blocks[] = {MemoryBlock::FromHeap(size), MemoryBlock::FromHeap(kSpareMemory)};
    for (const MemoryBlock& block : blocks) {
        if (!block) return false;
        std::ranges::fill(block.Span(), kProbeByte);
    }
    return std::chrono::steady_clock::now() - start <= kLongestProbe;
}

bool OpenSpillFile(uint64_t size, TRawBufferState& state) {
    const std::string folder = TemporaryFolder();
    if (FreeDiskSpace(folder) <= size + kSpareDiskSpace) return false;
    const std::string name = MakeTempFileName(kSpillPrefix, folder);
    // The name needs one more byte for its terminator, so a name that fills the array exactly is
    // refused too.
    if (name.size() >= sizeof state.SpillName) return false;
    File file = File::CreateNew(name, File::kPrivatePermissions);
    if (!file) return false;

    // If a later step throws, the new file would stay on disk. SpillFile is set last, so it tells
    // whether the state has taken the file over.
    const ScopeExit deleteUnlessKept([&] {
        if (!state.SpillFile) DeleteFile(name);
    });
    state.SpillName[name.copy(state.SpillName, name.size())] = '\0';
    auto record = std::make_unique<TRawFile>();
    record->File = new TFastFile(Utf8ToWide(name), std::make_unique<THandleStream>(std::move(file)));
    state.SpillFile = record.release();
    return true;
}

void DropSpillFile(TRawBufferState& state) {
    if (!state.SpillFile) return;
    RawFClose(state.SpillFile);
    state.SpillFile = nullptr;
    DeleteFile(state.SpillName);
}

bool StoreInFile(ByteView bytes, TRawBufferState& state) {
    if (!state.SpillFile && !OpenSpillFile(bytes.size(), state)) return false;
    TFastFile& file = *state.SpillFile->File;
    file.SetStreamPosition(0);
    // Write may leave the tail of the picture in the file's buffer, so success is known only after
    // the flush.
    if (file.Write(bytes) == bytes.size() && file.Flush()) return true;
    DropSpillFile(state);
    return false;
}

void StoreInMemory(ByteView bytes, TRawBufferState& state) {
    if (!state.SpillMemory) state.SpillMemory = new MemoryBlock;
    MemoryBlock& block = *state.SpillMemory;
    // The block only grows: a smaller picture reuses the larger block.
    if (block.Span().size() < bytes.size()) block = MemoryBlock::Allocate(bytes.size());
    CopyBytes(bytes, block.Span());
}

}  // namespace

void RawHookInitTable(TRawHookTable* /*table*/, TRawBufferState* state) {
    *state = {};
    // The name has no terminator until OpenSpillFile writes one.
    std::ranges::fill(state->SpillName, 1);
}

void RawHookStoreBuffer(TRawHookTable* /*table*/, RawPixel** buffer, int32_t width, int32_t height,
                        TRawBufferState* state) {
    const DefaultFloatEnvironment environment;
    const ByteView bytes = BytesOf(*buffer, width, height);
    // The probe writes to a lot of memory, so it is skipped once a place is chosen or something is
    // already stored.
    if (state->SpillKind == SpillPlace::Undecided && !state->SpillFile && !state->SpillMemory) {
        state->SpillKind = IsMemoryPlentiful(bytes.size()) ? SpillPlace::Memory : SpillPlace::File;
    }
    // The order matters: a failed file changes the kind to memory, and the next line then stores
    // the same picture there, within this call.
    if (state->SpillKind == SpillPlace::File && !StoreInFile(bytes, *state)) state->SpillKind = SpillPlace::Memory;
    if (state->SpillKind == SpillPlace::Memory) StoreInMemory(bytes, *state);

    if (state->SpillFile) state->SpillWhere = SpillPlace::File;
    if (state->SpillMemory) state->SpillWhere = SpillPlace::Memory;
}

void RawHookLoadBuffer(TRawHookTable* /*table*/, RawPixel** buffer, int32_t width, int32_t height,
                       TRawBufferState* state) {
    const DefaultFloatEnvironment environment;
    const ByteSpan bytes = BytesOf(*buffer, width, height);
    // When nothing is stored, the buffer is left as it is.
    if (state->SpillKind == SpillPlace::File && state->SpillFile) {
        TFastFile& file = *state->SpillFile->File;
        file.SetStreamPosition(0);
        file.Read(bytes);
    } else if (state->SpillMemory) {
        CopyBytes(state->SpillMemory->Span(), bytes);
    }
}

void RawHookFreeBuffer(TRawHookTable* /*table*/, TRawBufferState* state) {
    // The pointers become null, so a second call does nothing. SpillKind stays, so a later store
    // goes to the same kind of place without a new probe.
    delete state->SpillMemory;
    state->SpillMemory = nullptr;
    DropSpillFile(*state);
}

}  // namespace velk
