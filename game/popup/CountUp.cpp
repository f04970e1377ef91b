/*
 * Counts a number up in equal whole steps: a total of 50 goes by 3 and lands on 50 at tick 17.
 */
#include "game/popup/CountUp.h"

#include "engine/scene/Node.h"

namespace countup {

int stepOf(int total) { return total > 0 ? (total + 19) / 20 : 0; }

void tick(int& shown, int total, eng::Node* ticker) {
    const int step = stepOf(total);
    if (step <= 0) return;
    if (shown < total) {
        shown += step;
        if (shown <= total) return;
        shown = total;
    }
    if (ticker) ticker->stopAllActions();
}

}  // namespace countup
