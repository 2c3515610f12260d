#pragma once

#include <QString>

// Finds the program's resources folder: "resources" beside the executable, unless a
// test or a caller has pointed it elsewhere.
namespace ResourceLocator {

// The resources folder in use (an absolute path; it may not exist).
QString resourcesPath();

// Points the locator at another folder; an empty path restores the default.
void setResourcesPath(const QString& path);

// The path of a resource file, or an empty string when it does not exist. `name` may
// carry its extension or take it from `type`; `subfolder` is relative to the resources
// folder. Like the platform's bundle look-up, this never leaves the resources folder.
QString pathForResource(const QString& name, const QString& type = QString(),
                        const QString& subfolder = QString());

} // namespace ResourceLocator
