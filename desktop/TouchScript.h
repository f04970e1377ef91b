#pragma once
// A file of timed touches for the launcher to replay, one touch event a line:
//
//   # frame  kind  id  x    y
//   30       down  0   640  500
//   34       move  0   700  520
//   40       up    0   700  520
//
// frame counts the frames the launcher runs, from 1; the event is delivered at the start of that
// frame. kind is down, move, up or cancel; id tells fingers apart; x and y are design points, origin
// bottom-left. Blank lines and lines starting with '#' are skipped. Events need not be in order.
// A line "# design WxH" says the design size the script was played at: the chains and shooters lie
// elsewhere on another one, and the same touches play another game there.
// A recorded script keeps every point to the last bit of its float: an aim off by a hundredth of a
// point can miss a gap a few hundred frames later, and the replay then plays another game.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Director;
}

struct ScriptedTouch {
    enum class Kind { Down, Move, Up, Cancel };
    long frame = 0;
    Kind kind = Kind::Down;
    int id = 0;
    eng::Vec2 location;
};

class TouchScript {
public:
    // False with error set ("line N: why") when a line does not read; nothing is kept then.
    bool parse(const std::string& text, std::string& error);
    // A file that is not a regular one, or larger than kMaxBytes, is refused unread.
    bool load(const std::string& path, std::string& error);
    static constexpr std::size_t kMaxBytes = std::size_t(4) << 20;

    // Queues the events of the given frame with the director.
    void deliver(long frame, eng::Director* director) const;

    // The design size the script names (zero when it names none).
    const eng::Size& design() const { return design_; }
    // Empty, or a warning that the script was played at another design size than this one.
    std::string designWarning(const eng::Size& running) const;
    // The line that names the design size.
    static std::string designLine(const eng::Size& design);

    // One line of a script, ending in a newline, that parse() reads back to the same event.
    static std::string line(const ScriptedTouch& t);

    const std::vector<ScriptedTouch>& events() const { return events_; }
    long lastFrame() const;

private:
    std::vector<ScriptedTouch> events_;  // sorted by frame, file order within a frame
    eng::Size design_;
};
