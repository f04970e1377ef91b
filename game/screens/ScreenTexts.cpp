/*
 * Puts a string from the language table into a named Text widget; a widget of another type counts
 * as missing, since the cast gives null.
 */
#include "game/screens/ScreenTexts.h"

#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "game/data/swCsvMgr.h"

namespace screentexts {
bool fill(eng::Node* root, const char* name, int textId) {
    auto* text = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(root, name));
    if (!text) return false;
    text->setString(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(textId));
    return true;
}
}  // namespace screentexts
