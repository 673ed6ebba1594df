#include "engine/engine_setup.h"

#include "formats/importers/import_registration.h"
#include "formats/native/filer_factory.h"
#include "layout/layout_services.h"
#include "model/map_services.h"
#include "render/images/image_store.h"
#include "search/map_search.h"
#include "styling/manager/style_manager.h"
#include "styling/sheets/sheet_application.h"
#include "styling/sheets/style_catalogue.h"
#include "styling/wrap/element_word_wrap.h"

namespace mv {

void InitializeEngine(const TEngineOptions& options) {
  // A function-local static runs its initialiser exactly once, also under concurrent first calls.
  static const bool initialized = [&options] {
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
