/*
 * Resolves resource files against an installed share folder beside the executable, or else the
 * working directory.
 */
#include "app/resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace studio {

QString resource_path(const QString& relative_path) {
    const QDir exe_dir(QCoreApplication::applicationDirPath());
    const QString packaged = exe_dir.absoluteFilePath(QStringLiteral("../share/kelvra-studio"));
    const QFileInfo info(packaged);
    // canonicalFilePath resolves the "..", so the returned path holds no relative parts.
    const QDir base = info.isDir() ? QDir(info.canonicalFilePath()) : QDir(QDir::currentPath());
    return base.absoluteFilePath(relative_path);
}

}  // namespace studio
