#pragma once
// How each popup differs from the others: its name, layout, panel picture, mask and opening.
#include <cstdint>

struct PopupStyle {
    enum class Opening { Scale, Slide, None };

    const char* name;          // node name; empty for none
    const char* layout;        // layout file
    const char* panel;         // the panel whose height the closing drop uses
    const char* panelPicture;  // picture file loaded into the panel
    float maskFade;            // seconds the mask takes to darken
    uint8_t maskOpacity;
    bool maskCloses;           // a touch released on the mask closes the popup
    Opening opening;
    float slideTime;           // slide openings: seconds to the resting point
    float slideRestLift;       // slide openings: resting point above the window centre
    const char* maskName;      // empty: the mask is not named
    bool fadeMaskOnClose;      // the mask fades out with the drop
    // The panel itself sits at the window centre, scales open and drops out, not the layout root.
    bool panelMoves = false;
};

namespace popups {
extern const PopupStyle kBuyDialog;
extern const PopupStyle kLevelUpDialog;
extern const PopupStyle kWinDialog;
extern const PopupStyle kGameOverLayer;
extern const PopupStyle kGamePauseLayer;
extern const PopupStyle kResurrection;
extern const PopupStyle kSettingLayer;
extern const PopupStyle kHelpLayer;
extern const PopupStyle kSignDialog;
extern const PopupStyle kAchievementDialog;
extern const PopupStyle kGiftDialog;
extern const PopupStyle kSlotDialog;
extern const PopupStyle kQuitDialog;
}  // namespace popups
