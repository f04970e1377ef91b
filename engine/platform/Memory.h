#pragma once
// The process's memory as the system sees it.

namespace eng {

// Freed big blocks (from 256 KB: a map page's picture is 0.9 MB, a decoded background 5 MB) go back
// to the system at once instead of staying in the heap, whose size would otherwise keep its highest
// mark as pictures come and go. Call once at start, before any thread.
void returnBigBlocksToSystem();

// Resident memory of this process in MB; -1 where the system does not say.
double residentMegabytes();

}  // namespace eng
