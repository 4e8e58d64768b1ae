/*
 * Finds out whether a platform name is on offer by going through the linked-in plugins, then the
 * files of each plugin folder, and stopping at the first match. A plugin matches when its metadata
 * carries the platform interface and lists the name among its keys, whatever the case.
 */
#include "platform_plugins.hpp"

#include <QCoreApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <QStringList>
#include <algorithm>

namespace tempolift {
namespace {

// The interface every platform plugin declares; Qt's own header for it is
// private.
constexpr QLatin1StringView platform_interface("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3");

bool offers(const QJsonObject& metadata, const QString& name)
{
    if (metadata.value(QLatin1StringView("IID")).toString() != platform_interface) {
        return false;
    }
    // A missing or mistyped entry becomes an empty object or array here, so such a plugin simply
    // offers nothing.
    const QJsonArray keys =
        metadata.value(QLatin1StringView("MetaData")).toObject().value(QLatin1StringView("Keys")).toArray();
    return std::any_of(keys.begin(), keys.end(), [&](const QJsonValue& key) {
        return key.toString().compare(name, Qt::CaseInsensitive) == 0;
    });
}

QStringList plugin_folders()
{
    QStringList folders;
    for (const QString& library_path : QCoreApplication::libraryPaths()) {
        folders.append(library_path + QLatin1StringView("/platforms"));
    }
    // Searched last, and used as it stands: unlike the library paths, it gets no /platforms added.
    const QString extra = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!extra.isEmpty()) {
        folders.append(extra);
    }
    return folders;
}

}  // namespace

bool platform_plugin_installed(std::string_view name)
{
    // The length is passed because a string_view need not end in a null character.
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        if (offers(plugin.metaData(), wanted)) {
            return true;
        }
    }
    // Qt takes the first file that offers the name, and only that one.
    for (const QString& folder : plugin_folders()) {
        QDirIterator files(folder, QDir::Files);
        while (files.hasNext()) {
            const QString file = files.next();
            // Qt skips the variants for newer processors and picks them itself.
            if (file.endsWith(QLatin1StringView(".avx2")) || file.endsWith(QLatin1StringView(".avx512"))) {
                continue;
            }
            // A file that is no Qt plugin gives empty metadata, which fails the interface test.
            if (offers(QPluginLoader(file).metaData(), wanted)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace tempolift
