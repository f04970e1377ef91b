#pragma once
// The process's memory as the system sees it.

namespace eng {

// Freed big blocks (a decoded background is 5 MB) go back to the system at once instead of staying
// in the heap, whose size would otherwise keep its highest mark from level to level. Call once at
// start, before any thread.
void returnBigBlocksToSystem();

// Resident memory of this process in MB; -1 where the system does not say.
double residentMegabytes();

}  // namespace eng
