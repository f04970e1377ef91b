#pragma once
// Pages side by side, one on show; a swipe turns to the next or previous page, easing over a
// short time. TURNING is raised when a turn ends on a page.
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng::ui {

class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    // A swipe longer than this fraction of the page width turns the page.
    static constexpr float kTurnFraction = 0.15f;
    static constexpr float kTurnSeconds = 0.3f;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, std::size_t index);
    void removePage(Widget* page);
    void removePageAtIndex(std::size_t index);
    void removeAllPages();
    const std::vector<Widget*>& getPages() const { return pages_; }
    Widget* getPage(std::size_t index) const { return index < pages_.size() ? pages_[index] : nullptr; }

    long getCurrentPageIndex() const { return current_; }
    // Turns to the page over kTurnSeconds (or the given time), easing out.
    void scrollToPage(long index, float seconds = kTurnSeconds);
    // Shows the page at once.
    void setCurrentPageIndex(long index);

    void addEventListener(ccPageViewCallback callback) { pageCallback_ = std::move(callback); }
    std::string getDescription() const override { return "PageView"; }

protected:
    PageView() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return PageView::create(); }
    void copyClonedWidgetChildren(const Widget* model) override;
    void onSizeChanged() override;
    void handleRelease() override;
    void onAutoScrollFinished() override;
    void layoutPages();

    std::vector<Widget*> pages_;
    long current_ = -1;
    ccPageViewCallback pageCallback_;
};

}  // namespace eng::ui
