#pragma once
// The contrast of a button's words against its face, as a player sees them: the face is read from
// a frame drawn with the words hidden, the words' own colours from their style. Words read when their
// fill stands 3:1 from the face (button words are large text), or when an outline of 2 points or more
// rings every letter and the fill stands 4.5:1 from it: the ring is then the letters' own ground,
// whatever the face beneath. A ring of 1 point is too thin to be a ground.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace contrast {

inline double channel(double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double luminance(double r, double g, double b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
inline double ratio(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }
inline double luminance(const eng::Color4B& c) { return luminance(c.r, c.g, c.b); }

inline bool shown(const eng::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible() || n->getDisplayedOpacity() == 0) return false;
    return true;
}

// Every shown, non-empty text on a shown button under root: a button's title, and texts inside it.
inline void buttonTexts(eng::Node* root, std::vector<eng::ui::Text*>& out, bool inButton = false) {
    auto* button = dynamic_cast<eng::ui::Button*>(root);
    if (button && !button->getTitleText().empty())
        if (eng::ui::Text* t = button->getTitleRenderer(); t && shown(t)) out.push_back(t);
    const bool inside = inButton || button != nullptr;
    for (eng::Node* c : root->getChildren()) {
        auto* t = dynamic_cast<eng::ui::Text*>(c);
        if (inside && t && !t->getString().empty() && shown(t) && !(button && t == button->getTitleRenderer()))
            out.push_back(t);
        buttonTexts(c, out, inside);
    }
}

struct Reading {
    std::string text;
    double fillRatio = 0, outlineRatio = 0, fillToOutline = 0;
    int outlineWidth = 0;
    bool readable() const {
        return fillRatio >= 3.0 || (outlineWidth >= 2 && fillToOutline >= 4.5);
    }
};

// Draws root's running scene once with every button text hidden (draw returns the frame's pixels) and
// reads each text against the face beneath it.
inline std::vector<Reading> read(eng::Node* root, const std::function<eng::Image()>& draw) {
    std::vector<eng::ui::Text*> texts;
    buttonTexts(root, texts);
    for (eng::ui::Text* t : texts) t->setVisible(false);
    const eng::Image face = draw();
    for (eng::ui::Text* t : texts) t->setVisible(true);
    const eng::AffineTransform view = eng::Director::getInstance()->getDesignToFrameTransform();
    std::vector<Reading> out;
    for (eng::ui::Text* t : texts) {
        const eng::Size size = t->getContentSize();
        // The middle of the words' box, where the letters stand.
        const eng::Rect box = view.applyToRect(
            t->getNodeToWorldTransform().applyToRect({size.width * 0.1f, size.height * 0.25f, size.width * 0.8f, size.height * 0.5f}));
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = int(box.getMinY()); y < int(box.getMaxY()); ++y)
            for (int x = int(box.getMinX()); x < int(box.getMaxX()); ++x) {
                if (x < 0 || y < 0 || x >= face.width || y >= face.height) continue;
                const uint8_t* p = &face.pixels[(static_cast<size_t>(y) * face.width + x) * 4];
                r += p[0];
                g += p[1];
                b += p[2];
                ++n;
            }
        if (n == 0) continue;
        const double lf = luminance(r / n, g / n, b / n);
        // The node's colour tints fill and outline alike.
        const eng::TextStyle& s = t->getStyle();
        const eng::Color3B tint = t->getDisplayedColor();
        auto tinted = [&tint](const eng::Color4B& c) {
            return luminance(c.r * tint.r / 255.0, c.g * tint.g / 255.0, c.b * tint.b / 255.0);
        };
        Reading reading;
        reading.text = t->getString();
        reading.fillRatio = ratio(tinted(s.color), lf);
        reading.outlineWidth = s.outlineWidth;
        reading.outlineRatio = ratio(tinted(s.outlineColor), lf);
        reading.fillToOutline = ratio(tinted(s.color), tinted(s.outlineColor));
        out.push_back(reading);
    }
    return out;
}

}  // namespace contrast
