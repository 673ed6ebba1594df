#pragma once
// Shared helpers of the native format tests: documents from a few lines of XML, topics by id,
// a property-by-property comparison of two maps.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_setup.h"
#include "model/mind_map.h"

namespace mv::test {

// A native document around the given content of "mindmap" (meta, topics, relations ...), with
// the root attributes given (default: this program's generator, document version 3).
std::string NativeDocument(
    std::string_view mindmapContent,
    std::string_view rootAttributes = R"(generator="MapvaneWin32" gen-version="1.0.0" doc-version="3")",
    bool withDoctype = true);

// Loads the text with LoadFromText (errors raised).
void Load(TMindMap& map, std::string_view text);
// Loads a fixture of tests/data/native.
void LoadFixture(TMindMap& map, std::string_view name);
std::string ReadFixture(std::string_view name);

// Topics in pre-order over the central themes: the ids a writer gives them.
std::vector<TMindMapNode*> PreOrder(const TMindMap& map);
// The topic with this pre-order id (fails the test when there is none).
TMindMapNode& TopicAt(const TMindMap& map, int id);

// Every difference between two maps in the properties a native document stores, one line each
// (empty when they agree): structure, texts, state, decorations, styles, attached elements, cross
// links, groups, map settings and selection.
std::vector<std::string> Differences(const TMindMap& a, const TMindMap& b);

}  // namespace mv::test
