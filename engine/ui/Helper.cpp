/*
 * Searches a node tree for the first widget with a given name or tag, finishing each child's whole
 * subtree before its next sibling.
 */
#include "engine/ui/Helper.h"

namespace eng::ui {

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    // A plain node never matches, but its children are still searched.
    if (auto* w = dynamic_cast<Widget*>(root); w && w->getName() == name) return w;
    for (Node* child : root->getChildren()) {
        if (Widget* found = seekWidgetByName(child, name)) return found;
    }
    return nullptr;
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    if (!root) return nullptr;
    if (auto* w = dynamic_cast<Widget*>(root); w && w->getTag() == tag) return w;
    for (Node* child : root->getChildren()) {
        if (Widget* found = seekWidgetByTag(child, tag)) return found;
    }
    return nullptr;
}

}  // namespace eng::ui
