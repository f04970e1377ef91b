/*
 * Shows one sheet frame per colour type and, on each visit, turns itself against its parents so
 * that the shape stays upright.
 */
#include "game/chain/ColourSymbol.h"

#include <cmath>

#include "game/chain/BallTypes.h"

const char* ColourSymbol::frameOf(int type) {
    static const char* const frames[] = {"cbmark1.png", "cbmark2.png", "cbmark3.png", "cbmark4.png",
                                         "cbmark5.png", "cbmark6.png", "cbmark7.png"};
    // Type 1 takes frames[0] and type 7 frames[6]; 0 and the rainbow's 8 give null.
    return type >= 1 && type <= 7 ? frames[type - 1] : nullptr;
}

ColourSymbol* ColourSymbol::create(int type) { return eng::createAutoreleased<ColourSymbol>(type); }

bool ColourSymbol::init(int type) {
    const char* frame = frameOf(type);
    if (!frame || !Sprite::initWithSpriteFrameName(frame)) return false;
    type_ = type;
    setName("colourSymbol");
    return true;
}

bool ColourSymbol::setType(int type) {
    if (type == type_) return true;
    const char* frame = frameOf(type);
    if (!frame || !setSpriteFrame(frame)) return false;
    type_ = type;
    return true;
}

void ColourSymbol::visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) {
    // Undo whatever turn the parents add up to (node angles run clockwise).
    const float turned = std::atan2(parentToWorld.b, parentToWorld.a) * 57.29578f;
    // Parents turned 30 degrees clockwise give -30 here, which cancels them. It must be set before
    // Sprite::visit for this frame to be drawn upright.
    if (std::fabs(getRotation() - turned) > 0.01f) setRotation(turned);
    Sprite::visit(renderer, parentToWorld);
}
