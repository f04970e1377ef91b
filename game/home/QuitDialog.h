#pragma once
// The question the back key asks on the bare home screen: quit the game, or stay. Quitting is the
// host's (after its exit advert); a host that cannot quit never gets the question.
#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

class QuitDialog : public eng::ui::Widget, public Closable {
public:
    static constexpr int kTitleText = 700;  // "Quit?"
    static constexpr int kQuitText = 701;
    static constexpr int kStayText = 702;
    static constexpr int kLineText = 705;  // what goes on while the player is away

    static QuitDialog* create();
    bool init() override;

    void animationClose() override;
    eng::Node* layoutRoot() const { return frame_.root; }

protected:
    QuitDialog() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    static constexpr float kHeartScale = 1.1f;
    static constexpr float kLineSize = 26;
    void composeBand(eng::Node* panel);

    PopupFrame frame_;
    bool answered_ = false;
};
