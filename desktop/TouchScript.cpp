/*
 * Reads timed touches from text, queues them with the director frame by frame, and writes single
 * events back as script lines. load() checks and reads the file, then hands its text to parse(),
 * which sorts the events by frame; deliver() and lastFrame() rely on that order. deliver() keeps
 * no position, so frames may be asked for in any order, but asking twice queues the same touches
 * twice. The design size serves only for the warning: points are passed on unscaled.
 */
#include "desktop/TouchScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/Director.h"

// Works on locals and moves them into the members at the very end, so a bad line leaves an earlier
// script in place.
bool TouchScript::parse(const std::string& text, std::string& error) {
    std::vector<ScriptedTouch> read;
    eng::Size design;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the carriage return of a Windows line end; it would make a blank line
        // look filled and spoil the match of the design line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line[first] == '#') {
            float w = 0, h = 0;
            char end = 0;
            // The trailing %c catches leftovers: "# design 1280x720" yields 2, while any further
            // character yields 3 and the line counts as a plain comment. A later design line
            // replaces an earlier one.
            if (std::sscanf(line.c_str() + first, "# design %fx%f%c", &w, &h, &end) == 2 && w > 0 && h > 0)
                design = eng::Size(w, h);
            continue;
        }
        std::istringstream fields(line);
        ScriptedTouch t;
        std::string kind;
        float x = 0, y = 0;
        std::string rest;
        // The second read must fail: a sixth field, as in "30 down 0 640 500 1", makes the line an
        // error.
        if (!(fields >> t.frame >> kind >> t.id >> x >> y) || (fields >> rest)) {
            error = "line " + std::to_string(number) + ": expected \"frame kind id x y\"";
            return false;
        }
        if (t.frame < 1) {
            error = "line " + std::to_string(number) + ": frames count from 1";
            return false;
        }
        if (kind == "down") t.kind = ScriptedTouch::Kind::Down;
        else if (kind == "move") t.kind = ScriptedTouch::Kind::Move;
        else if (kind == "up") t.kind = ScriptedTouch::Kind::Up;
        else if (kind == "cancel") t.kind = ScriptedTouch::Kind::Cancel;
        else {
            error = "line " + std::to_string(number) + ": unknown kind \"" + kind + "\" (down, move, up, cancel)";
            return false;
        }
        t.location = eng::Vec2(x, y);
        read.push_back(t);
    }
    // Stable, because a down and an up of one finger may share a frame and must reach the director
    // in file order.
    std::stable_sort(read.begin(), read.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    events_ = std::move(read);
    design_ = design;
    return true;
}

std::string TouchScript::designWarning(const eng::Size& running) const {
    // No warning without a named design size, or when both sides agree to within half a point,
    // which absorbs the rounding of the printed size.
    if (design_.width <= 0 || (std::fabs(design_.width - running.width) < 0.5f && std::fabs(design_.height - running.height) < 0.5f))
        return {};
    char text[200];
    std::snprintf(text, sizeof text,
                  "the touches were played at a %gx%g design and this run's is %gx%g: they may play another game "
                  "(a frame of the same shape replays them)",
                  double(design_.width), double(design_.height), double(running.width), double(running.height));
    return text;
}

std::string TouchScript::designLine(const eng::Size& design) {
    char text[64];
    std::snprintf(text, sizeof text, "# design %gx%g\n", double(design.width), double(design.height));
    return text;
}

std::string TouchScript::line(const ScriptedTouch& t) {
    const char* kind = "down";
    switch (t.kind) {
        case ScriptedTouch::Kind::Down: kind = "down"; break;
        case ScriptedTouch::Kind::Move: kind = "move"; break;
        case ScriptedTouch::Kind::Up: kind = "up"; break;
        case ScriptedTouch::Kind::Cancel: kind = "cancel"; break;
    }
    // Nine significant digits bring any float back unchanged.
    char text[96];
    std::snprintf(text, sizeof text, "%ld %s %d %.9g %.9g\n", t.frame, kind, t.id, double(t.location.x),
                  double(t.location.y));
    return text;
}

bool TouchScript::load(const std::string& path, std::string& error) {
    // A device or a folder is no script (/dev/zero never ends), and no level's touches come near
    // the cap: what is read stops there whatever the file claims.
    std::error_code why;
    // The error_code overloads report failure through why instead of throwing; a path that cannot
    // be examined counts as not regular.
    if (!std::filesystem::is_regular_file(path, why)) {
        error = std::filesystem::exists(path, why) ? "not a file" : "cannot open " + path;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // One byte more than the cap is asked for: if that byte arrives too, the file is too large. A
    // shorter file ends the read early, and gcount() gives its true length.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes >> 20) + " MB: not a touch script";
        return false;
    }
    return parse(text, error);
}

void TouchScript::deliver(long frame, eng::Director* director) const {
    // Finds the first event not before this frame. With events at 30, 34 and 40, frame 34 starts
    // at the second and stops at the third; frame 35 lands on 40 and queues nothing.
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const ScriptedTouch& t, long f) { return t.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) {
        switch (it->kind) {
            case ScriptedTouch::Kind::Down: director->queueTouchBegan(it->id, it->location); break;
            case ScriptedTouch::Kind::Move: director->queueTouchMoved(it->id, it->location); break;
            case ScriptedTouch::Kind::Up: director->queueTouchEnded(it->id, it->location); break;
            case ScriptedTouch::Kind::Cancel: director->queueTouchCancelled(it->id, it->location); break;
        }
    }
}

// The last element has the highest frame thanks to the sort; 0 can mean an empty script because
// real frames start at 1.
long TouchScript::lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
