/*
 * Reader helpers that forward to the map: topics are created without parent and in the loading
 * state, and cross links and groups are added with the ends or members given.
 */
#include "formats/native/mind_map_filers.h"

#include "model/mind_map.h"

namespace mv {

TMindMapNode& TMVMindMapReaderBase::CreateTopic() {
  return Map().CreateTopic(nullptr, /*loading=*/true);
}

TCrossLink& TMVMindMapReaderBase::CreateCrossLink(TMindMapNode& source, TMindMapNode& target) {
  return Map().AddCrossLink(&source, &target);
}

TNodeGroup& TMVMindMapReaderBase::CreateGroup(const std::vector<TMindMapNode*>& members) {
  TNodeGroup& group = Map().AddGroup();
  group.AddMembers(members);
  return group;
}

}  // namespace mv
