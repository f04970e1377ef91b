#pragma once
// Missing or unreadable media are said once per kind and name ("picture", "frame", "sheet",
// "animation", "particles"), however often a frame asks for them again. The texture loader's thread
// reports here too.
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace eng {

class MissingMedia {
public:
    // Logs line the first time kind and name come; true when it did.
    bool report(const std::string& kind, const std::string& name, const std::string& line);
    bool wasReported(const std::string& kind, const std::string& name) const;
    // Forgets what was said (a test's clean start).
    void clear();

private:
    mutable std::mutex mutex_;
    std::set<std::pair<std::string, std::string>> said_;
};

}  // namespace eng
