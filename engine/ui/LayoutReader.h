#pragma once
// Builds widget trees from layout files ("Ui/....csb", our JSON layout format). A file that cannot
// be read or does not follow the format logs one line and gives no tree; a missing picture logs
// its own line and leaves that picture empty.
#include <cstddef>
#include <map>
#include <string>

#include "engine/scene/Node.h"

namespace eng::ui {

class LayoutReader {
public:
    // Reads the file through the director's file search; the tree comes auto-released.
    static Node* createNode(const std::string& path);
    // Picture files (or frames) to show instead of the ones the file names, by the file's name; one
    // swapped for an empty name is left out (its node keeps the size the file gives it).
    using PictureSwaps = std::map<std::string, std::string>;
    // The same, each picture named in swaps replaced before it loads: the file's own is never read.
    static Node* createNode(const std::string& path, const PictureSwaps& swaps);
    // The same for layout text in memory; sourceName is for the log.
    static Node* createNodeFromText(const std::string& text, const std::string& sourceName);
    // How many trees have been built from layouts so far: what a scene builds in play shows here.
    static std::size_t builtCount();
};

}  // namespace eng::ui
