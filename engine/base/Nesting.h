#pragma once
// How deep the nested data of a game file goes, measured without recursion, so that a damaged file
// (a layout of 20,000 nested children) is refused before any reader walks it on the stack.
#include <cstddef>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace eng {

// No game file comes near this: the deepest layout nests 14 levels.
constexpr std::size_t kMaxNesting = 64;

// The deepest nesting of arrays and objects in JSON text, strings skipped; counting stops past
// `limit`, so the answer is at most limit + 1.
std::size_t jsonNesting(std::string_view text, std::size_t limit = kMaxNesting);
// The deepest nesting of elements under node (node itself not counted); stops past `limit` too.
std::size_t xmlNesting(const pugi::xml_node& node, std::size_t limit = kMaxNesting);

}  // namespace eng
