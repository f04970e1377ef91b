#pragma once
// Builds widget trees from layout files ("Ui/....csb", our JSON layout format). A file that cannot
// be read or does not follow the format logs one line and gives no tree; a missing picture logs
// its own line and leaves that picture empty.
#include <string>

#include "engine/scene/Node.h"

namespace eng::ui {

class LayoutReader {
public:
    // Reads the file through the director's file search; the tree comes auto-released.
    static Node* createNode(const std::string& path);
    // The same for layout text in memory; sourceName is for the log.
    static Node* createNodeFromText(const std::string& text, const std::string& sourceName);
};

}  // namespace eng::ui
