/*
 * Forwards level progress and events to a single static kit pointer that setKit swaps. Each
 * reporting call tests that pointer first, so whatever is reported while no kit is set is dropped,
 * not kept for later.
 */
#include "game/host/GameAnalytics.h"

namespace analytics {

AnalyticsKit* GameAnalytics::kit_ = nullptr;

void GameAnalytics::startLevel(const char* level) {
    if (kit_) kit_->startLevel(level);
}

void GameAnalytics::finishLevel(const char* level) {
    if (kit_) kit_->finishLevel(level);
}

void GameAnalytics::failLevel(const char* level) {
    if (kit_) kit_->failLevel(level);
}

void GameAnalytics::setUserLevel(int level) {
    if (kit_) kit_->setUserLevel(level);
}

void GameAnalytics::event(const char* id, const char* label) {
    if (kit_) kit_->event(id, label);
}

void GameAnalytics::setKit(AnalyticsKit* kit) { kit_ = kit; }

AnalyticsKit* GameAnalytics::getKit() { return kit_; }

}  // namespace analytics
