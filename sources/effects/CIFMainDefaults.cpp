// The engine's answers about defaults that depend on the picture; the process-wide table
// behind them is DefaultParameters.
#include "CIFMain.h"

#include "DefaultParameters.h"

std::optional<QVariantMap> CIFMain::CIFDefaultParametersForFilterName(const QString& name,
                                                                      const QSizeF& pictureSize) const
{
    return DefaultParameters::CIFDefaultParametersForFilterName(name, pictureSize);
}

float CIFMain::actualValueFromPercents(const QString& text, const QSizeF& pictureSize) const
{
    return DefaultParameters::actualValueFromPercents(text, pictureSize);
}

std::optional<CIVector> CIFMain::vectorFromNumberArray(const QVariantList& array) const
{
    return DefaultParameters::vectorFromNumberArray(array);
}

bool CIFMain::sizeDependentParameter(const QString& key, const QString& filterName) const
{
    return DefaultParameters::sizeDependentParameter(key, filterName);
}
