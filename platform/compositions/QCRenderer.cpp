#include "compositions/QCRenderer.h"

#include "compositions/QCCompositionConstants.h"

std::unique_ptr<QCRenderer> QCRenderer::initOffScreenWithSize(const QSizeF& size, const QCCompositionPtr& composition)
{
    if (!composition || size.isEmpty())
        return nullptr;
    return std::unique_ptr<QCRenderer>(new QCRenderer(size, composition));
}

QCRenderer::QCRenderer(const QSizeF& size, QCCompositionPtr composition)
    : m_size(size), m_composition(std::move(composition))
{
}

bool QCRenderer::setValue(const QVariant& value, const QString& inputKey)
{
    if (!m_composition->inputKeys().contains(inputKey))
        return false;
    m_values.insert(inputKey, value);
    return true;
}

QVariant QCRenderer::valueForInputKey(const QString& inputKey) const
{
    if (m_values.contains(inputKey))
        return m_values.value(inputKey);
    return m_composition->attributesForInputKey(inputKey).value(QCPortAttributeDefaultValueKey);
}

bool QCRenderer::renderAtTime(double, const QVariantMap&)
{
    return false;
}
