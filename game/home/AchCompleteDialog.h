#pragma once
// The notice of a completed achievement: a banner that drops from the top edge after a level ends,
// with no mask, so the screen beneath stays usable. Collecting it pays the reward and brings the
// next waiting notice.
#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

class AchCompleteDialog : public eng::ui::Widget, public Closable {
public:
    static constexpr int kNoticeZ = 101;
    static constexpr int kDropTag = 61;

    static AchCompleteDialog* create(int id);
    bool init(int id);

    void getTouch(eng::Ref* sender, TouchEventType type);
    void animationClose() override;
    void animationCloseFun(eng::Node* node);

    // The slot machine or the gift boxes are up: a notice waits above the window until they go.
    static bool rewardUp();
    bool isWaiting() const { return root_ && !root_->isVisible(); }

    // Opens the first waiting notice on the running scene; false when none waits.
    static bool showNext();

    void onViewResized() override;
    // Where the banner rests (its centre), under the window's top edge, and where it waits above it.
    eng::Vec2 restPlace() const;
    eng::Vec2 abovePlace() const;

    int getId() const { return id_; }
    // The achievement's words (its line, the reward's figure), one a frame after the notice opens.
    static constexpr int kWordSteps = 2;
    bool areWordsLaidOut() const { return wordsLaidOut_ >= kWordSteps; }
    eng::Node* layoutRoot() const { return root_; }

protected:
    AchCompleteDialog() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void layOutWords();
    int id_ = 0;
    int wordsLaidOut_ = 0;
    eng::Node* root_ = nullptr;
    bool collected_ = false;
    float bannerHeight_ = 0;
};
