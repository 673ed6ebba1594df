/*
 * Sets up the engine's shared registries once per process. The first call stores the front end's
 * error reporter, then registers styles, style sheets, filers, importers, word wrap, layout,
 * pictures and search in that order.
 */
#include "engine/engine_setup.h"

#include "formats/importers/import_registration.h"
#include "formats/native/filer_factory.h"
#include "layout/layout_services.h"
#include "model/map_services.h"
#include "images/image_store.h"
#include "search/map_search.h"
#include "styles/manager/style_manager.h"
#include "styling/sheet_application.h"
#include "styles/sheets/style_catalogue.h"
#include "layout/wrap/element_word_wrap.h"

namespace mv {

void InitializeEngine(const TEngineOptions& options) {
  // A function-local static runs its initialiser exactly once, also under concurrent first calls.
  static const bool initialized = [&options] {
    // Only the first call's options take effect; options passed on later calls are ignored.
    MapServices().reportError = options.reportError;
    RegisterBuiltInStyles(StyleSheetCatalogue());
    RegisterStyleSheetService(StyleSheetCatalogue());
    RegisterNativeFilers();
    RegisterImportFilers(FilerFactory());
    RegisterWordWrapServices();
    RegisterLayoutServices();
    RegisterPictureServices();
    RegisterSearchService();
    return true;
  }();
  (void)initialized;
}

}  // namespace mv
