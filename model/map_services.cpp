#include "model/map_services.h"

namespace mv {

// One instance, created on first call, shared by the whole process.
TMindMapServices& MapServices() {
  static TMindMapServices services;
  return services;
}

}  // namespace mv
