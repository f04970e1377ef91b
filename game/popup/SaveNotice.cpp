#include "game/popup/SaveNotice.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/CompositeActions.h"
#include "engine/time/InstantActions.h"
#include "engine/time/IntervalActions.h"
#include "engine/time/Scheduler.h"
#include "engine/ui/Text.h"
#include "game/popup/PopupTexts.h"

namespace savenotice {

namespace {
constexpr int kOnTop = 100000;  // above every popup and overlay
constexpr const char* kJob = "saveNotice";
using Notice = eng::KeyValueStore::Notice;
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

eng::Node* create(Notice notice, const std::string& movedTo) {
    eng::ui::Text* line = eng::ui::Text::create(words(notice, movedTo), "", 30);
    if (!line) return nullptr;
    line->setName(kName);
    line->setTextColor(eng::Color4B(255, 236, 160, 255));
    line->enableOutline(eng::Color4B(60, 20, 0, 255), popuptexts::outlineFor(30));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    popuptexts::fitWidth(line, win.width - 40);
    const float tall = line->getContentSize().height * line->getScaleY();
    line->setPosition(eng::Vec2(win.width * 0.5f, win.height - 20 - tall * 0.5f));
    const float shown = notice == Notice::saveFailed ? kShownSeconds : kLongShownSeconds;
    line->runAction(eng::Sequence::create(eng::DelayTime::create(shown), eng::FadeOut::create(0.5f),
                                          eng::RemoveSelf::create()));
    return line;
}

void watch(eng::KeyValueStore* store) {
    eng::Director* d = eng::Director::getInstance();
    if (!store) store = d->getKeyValueStore();
    if (!store) return;
    d->getScheduler()->schedule(
        [store](float) {
            eng::Scene* running = eng::Director::getInstance()->getRunningScene();
            // One notice at a time: the next waits until the last has gone.
            if (!running || running->getChildByName(kName)) return;
            const Notice notice = store->takeNotice();
            if (notice == Notice::none) return;
            if (eng::Node* shown = create(notice, store->getMovedAsidePath())) running->addChild(shown, kOnTop);
        },
        store, 0.25f, false, kJob);
}

}  // namespace savenotice
