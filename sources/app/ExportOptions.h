#pragma once

#include <QString>
#include <QVariantMap>

class Preferences;

// The stored export options: "KQExportJPEGOptions" for JPEG, "KQExportOptions" for PDF, TIFF,
// GIF and PNG, each a dictionary in the preferences with the keys below.
namespace ExportOptions {

inline const QString optionsKey = QStringLiteral("KQExportOptions");
inline const QString jpegOptionsKey = QStringLiteral("KQExportJPEGOptions");

inline const QString bleedsSizeKey = QStringLiteral("BleedsSize");       // points
inline const QString printCutMarksKey = QStringLiteral("PrintCutMarks");
inline const QString useBleedsKey = QStringLiteral("UseBleeds");
inline const QString resolutionKey = QStringLiteral("Resolution");
inline const QString ditherTransparencyKey = QStringLiteral("DitherTransparency"); // GIF
inline const QString imageInterlacedKey = QStringLiteral("ImageInterlaced");       // PNG
inline const QString compressionFactorKey = QStringLiteral("CompressionFactor");   // JPEG, ten times the quality
inline const QString tiffCompressionKey = QStringLiteral("NSTIFFCompression");     // the TIFF compression tag
inline const QString useBackgroundColorKey = QStringLiteral("UseBackgroundColor");
inline const QString imageSizeWidthKey = QStringLiteral("ImageSizeWidth");
inline const QString imageSizeHeightKey = QStringLiteral("ImageSizeHeight");

// What each dictionary holds before the user has chosen anything.
QVariantMap defaultOptions();
QVariantMap defaultJPEGOptions();

// Writes each dictionary with its defaults when the preferences have none.
void writeDefaults(Preferences& preferences);

} // namespace ExportOptions
