#include "game/popup/SaveNotice.h"

#include <memory>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/CompositeActions.h"
#include "engine/time/InstantActions.h"
#include "engine/time/IntervalActions.h"
#include "engine/time/Scheduler.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/popup/PopupTexts.h"

namespace savenotice {

namespace {
constexpr int kOnTop = 100000;  // above every popup and overlay
constexpr const char* kJob = "saveNotice";
using Notice = eng::KeyValueStore::Notice;

float shownSeconds(Notice notice) { return notice == Notice::saveFailed ? kShownSeconds : kLongShownSeconds; }
}  // namespace

std::string words(Notice notice, const std::string& movedTo) {
    switch (notice) {
        case Notice::heldElsewhere: return popuptexts::text(kAlreadyRunning) + "\n" + popuptexts::text(kNotSavedHere);
        case Notice::newerFormat: return popuptexts::text(kNewerProfile);
        case Notice::movedAside: return popuptexts::text(kMovedAside) + "\n" + movedTo;
        case Notice::saveFailed: return popuptexts::text(kSaveFailed);
        case Notice::none: break;
    }
    return std::string();
}

namespace {

constexpr float kPad = 10;
constexpr float kBelowTop = 72;  // below the home screen's header

// The notice's line: on a dark band of its own below the home screen's header, readable over any
// screen. It keeps to the window's top centre when the window changes shape, and when it moves on
// to a screen laid out for another window.
class NoticeLine : public eng::ui::Text {
public:
    NoticeLine() = default;
    void place() {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        popuptexts::fitWidth(this, win.width - 60);
        const float tall = (getContentSize().height + 2 * kPad) * getScaleY();
        setPosition(eng::Vec2(win.width * 0.5f, win.height - kBelowTop - tall * 0.5f));
    }
    void onEnter() override {
        Text::onEnter();
        place();
    }
    void onViewResized() override { place(); }
};

}  // namespace

eng::Node* create(Notice notice, const std::string& movedTo) {
    auto* line = eng::createAutoreleased<NoticeLine>();
    if (!line) return nullptr;
    line->setFontSize(30);
    line->setString(words(notice, movedTo));
    line->setName(kName);
    line->setTextColor(eng::Color4B(255, 236, 160, 255));
    line->enableOutline(eng::Color4B(60, 20, 0, 255), popuptexts::outlineFor(30));
    const eng::Size size = line->getContentSize();
    eng::ui::Layout* band = eng::ui::Layout::create();
    band->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    band->setBackGroundColor(eng::Color3B(40, 16, 0));
    band->setBackGroundColorOpacity(220);
    band->setContentSize(eng::Size(size.width + 2 * kPad, size.height + 2 * kPad));
    band->setPosition(eng::Vec2(-kPad, -kPad));
    line->addChild(band, -1);
    line->setCascadeOpacityEnabled(true);
    line->place();
    line->runAction(eng::Sequence::create(eng::DelayTime::create(shownSeconds(notice)), eng::FadeOut::create(0.5f),
                                          eng::RemoveSelf::create()));
    return line;
}

namespace {

// The notice on screen. It goes with the screen that runs: one shown on the loading screen moves
// on to the home screen that replaces it, for the rest of its time.
struct Shown {
    eng::Node* node = nullptr;  // retained while shown
    float left = 0;
    ~Shown() { drop(); }
    void drop() {
        if (!node) return;
        if (node->getParent()) node->removeFromParent();
        node->release();
        node = nullptr;
    }
};

}  // namespace

void watch(eng::KeyValueStore* store) {
    eng::Director* d = eng::Director::getInstance();
    if (!store) store = d->getKeyValueStore();
    if (!store) return;
    auto shown = std::make_shared<Shown>();
    d->getScheduler()->schedule(
        [store, shown](float dt) {
            eng::Scene* running = eng::Director::getInstance()->getRunningScene();
            if (!running) return;
            if (shown->node) {
                shown->left -= dt;
                if (shown->left <= 0) {
                    shown->drop();
                } else if (shown->node->getParent() != running) {
                    if (shown->node->getParent()) shown->node->removeFromParentAndCleanup(false);
                    running->addChild(shown->node, kOnTop);
                }
                return;  // one notice at a time: the next waits until this one has gone
            }
            const Notice notice = store->takeNotice();
            if (notice == Notice::none) return;
            eng::Node* node = create(notice, store->getMovedAsidePath());
            if (!node) return;
            node->retain();
            shown->node = node;
            shown->left = shownSeconds(notice) + 0.5f;
            running->addChild(node, kOnTop);
        },
        store, 0.25f, false, kJob);
}

}  // namespace savenotice
