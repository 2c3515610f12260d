// The registration entry points of the platform filter families, one per file in this
// folder. registerAllFilterFamilies calls each once, from the registry's one-time
// initialisation; a new family adds its function here and a call in FilterFamilies.cpp.
#pragma once

namespace imaging {

class FilterRegistry;

void registerAllFilterFamilies(FilterRegistry& registry);

void registerCompositeOperationFilters(FilterRegistry& registry); // CompositeOperations.cpp
void registerGeometryFilters(FilterRegistry& registry);           // GeometryFilters.cpp
void registerGeneratorFilters(FilterRegistry& registry);          // GeneratorFilters.cpp
void registerBlendModeFilters(FilterRegistry& registry);          // BlendModeFilters.cpp
void registerColorAdjustmentFilters(FilterRegistry& registry);    // ColorAdjustmentFilters.cpp
void registerColorEffectFilters(FilterRegistry& registry);        // ColorEffectFilters.cpp
void registerLookFilters(FilterRegistry& registry);               // LookFilters.cpp
void registerGradientFilters(FilterRegistry& registry);           // GradientFilters.cpp
void registerTransitionFilters(FilterRegistry& registry);         // TransitionFilters.cpp
void registerDistortionFilters(FilterRegistry& registry);         // DistortionFilters.cpp
void registerGeometryAdjustmentFilters(FilterRegistry& registry); // GeometryAdjustmentFilters.cpp
void registerTileEffectFilters(FilterRegistry& registry);         // TileFilters.cpp
void registerBlurFilters(FilterRegistry& registry);               // BlurFilters.cpp
void registerSharpenFilters(FilterRegistry& registry);            // SharpenFilters.cpp
void registerStylizeFilters(FilterRegistry& registry);            // StylizeFilters.cpp
void registerHalftoneFilters(FilterRegistry& registry);           // HalftoneFilters.cpp

} // namespace imaging
