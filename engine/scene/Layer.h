#pragma once
// A node the size of the window, placed at the origin.
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
};

}  // namespace eng
