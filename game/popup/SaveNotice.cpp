/*
 * Polls the store for a failed save and puts one fading line of text on the running scene. watch()
 * schedules the polling job, which calls create() once the store grants the notice and then
 * removes itself. The line removes itself too, at the end of its action sequence.
 */
#include "game/popup/SaveNotice.h"

#include "engine/platform/KeyValueStore.h"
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
}  // namespace

eng::Node* create() {
    eng::ui::Text* line = eng::ui::Text::create(popuptexts::text(kSaveFailed), "", 30);
    if (!line) return nullptr;
    line->setName(kName);
    line->setTextColor(eng::Color4B(255, 236, 160, 255));
    line->enableOutline(eng::Color4B(60, 20, 0, 255), popuptexts::outlineFor(30));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    line->setPosition(eng::Vec2(win.width * 0.5f, win.height - 40));
    // The line stays for kShownSeconds, fades for half a second and then leaves its parent.
    line->runAction(eng::Sequence::create(eng::DelayTime::create(kShownSeconds), eng::FadeOut::create(0.5f),
                                          eng::RemoveSelf::create()));
    return line;
}

void watch(eng::KeyValueStore* store) {
    eng::Director* d = eng::Director::getInstance();
    if (!store) store = d->getKeyValueStore();
    if (!store) return;
    d->getScheduler()->schedule(
        [store](float) {
            // With no running scene the job returns before taking the notice, so it is kept for a
            // later tick.
            eng::Director* director = eng::Director::getInstance();
            eng::Scene* running = director->getRunningScene();
            if (!running || !store->hasFailedToSave()) return;
            // A refused notice also ends the job, as there is nothing left to show.
            if (!store->takeSaveFailureNotice()) {
                director->getScheduler()->unschedule(kJob, store);
                return;
            }
            if (eng::Node* notice = create()) running->addChild(notice, kOnTop);
            director->getScheduler()->unschedule(kJob, store);
        },
        store, 0.25f, false, kJob);
}

}  // namespace savenotice
