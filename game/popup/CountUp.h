#pragma once
// The result screens count a gain up on screen in about twenty ticks, whatever its size.
namespace eng {
class Node;
}

namespace countup {

// What one tick adds: a twentieth of total, rounded up; 0 when there is nothing to count.
int stepOf(int total);
// One tick of a count of shown toward total: it adds a step, never past total, and stops the actions
// of ticker (which runs the ticks) once shown stood at total already or the step would pass it.
void tick(int& shown, int total, eng::Node* ticker);

}  // namespace countup
