/*
 * Gives each page a slot one view width wide in the inner container and shows the slot of
 * current_. Adding or removing a page edits pages_ and the container together, corrects current_
 * and lays out again; current_ is -1 while there are no pages. ScrollView moves the container
 * during a drag, then handleRelease picks a page and scrollToPage eases to it. The end of that
 * scroll comes back through onAutoScrollFinished, which tells the listener.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

PageView* PageView::create() { return createAutoreleased<PageView>(); }

bool PageView::init() {
    if (!ScrollView::init()) return false;
    direction_ = Direction::HORIZONTAL;
    // A free fling could stop between two pages.
    inertiaEnabled_ = false;
    scrollBarEnabled_ = false;
    return true;
}

void PageView::addPage(Widget* page) { insertPage(page, pages_.size()); }

void PageView::insertPage(Widget* page, std::size_t index) {
    if (!page) return;
    index = std::min(index, pages_.size());
    inner_->addChild(page);
    pages_.insert(pages_.begin() + long(index), page);
    // A page put in at or before the current one pushes it along, so the same page stays on show:
    // current 2, insert at 1, current 3.
    if (current_ < 0) current_ = 0;
    else if (long(index) <= current_ && pages_.size() > 1) ++current_;
    layoutPages();
}

void PageView::removePage(Widget* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it != pages_.end()) removePageAtIndex(std::size_t(it - pages_.begin()));
}

void PageView::removePageAtIndex(std::size_t index) {
    if (index >= pages_.size()) return;
    Widget* page = pages_[index];
    pages_.erase(pages_.begin() + long(index));
    inner_->removeChild(page, true);
    // With 3 pages and the last one current, removing it leaves current 2 >= size 2, so it steps
    // back to 1. Removing the current page elsewhere keeps the index, which now names the next
    // page.
    if (long(index) < current_ || current_ >= long(pages_.size())) --current_;
    if (pages_.empty()) current_ = -1;
    layoutPages();
}

void PageView::removeAllPages() {
    pages_.clear();
    inner_->removeAllChildren();
    current_ = -1;
    layoutPages();
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    if (inner_) layoutPages();
}

void PageView::layoutPages() {
    float w = contentSize_.width;
    setInnerContainerSize(Size(w * float(std::max<std::size_t>(1, pages_.size())), contentSize_.height));
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i];
        Rect box = page->getBoundingBox();
        // Puts the page's box corner at its slot, whatever its anchor: the difference from corner
        // to position is kept.
        page->setPosition(Vec2(w * float(i), 0) + (page->getPosition() - box.origin));
    }
    inner_->setPosition(clampOffset({-w * float(std::max(0L, current_)), 0}));
}

void PageView::setCurrentPageIndex(long index) {
    if (pages_.empty()) return;
    current_ = std::clamp(index, 0L, long(pages_.size()) - 1);
    autoScrolling_ = false;
    inner_->setPosition(clampOffset({-contentSize_.width * float(current_), 0}));
}

void PageView::scrollToPage(long index, float seconds) {
    if (pages_.empty()) return;
    // The index changes when the turn starts, so during the easing it already names the target.
    current_ = std::clamp(index, 0L, long(pages_.size()) - 1);
    startAutoScroll({-contentSize_.width * float(current_), 0}, seconds);
}

void PageView::handleRelease() {
    // Read first, because the base call clears dragging_.
    bool wasDragging = dragging_;
    ScrollView::handleRelease();
    inertia_ = false;
    if (!wasDragging || pages_.empty() || contentSize_.width <= 0) return;
    // Where the current page has been dragged to, in page widths.
    float shift = (inner_->getPositionX() + contentSize_.width * float(current_)) / contentSize_.width;
    // With width 400 and page 1 current, a container at -480 gives (-480 + 400) / 400 = -0.2,
    // which turns to page 2. Past either end scrollToPage clamps the target, so the page eases
    // back.
    long target = current_;
    if (shift < -kTurnFraction) target = current_ + 1;
    else if (shift > kTurnFraction) target = current_ - 1;
    scrollToPage(target);
}

void PageView::onAutoScrollFinished() {
    if (pageCallback_) {
        auto cb = pageCallback_;
        cb(this, EventType::TURNING);
    }
}

void PageView::copyClonedWidgetChildren(const Widget* model) {
    auto* m = dynamic_cast<const PageView*>(model);
    if (!m) return;
    for (Widget* page : m->pages_) {
        auto* copy = static_cast<Widget*>(cloneNode(page));
        inner_->addChild(copy, page->getLocalZOrder());
        pages_.push_back(copy);
    }
    current_ = m->current_;
    layoutPages();
}

}  // namespace eng::ui
