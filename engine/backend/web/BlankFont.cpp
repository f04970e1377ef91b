// Text for a build with neither a page nor SDL (the automatic player under node): each line a blank
// picture of about the size the shipped face would give it, so layouts that measure their texts
// still place them. Nothing there is looked at; the game plays the same.
#include <algorithm>

#include "engine/backend/web/PageFaces.h"

namespace eng {

bool Font::setLines(const std::vector<std::string>& lines, const TextStyle& style, std::vector<Image>& fills,
                    std::vector<Image>& outlines, int& lineSkip) {
    const int ow = std::max(0, style.outlineWidth);
    lineSkip = style.fontSize * 7 / 6;  // DejaVu Sans: 1.16 of the size
    for (const std::string& l : lines) {
        const int w = static_cast<int>(l.size()) * style.fontSize * 3 / 5;
        fills.push_back(l.empty() ? Image() : Image(w, lineSkip));
        outlines.push_back(l.empty() || ow == 0 ? Image() : Image(w + 2 * ow, lineSkip + 2 * ow));
    }
    return true;
}

}  // namespace eng
