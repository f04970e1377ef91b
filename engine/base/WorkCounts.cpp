#include "engine/base/WorkCounts.h"

namespace eng {

WorkCounts& workCounts() {
    static WorkCounts counts;
    return counts;
}

}  // namespace eng
