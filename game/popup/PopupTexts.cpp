/*
 * Fetches popup words by id from the language table and fits them to their place on screen. text
 * feeds format and addTitle, while outlineFor holds the one outline rule that sizeOutlines,
 * addTitle and buttonOutlineFor share.
 */
#include "game/popup/PopupTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Text.h"
#include "game/data/swCsvMgr.h"

namespace popuptexts {

std::string text(int id) {
    const swCsvLanguage* table = swCsvMgr::getInstance()->GetCsvLanguage();
    std::string s = table ? table->getByID(id) : std::string();
    return s.empty() ? "[" + std::to_string(id) + "]" : s;
}

std::string format(int id, int value) {
    const std::string pattern = text(id);
    const std::size_t at = pattern.find("%d");
    // Only the first %d is replaced; a pattern without one comes back whole and value is dropped.
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + std::to_string(value) + pattern.substr(at + 2);
}

// One step of outline per 18 of font size, rounded: 34 gives 1.89 and so 2, while 8 gives 0.44 and
// is raised to 1.
int outlineFor(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize / 18.0f))); }

int buttonOutlineFor(float fontSize) { return std::max(2, outlineFor(fontSize)); }

void sizeOutlines(eng::Node* root) {
    if (!root) return;
    if (auto* label = dynamic_cast<eng::ui::Text*>(root)) {
        const eng::TextStyle& style = label->getStyle();
        // Labels without an outline stay without one.
        if (style.outlineWidth > 0 && style.outlineWidth != outlineFor(style.fontSize))
            label->enableOutline(style.outlineColor, outlineFor(style.fontSize));
    }
    for (eng::Node* child : root->getChildren()) sizeOutlines(child);
}

eng::ui::Text* addTitle(eng::Node* parent, int textId, float x, float y, float fontSize) {
    if (!parent) return nullptr;
    eng::ui::Text* title = eng::ui::Text::create("", "", fontSize);
    if (!title) return nullptr;
    title->setName("title");
    title->setTextColor(eng::Color4B(255, 248, 224, 255));
    title->enableOutline(eng::Color4B(122, 20, 50, 255), outlineFor(fontSize));
    // The words last: the title is set once, in its final colours, as the popup opens.
    title->setString(text(textId));
    title->setPosition(eng::Vec2(x, y));
    parent->addChild(title, 50);
    return title;
}

void fitWidth(eng::ui::Text* label, float width) {
    if (!label) return;
    const float w = label->getContentSize().width;
    // A text 400 wide in a width of 300 gets scale 0.75.
    label->setScale(w > width && w > 0 ? width / w : 1.0f);
}

}  // namespace popuptexts
