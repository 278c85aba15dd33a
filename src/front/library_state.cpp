/*
 * Holds the one library state that the exports share, and runs the static set-up and clean-up.
 */
#include "front/library_state.h"

#include "io/startup.h"

namespace velk {
namespace {

constinit std::shared_ptr<LibraryState> state;

// Runs when the host loads and unloads the library.
const struct LibraryLifetime {
    LibraryLifetime() { Attempt(StaticInitialize); }
    ~LibraryLifetime() { StaticFinalize(); }
} kLifetime;

}  // namespace

std::recursive_mutex LibLock;

void CreateLibraryState() {
    const std::scoped_lock hold(LibLock);
    if (!state) state = std::make_shared<LibraryState>();
}

void DestroyLibraryState() {
    const std::scoped_lock hold(LibLock);
    state.reset();
}

// Takes no lock itself: the caller must hold LibLock, as Serve does, because another thread could
// reset the pointer during the copy.
std::shared_ptr<LibraryState> CurrentLibraryState() { return state; }

}  // namespace velk
