// The faces a build without font files keeps: only which (family, size) were asked for, so that
// the count the text cache reports stays true. Shared by the page's canvas text and the blank text
// of the automatic player under node.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "engine/render/Font.h"

namespace eng {

struct Font::Faces {
    std::set<std::pair<std::string, int>> open;  // (family, size) asked for so far
};

}  // namespace eng
