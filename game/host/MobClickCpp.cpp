/*
 * Forwards level progress and events to a static kit pointer, dropping them while it is null. The
 * pointer is separate from the one in GameAnalytics, so a kit set there receives nothing from
 * here.
 */
#include "game/host/MobClickCpp.h"

namespace umeng {

AnalyticsKit* MobClickCpp::kit_ = nullptr;

void MobClickCpp::startLevel(const char* level) {
    if (kit_) kit_->startLevel(level);
}

void MobClickCpp::finishLevel(const char* level) {
    if (kit_) kit_->finishLevel(level);
}

void MobClickCpp::failLevel(const char* level) {
    if (kit_) kit_->failLevel(level);
}

void MobClickCpp::setUserLevel(int level) {
    if (kit_) kit_->setUserLevel(level);
}

void MobClickCpp::event(const char* id, const char* label) {
    if (kit_) kit_->event(id, label);
}

void MobClickCpp::setKit(AnalyticsKit* kit) { kit_ = kit; }

AnalyticsKit* MobClickCpp::getKit() { return kit_; }

}  // namespace umeng
