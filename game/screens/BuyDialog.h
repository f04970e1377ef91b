#pragma once
// The lives shop: three offers of lives for gold. A purchase takes the gold, adds the lives past
// the usual five and flies one heart per life to the popup's counter.
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

namespace eng::ui {
class ListView;
class Text;
}  // namespace eng::ui

class BuyDialog : public eng::ui::Widget, public Closable {
public:
    struct shop_info {
        int price;
        int count;
        std::string icon;
    };
    static constexpr float kHeartGap = 0.2f;    // seconds between flying hearts
    static constexpr float kHeartFlight = 0.5f;

    static BuyDialog* create(int from);
    bool init(int from);

    void updateItem();
    void buyTouch(eng::Ref* sender, TouchEventType event);
    void buyMoveFun(eng::Node* heart);
    void cancleTouch(eng::Ref* sender, TouchEventType event);
    void animationClose() override;
    void animationCloseFun(eng::Node* node);

    const std::vector<shop_info>& offers() const { return offers_; }
    eng::ui::ListView* list() const { return list_; }
    eng::ui::Text* counter() const { return num_; }
    eng::Node* layoutRoot() const { return frame_.root; }
    int opener() const { return from_; }

protected:
    BuyDialog() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    PopupFrame frame_;
    std::vector<shop_info> offers_{{100, 1, "buylove1.png"}, {290, 3, "buylove3.png"}, {470, 5, "buylove5.png"}};
    eng::ui::ListView* list_ = nullptr;
    eng::ui::Text* num_ = nullptr;
    int from_ = 0;
};
