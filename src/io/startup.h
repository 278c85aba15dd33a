#pragma once

namespace velk {

// Counted: the first call builds the image core's process-wide state, and the last matching one tears it down.
void StaticInitialize();
void StaticFinalize();

}  // namespace velk
