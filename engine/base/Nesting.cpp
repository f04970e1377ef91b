#include "engine/base/Nesting.h"

#include <pugixml.hpp>

namespace eng {

std::size_t jsonNesting(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::size_t xmlNesting(const pugi::xml_node& node, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    pugi::xml_node at = node.first_child();
    if (!at) return 0;
    depth = 1;
    deepest = 1;
    // Down to the first child, else across to the next sibling, else up until a sibling follows.
    while (at && deepest <= limit) {
        if (pugi::xml_node child = at.first_child()) {
            at = child;
            if (++depth > deepest) deepest = depth;
            continue;
        }
        while (at && !at.next_sibling()) {
            at = at.parent();
            --depth;
            if (at == node) return deepest;
        }
        if (at) at = at.next_sibling();
    }
    return deepest;
}

}  // namespace eng
