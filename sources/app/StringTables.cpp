/*
 * Loads the English string table and the one for the user's locale from the resources folder and
 * installs them in that order. The returned vector owns the translators, and a QTranslator removes
 * itself from the application when destroyed.
 */
#include "StringTables.h"

#include "foundation/ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace StringTables {

namespace {

const QString tableName = QStringLiteral("Localizable");

} // namespace

std::vector<std::unique_ptr<QTranslator>> install()
{
    std::vector<std::unique_ptr<QTranslator>> installed;
    const QString folder = QDir(ResourceLocator::resourcesPath()).filePath(QStringLiteral("translations"));
    auto add = [&](std::unique_ptr<QTranslator> table) {
        if (QCoreApplication::installTranslator(table.get()))
            installed.push_back(std::move(table));
    };

    auto english = std::make_unique<QTranslator>();
    if (english->load(tableName + QStringLiteral("_en"), folder))
        add(std::move(english));
    auto own = std::make_unique<QTranslator>();
    const QString englishPath = installed.empty() ? QString() : installed.front()->filePath();
    // For an English user the locale search can find the English file again; comparing the files
    // keeps it from being installed twice.
    if (own->load(QLocale(), tableName, QStringLiteral("_"), folder)
        && QFileInfo(own->filePath()) != QFileInfo(englishPath))
        add(std::move(own));
    return installed;
}

} // namespace StringTables
