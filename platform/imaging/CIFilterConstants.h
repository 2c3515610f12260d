// The keys and values of filter attribute dictionaries, spelt as on the platform, so that
// code written against the platform's attribute dictionaries reads these unchanged.
#pragma once

#include <QString>

// Top-level keys of a filter's attributes.
inline const QString kCIAttributeFilterName = QStringLiteral("CIAttributeFilterName");
// Left out of the dictionary when the description has no display name and the class attributes
// give none, so readers must allow for its absence. Being inline, each constant here is one object
// shared by all files that include the header.
inline const QString kCIAttributeFilterDisplayName = QStringLiteral("CIAttributeFilterDisplayName");
inline const QString kCIAttributeFilterCategories = QStringLiteral("CIAttributeFilterCategories");
// Neither CIFilter::attributes() nor CIFilterInput::attributes() writes this key; class attributes
// can supply it.
inline const QString kCIAttributeDescription = QStringLiteral("CIAttributeDescription");

// Keys of one input's (or output's) description.
inline const QString kCIAttributeName = QStringLiteral("CIAttributeName");
// CIFilter::setValue reads this entry from the merged dictionary to choose its type check, so
// overriding it changes what an input accepts.
inline const QString kCIAttributeClass = QStringLiteral("CIAttributeClass");
inline const QString kCIAttributeType = QStringLiteral("CIAttributeType");
// Stored by setDefaults. An input left unset does not use this entry: CIFilterValues falls back to
// the default in the description itself.
inline const QString kCIAttributeDefault = QStringLiteral("CIAttributeDefault");
// Reports the lower limit only. Clamping uses CIFilterInput::minimum, so overriding this entry
// leaves the effective limit as it was; the same holds for the maximum.
inline const QString kCIAttributeMin = QStringLiteral("CIAttributeMin");
inline const QString kCIAttributeMax = QStringLiteral("CIAttributeMax");
// Slider bounds never restrict a value: with slider(0, 20) and max(100), a value of 50 reaches the
// build function as 50.
inline const QString kCIAttributeSliderMin = QStringLiteral("CIAttributeSliderMin");
inline const QString kCIAttributeSliderMax = QStringLiteral("CIAttributeSliderMax");
inline const QString kCIAttributeIdentity = QStringLiteral("CIAttributeIdentity");
inline const QString kCIAttributeDisplayName = QStringLiteral("CIAttributeDisplayName");

// Values of kCIAttributeClass, and the QVariant type each stands for.
inline const QString kCIClassImage = QStringLiteral("CIImage");                 // CIImagePtr
// These class names are compared as text in CIFilter::acceptsValue. A name that matches none of
// its cases accepts a value of any type, so a misspelt one turns the check off.
inline const QString kCIClassColor = QStringLiteral("CIColor");                 // CIColor
inline const QString kCIClassVector = QStringLiteral("CIVector");               // CIVector
inline const QString kCIClassNumber = QStringLiteral("NSNumber");               // bool, integer or double
// acceptsValue also takes the name "NSValue" for a QTransform.
inline const QString kCIClassTransform = QStringLiteral("NSAffineTransform");   // QTransform
inline const QString kCIClassString = QStringLiteral("NSString");               // QString
// CIFilterInput has no factory for this class, so such an input has its fields filled in directly.
inline const QString kCIClassData = QStringLiteral("NSData");                   // QByteArray
inline const QString kCIClassObject = QStringLiteral("NSObject");               // anything

// Values of kCIAttributeType.
inline const QString kCIAttributeTypeTime = QStringLiteral("CIAttributeTypeTime");
// The attribute types describe an input to whoever reads the dictionary; setValue checks the class
// alone. A scalar, a distance and an angle are all plain numbers to the code.
inline const QString kCIAttributeTypeScalar = QStringLiteral("CIAttributeTypeScalar");
inline const QString kCIAttributeTypeDistance = QStringLiteral("CIAttributeTypeDistance");
inline const QString kCIAttributeTypeAngle = QStringLiteral("CIAttributeTypeAngle");
inline const QString kCIAttributeTypeBoolean = QStringLiteral("CIAttributeTypeBoolean");
// Declaring an input as an integer does not round it: CIFilterValues::number returns 2.7 for 2.7,
// so a build function that needs a whole number converts it itself.
inline const QString kCIAttributeTypeInteger = QStringLiteral("CIAttributeTypeInteger");
inline const QString kCIAttributeTypeCount = QStringLiteral("CIAttributeTypeCount");
inline const QString kCIAttributeTypePosition = QStringLiteral("CIAttributeTypePosition");
inline const QString kCIAttributeTypeOffset = QStringLiteral("CIAttributeTypeOffset");
inline const QString kCIAttributeTypePosition3 = QStringLiteral("CIAttributeTypePosition3");
inline const QString kCIAttributeTypeRectangle = QStringLiteral("CIAttributeTypeRectangle");
inline const QString kCIAttributeTypeOpaqueColor = QStringLiteral("CIAttributeTypeOpaqueColor");
// The type CIFilterInput::color uses unless another is passed.
inline const QString kCIAttributeTypeColor = QStringLiteral("CIAttributeTypeColor");
inline const QString kCIAttributeTypeGradient = QStringLiteral("CIAttributeTypeGradient");
inline const QString kCIAttributeTypeImage = QStringLiteral("CIAttributeTypeImage");
inline const QString kCIAttributeTypeTransform = QStringLiteral("CIAttributeTypeTransform");

// Filter categories.
inline const QString kCICategoryDistortionEffect = QStringLiteral("CICategoryDistortionEffect");
// A filter may list several categories. A query for several narrows the answer to filters that
// carry all of them, so asking for colour adjustment and video gives no more names than asking for
// either alone.
inline const QString kCICategoryGeometryAdjustment = QStringLiteral("CICategoryGeometryAdjustment");
inline const QString kCICategoryCompositeOperation = QStringLiteral("CICategoryCompositeOperation");
inline const QString kCICategoryHalftoneEffect = QStringLiteral("CICategoryHalftoneEffect");
inline const QString kCICategoryColorAdjustment = QStringLiteral("CICategoryColorAdjustment");
inline const QString kCICategoryColorEffect = QStringLiteral("CICategoryColorEffect");
inline const QString kCICategoryTransition = QStringLiteral("CICategoryTransition");
inline const QString kCICategoryTileEffect = QStringLiteral("CICategoryTileEffect");
inline const QString kCICategoryGenerator = QStringLiteral("CICategoryGenerator");
inline const QString kCICategoryReduction = QStringLiteral("CICategoryReduction");
inline const QString kCICategoryGradient = QStringLiteral("CICategoryGradient");
inline const QString kCICategoryStylize = QStringLiteral("CICategoryStylize");
inline const QString kCICategorySharpen = QStringLiteral("CICategorySharpen");
inline const QString kCICategoryBlur = QStringLiteral("CICategoryBlur");
inline const QString kCICategoryVideo = QStringLiteral("CICategoryVideo");
inline const QString kCICategoryStillImage = QStringLiteral("CICategoryStillImage");
inline const QString kCICategoryInterlaced = QStringLiteral("CICategoryInterlaced");
inline const QString kCICategoryNonSquarePixels = QStringLiteral("CICategoryNonSquarePixels");
inline const QString kCICategoryHighDynamicRange = QStringLiteral("CICategoryHighDynamicRange");
// Not added automatically by the description or by attributes(); a filter that belongs here lists
// it with its other categories.
inline const QString kCICategoryBuiltIn = QStringLiteral("CICategoryBuiltIn");
inline const QString kCICategoryFilterGenerator = QStringLiteral("CICategoryFilterGenerator");

// Keys of the standard inputs and the output.
inline const QString kCIInputImageKey = QStringLiteral("inputImage");
// CIFilterInput::image defaults to inputImage, so a second picture input must pass its own key,
// such as this one.
inline const QString kCIInputBackgroundImageKey = QStringLiteral("inputBackgroundImage");
// CIFilter::valueForKey tests this key before the input keys, so an input of the same name could
// not be read through it.
inline const QString kCIOutputImageKey = QStringLiteral("outputImage");
