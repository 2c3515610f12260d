/*
 * Fills one registry with the platform's filters by handing the same reference to each family's
 * registration function in turn. The calls run in the order written, and a family left out of the
 * list adds nothing here.
 */
#include "imaging/filters/FilterFamilies.h"

namespace imaging {

void registerAllFilterFamilies(FilterRegistry& registry)
{
    registerCompositeOperationFilters(registry);
    registerGeometryFilters(registry);
    registerGeneratorFilters(registry);
    registerBlendModeFilters(registry);
    registerColorAdjustmentFilters(registry);
    registerColorEffectFilters(registry);
    registerLookFilters(registry);
    registerGradientFilters(registry);
    registerTransitionFilters(registry);
    registerDistortionFilters(registry);
    registerGeometryAdjustmentFilters(registry);
    registerTileEffectFilters(registry);
    registerBlurFilters(registry);
    registerSharpenFilters(registry);
    registerStylizeFilters(registry);
    registerHalftoneFilters(registry);
}

} // namespace imaging
