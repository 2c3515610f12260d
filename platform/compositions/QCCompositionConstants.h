// The keys and values of the composition layer: the image-filter protocol, the composition's
// attributes and the attributes of its published input ports.
#pragma once

#include <QString>

// The protocol of compositions that take a picture and answer a picture. Composition files
// name it "image-filter".
inline const QString QCCompositionProtocolImageFilter =
    QStringLiteral("com.apple.QuartzComposer.protocol.image-filter");

inline const QString QCCompositionAttributeNameKey = QStringLiteral("name");
inline const QString QCCompositionAttributeCategoryKey = QStringLiteral("category");

// The protocol's ports: the input picture and the effect's centre as fractions of the
// picture's width and height.
inline const QString QCCompositionInputImageKey = QStringLiteral("_protocolInput_Image");
inline const QString QCCompositionInputXKey = QStringLiteral("_protocolInput_X");
inline const QString QCCompositionInputYKey = QStringLiteral("_protocolInput_Y");

// Attributes of an input port.
inline const QString QCPortAttributeTypeKey = QStringLiteral("type");
inline const QString QCPortAttributeNameKey = QStringLiteral("name");
inline const QString QCPortAttributeMinimumValueKey = QStringLiteral("minimumValue");
inline const QString QCPortAttributeMaximumValueKey = QStringLiteral("maximumValue");
inline const QString QCPortAttributeDefaultValueKey = QStringLiteral("defaultValue");
inline const QString QCPortAttributeMenuItemsKey = QStringLiteral("menuItems");

// Port types.
inline const QString QCPortTypeNumber = QStringLiteral("Number");
inline const QString QCPortTypeIndex = QStringLiteral("Index");
inline const QString QCPortTypeBoolean = QStringLiteral("Boolean");
inline const QString QCPortTypeColor = QStringLiteral("Color");
inline const QString QCPortTypeImage = QStringLiteral("Image");
