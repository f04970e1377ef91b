/*
 * Plays a one-shot coin animation over the running scene and hands control back through a
 * callback, and gives popups small helpers for number text, label text and finding out which
 * screen lies beneath. The scene is looked up afresh on each call, so nothing is kept between
 * calls.
 */
#include "game/home/RewardEffects.h"

#include <cstdio>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/chain/ChainMedia.h"

std::string formatWithCommas(int n) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", n);
    // The sign is copied first and left out of the grouping, so -123456 becomes -123,456 and not
    // -,123,456.
    const int first = digits[0] == '-' ? 1 : 0;
    std::string text(digits, digits + first);
    for (int i = first; i < length; ++i) {
        if (i > first && (length - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

namespace rewards {

namespace {
eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
}  // namespace

eng::Node* playCoinRain(int z, std::function<void()> done) {
    eng::Scene* scene = running();
    // With no running scene there is nothing to play on, and done is not called.
    if (!scene) return nullptr;
    eng::Node* rain = chainmedia::animation("FrameAnimation/jinbidiaoluo/jinbidiaoluo.csb", "jinbidiaoluo");
    if (!rain || !chainmedia::player(rain)) {
        if (done) {
            // A helper node with a zero delay carries the callback, so done runs after this
            // function has returned and not inside the caller's own call.
            eng::Node* later = eng::Node::create();
            scene->addChild(later);
            later->runAction(eng::Sequence::create(eng::DelayTime::create(0.0f), eng::CallFunc::create([later, done] {
                                                       later->removeFromParent();
                                                       done();
                                                   })));
        }
        return nullptr;
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    rain->setPosition(eng::Vec2(win.width / 2 - 50, win.height));
    scene->addChild(rain, z);
    // AnimationEnd: only the completed movement (type 1) ends the rain.
    chainmedia::playOnceWithEvents(rain, "Animation1", [done](eng::Node* armature, int type, const std::string&) {
        if (type != 1) return;
        armature->removeFromParent();
        if (done) done();
    });
    return rain;
}

// Only direct children of the scene are searched by name.
bool isOverHome() { return running() && running()->getChildByName("LoginScene"); }
bool isOverLevel() { return running() && running()->getChildByName("GameScene"); }

// The two label classes are tried in turn; null or another kind of node is left as it is.
void setLabel(eng::Node* label, const std::string& text) {
    if (auto* t = dynamic_cast<eng::ui::Text*>(label))
        t->setString(text);
    else if (auto* a = dynamic_cast<eng::ui::TextAtlas*>(label))
        a->setString(text);
}

}  // namespace rewards
