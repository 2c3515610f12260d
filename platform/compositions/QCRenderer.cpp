/*
 * Turns a composition and its input values into one image. setValue converts a value to its port's
 * type before storing it, so later steps can rely on the types in m_values. renderAtTime then
 * walks the nodes in order, has resolve work out what each filter setting receives, and keeps the
 * filter's output for the nodes that follow. The input values outlast a render, so one renderer
 * can give frames for several times.
 */
#include "compositions/QCRenderer.h"

#include "compositions/QCCompositionConstants.h"

#include "imaging/CIColor.h"
#include "imaging/CIFilter.h"
#include "imaging/CIVector.h"

#include <QColor>
#include <QTransform>

#include <cmath>
#include <vector>

namespace {

// The value a port takes, converted to the port's type; invalid when it does not fit.
QVariant valueForPort(const QCComposition::Port& port, const QVariant& value)
{
    if (port.type == QCPortTypeImage) {
        if (value.metaType() != QMetaType::fromType<CIImagePtr>() || !value.value<CIImagePtr>())
            return {};
        return value;
    }
    // Colors are kept as QColor whichever of the two types came in; resolve turns them back into
    // CIColor for the filters.
    if (port.type == QCPortTypeColor) {
        if (value.metaType() == QMetaType::fromType<CIColor>()) {
            const CIColor c = value.value<CIColor>();
            return QColor::fromRgbF(float(c.red()), float(c.green()), float(c.blue()), float(c.alpha()));
        }
        if (value.typeId() == QMetaType::QColor && value.value<QColor>().isValid())
            return value;
        return {};
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number) || value.typeId() == QMetaType::QString)
        return {};
    if (port.type == QCPortTypeBoolean)
        return number != 0;
    // Rounds to the nearest whole number, halves away from zero, so 2.5 gives 3. The clamp comes
    // before the cast because a double outside the range of int has no defined conversion.
    if (port.type == QCPortTypeIndex)
        return int(std::clamp(std::round(number), -1e6, 1e6));
    return number;
}

} // namespace

std::unique_ptr<QCRenderer> QCRenderer::initOffScreenWithSize(const QSizeF& size, const QCCompositionPtr& composition)
{
    const bool usable = std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0
        && size.height() > 0 && size.width() <= kMaxSide && size.height() <= kMaxSide;
    if (!composition || !usable)
        return nullptr;
    return std::unique_ptr<QCRenderer>(new QCRenderer(size, composition));
}

// Relies on initOffScreenWithSize for a non-null composition; the methods use m_composition
// without testing it.
QCRenderer::QCRenderer(const QSizeF& size, QCCompositionPtr composition)
    : m_size(size), m_composition(std::move(composition))
{
}

bool QCRenderer::setValue(const QVariant& value, const QString& inputKey)
{
    const QCComposition::Port* port = m_composition->port(inputKey);
    if (!port)
        return false;
    const QVariant converted = valueForPort(*port, value);
    if (!converted.isValid())
        return false;
    m_values.insert(inputKey, converted);
    return true;
}

QVariant QCRenderer::valueForInputKey(const QString& inputKey) const
{
    const auto it = m_values.constFind(inputKey);
    if (it != m_values.constEnd())
        return *it;
    return m_composition->attributesForInputKey(inputKey).value(QCPortAttributeDefaultValueKey);
}

double QCRenderer::numberForInputKey(const QString& inputKey) const
{
    return valueForInputKey(inputKey).toDouble();
}

QVariant QCRenderer::resolve(const QCComposition::Value& value, double time, const std::vector<CIImagePtr>& outputs) const
{
    using Kind = QCComposition::Value::Kind;
    switch (value.kind) {
    case Kind::Constant:
        return value.constant;
    case Kind::Time:
        return time;
    case Kind::Node: {
        // A node may read only nodes before it: a later one's slot is still null and would give an
        // invalid value.
        const CIImagePtr image = outputs[std::size_t(value.node)];
        return image ? QVariant::fromValue(image) : QVariant();
    }
    case Kind::Input: {
        const QVariant v = valueForInputKey(value.input);
        if (v.typeId() == QMetaType::QColor) {
            const QColor c = v.value<QColor>().toRgb();
            return QVariant::fromValue(CIColor(c.redF(), c.greenF(), c.blueF(), c.alphaF()));
        }
        return v;
    }
    case Kind::Vector:
    case Kind::Transform: {
        std::vector<double> c;
        c.reserve(value.components.size());
        for (const QCComposition::Component& part : value.components) {
            // A component is a literal or an input's number, optionally scaled by the frame: 0.5
            // with Scale::Width is 400 in a frame 800 wide.
            double v = part.input.isEmpty() ? part.constant : numberForInputKey(part.input);
            if (part.scale == QCComposition::Component::Scale::Width)
                v *= m_size.width();
            else if (part.scale == QCComposition::Component::Scale::Height)
                v *= m_size.height();
            c.push_back(v);
        }
        // The first four numbers are the matrix and the last two the shift, so a transform needs
        // six components.
        if (value.kind == Kind::Transform)
            return QVariant::fromValue(QTransform(c[0], c[1], c[2], c[3], c[4], c[5]));
        return QVariant::fromValue(CIVector(std::move(c)));
    }
    }
    return {};
}

bool QCRenderer::renderAtTime(double time, const QVariantMap&)
{
    // Dropped first, so that a failed render leaves no picture instead of the previous frame.
    m_snapshot = nullptr;
    const std::vector<QCComposition::Node>& nodes = m_composition->nodes();
    // Each node's filter reads the lazy outputs of the nodes before it: the whole
    // composition becomes one image graph, computed only when the snapshot is drawn.
    std::vector<CIImagePtr> outputs(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::unique_ptr<CIFilter> filter = CIFilter::filterWithName(nodes[i].filter);
        if (!filter)
            return false; // unregistered since the composition loaded
        // Defaults go in before the settings, which they would otherwise overwrite.
        filter->setDefaults();
        for (const auto& [key, value] : nodes[i].settings)
            filter->setValue(key, resolve(value, time, outputs));
        outputs[i] = filter->outputImage();
    }
    // The result is the node the composition names, not simply the last one built.
    const CIImagePtr output = outputs[std::size_t(m_composition->outputNode())];
    if (!output)
        return false;
    const QRectF frame(QPointF(0, 0), m_size);
    // Cropping also bounds an output of unlimited extent, such as a plain color.
    CIImagePtr snapshot = output->imageByCroppingToRect(frame);
    // A result smaller than the frame lies over transparency, so the snapshot always has
    // the frame's extent.
    if (snapshot->extent() != frame)
        snapshot = snapshot->imageByCompositingOverImage(
            CIImage::imageWithColor(CIColor(0, 0, 0, 0))->imageByCroppingToRect(frame));
    m_snapshot = snapshot;
    return true;
}
