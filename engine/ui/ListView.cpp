/*
 * Keeps a row or column of items in items_, which holds the list order, while the inner container
 * inherited from ScrollView holds the same widgets as children. A change to the items edits both
 * and then runs doLayout, as do a new size, direction or margin. doLayout measures the items,
 * sizes the inner container and places each item from its start edge. Scrolling itself is left to
 * ScrollView.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace eng::ui {

ListView* ListView::create() { return createAutoreleased<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    direction_ = Direction::VERTICAL;
    return true;
}

void ListView::setDirection(Direction d) {
    // A list runs one way only.
    ScrollView::setDirection(d == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
    // The stacking axis may have changed, so the old positions and inner size no longer hold.
    doLayout();
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(Widget* item, std::size_t index) {
    if (!item) return;
    // An index past the end appends: with 3 items, index 9 becomes 3.
    index = std::min(index, items_.size());
    inner_->addChild(item);
    items_.insert(items_.begin() + long(index), item);
    doLayout();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) return;
    Widget* item = items_[index];
    // The list entry goes first, as items_ holds plain pointers and removeChild may free the
    // widget.
    items_.erase(items_.begin() + long(index));
    inner_->removeChild(item, true);
    doLayout();
}

void ListView::removeLastItem() {
    // On an empty list size() - 1 would wrap round to a huge index.
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    items_.clear();
    // This also takes out children of the inner container that were added with addChild and are
    // not items.
    inner_->removeAllChildren();
    doLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    auto it = std::find(items_.begin(), items_.end(), child);
    // An item has to leave items_ too, or the next doLayout would touch a widget that is gone.
    // Other children take the plain path.
    if (it != items_.end()) {
        removeItem(std::size_t(it - items_.begin()));
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildren() { removeAllItems(); }

Widget* ListView::getItem(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

// A null item gives -1, since insertCustomItem never stores one; copyClonedWidgetChildren leans on
// this.
long ListView::getIndex(const Widget* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : long(it - items_.begin());
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    // The base class can change the size before init has made the inner container.
    if (inner_) doLayout();
}

void ListView::doLayout() {
    if (!inner_) return;
    bool vertical = direction_ != Direction::HORIZONTAL;
    float length = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Size s = items_[i]->getBoundingBox().size;
        // The margin counts between items only: heights 40, 60 and 50 with margin 10 give 40 + 70
        // + 60 = 170.
        length += (vertical ? s.height : s.width) + (i ? margin_ : 0);
    }
    Size innerSize = vertical ? Size(contentSize_.width, length) : Size(length, contentSize_.height);
    setInnerContainerSize(innerSize);
    // The size is read back because setInnerContainerSize never goes below the view: 170 of items
    // in a 300 high view gives 300, and the first item still starts at the top.
    Size in = inner_->getContentSize();
    // Vertical lists fill from the top, horizontal ones from the left.
    float cursor = vertical ? in.height : 0;
    for (Widget* item : items_) {
        Rect box = item->getBoundingBox();
        Vec2 shift = item->getPosition() - box.origin;  // from the box corner to the position
        Vec2 corner;
        if (vertical) {
            // From 300 with margin 10, an item 40 high gets its corner at 260, the cursor drops to
            // 250, and the next, 60 high, lands at 190.
            cursor -= box.size.height;
            corner = {(in.width - box.size.width) / 2, cursor};
            cursor -= margin_;
        } else {
            corner = {cursor, (in.height - box.size.height) / 2};
            cursor += box.size.width + margin_;
        }
        item->setPosition(corner + shift);
    }
}

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    if (auto* m = dynamic_cast<const ListView*>(model)) margin_ = m->margin_;
}

// Replaces the ScrollView version, which would copy the items as plain children and leave items_
// empty.
void ListView::copyClonedWidgetChildren(const Widget* model) {
    auto* m = dynamic_cast<const ListView*>(model);
    if (!m) return;
    for (Widget* item : m->items_) {
        auto* copy = static_cast<Widget*>(cloneNode(item));
        inner_->addChild(copy, item->getLocalZOrder());
        items_.push_back(copy);
    }
    for (Node* child : m->inner_->getChildren()) {
        // A child that is not a Widget casts to null, gets index -1 and so is copied here as well.
        if (m->getIndex(dynamic_cast<Widget*>(child)) < 0) inner_->addChild(cloneNode(child), child->getLocalZOrder());
    }
    doLayout();
}

}  // namespace eng::ui
