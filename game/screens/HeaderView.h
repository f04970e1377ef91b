#pragma once
// A screen whose header shows the lives and the gold ("LoginScene", "MainScene"); the shop
// refreshes it after a purchase.
class HeaderView {
public:
    virtual ~HeaderView() = default;
    virtual void updataLove() = 0;
    virtual void updataGold() = 0;
};
