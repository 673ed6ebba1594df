#pragma once
// Files compiled into the program (string tables, pictures, lists), found by resource name.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace mv {

struct EmbeddedResource {
  const char* name;
  std::string_view data;
};

// The bytes of the resource with this name (compared without regard to ASCII case), or nothing.
// The data lives for the whole process.
std::optional<std::string_view> FindResource(std::string_view name);

// Every resource name, in lookup order.
std::vector<std::string_view> ResourceNames();

namespace detail {
extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;
}  // namespace detail

}  // namespace mv
