#pragma once
// A scrolling list of items laid out one after another (top to bottom or left to right) with a
// margin between them, centred across the list.
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng::ui {

class ListView : public ScrollView {
public:
    static ListView* create();
    bool init() override;

    void setDirection(Direction d) override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(std::size_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    // -1 when not an item of this list.
    long getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }

    // Places every item again (after an item changed its size).
    void doLayout();
    void requestDoLayout() { doLayout(); }
    void forceDoLayout() { doLayout(); }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    std::string getDescription() const override { return "ListView"; }

protected:
    ListView() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return ListView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    void onSizeChanged() override;

    std::vector<Widget*> items_;  // children of the inner container, in list order
    float margin_ = 0;
};

}  // namespace eng::ui
