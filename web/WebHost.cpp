/*
 * Answers an exit advert request with a log line alone, changing no state.
 */
#include "web/WebHost.h"

#include "engine/base/Log.h"

void WebHost::showExitAdv() { eng::log("[host] exit advert: a page stays on the home screen"); }
