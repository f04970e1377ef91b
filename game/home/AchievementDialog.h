#pragma once
// The achievements list: every goal of the table with its progress, completed goals first with
// their collect button, then those in progress, then the collected ones with their check mark.
#include <vector>

#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

namespace eng::ui {
class ListView;
}

class AchievementDialog : public eng::ui::Widget, public Closable {
public:
    static AchievementDialog* create();
    bool init() override;

    void closeTouch(eng::Ref* sender, TouchEventType type);
    void btnReceiveTouch(eng::Ref* sender, TouchEventType type);
    void addRewardEffect(const eng::Vec2& point, int amount);
    void animationClose() override;

    eng::ui::ListView* getList() const { return list_; }
    // The achievement ids in the order of the list's rows.
    std::vector<int> rowIds() const;
    // The row of achievement id, or null.
    eng::ui::Widget* rowOf(int id) const;
    eng::Node* layoutRoot() const { return frame_.root; }

protected:
    AchievementDialog() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    eng::ui::Widget* buildRow(eng::ui::Widget* model, int id, int& group);
    PopupFrame frame_;
    eng::ui::ListView* list_ = nullptr;
};
