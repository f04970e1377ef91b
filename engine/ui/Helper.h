#pragma once
// Finding widgets in a loaded layout.
#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

struct Helper {
    // Depth-first, the root included; null when no widget has the name.
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace eng::ui
