#pragma once
// Shared pieces of the reader limit tests: hostile inputs built in memory, and the checks every
// map must pass afterwards.
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/engine_setup.h"
#include "model/mind_map.h"

namespace mv::test {

// The size of the huge attribute or line in the tests: every step of reading is linear, and at
// this size anything worse than linear would not finish. (The same tests pass at 100 MB; that
// takes too long under the sanitizers for every run.)
inline constexpr std::size_t kHugeValueBytes = std::size_t{16} << 20;

std::string Repeat(std::string_view piece, std::size_t count);

// The native document around `mindmapContent` (meta, topics, relations ...).
std::string NativeDocument(std::string_view mindmapContent);

// Every topic is reached once from the central themes, cross links and groups refer to topics of
// the map, and every text and note is valid UTF-8. Reports failures through GoogleTest.
void ExpectSoundMap(const TMindMap& map);

// The depth of the deepest topic (0 for central themes), without recursion.
int MaxDepth(const TMindMap& map);

// The files of a folder, each as "name:size", to show that opening a document wrote nothing
// beside it.
std::set<std::string> FolderListing(const std::filesystem::path& folder);

// True for valid UTF-8 without NUL characters.
bool IsValidUtf8(std::string_view text);

}  // namespace mv::test
