// Where the widget tests put their pictures: <build>/screenshots, or the folder named by
// TARNOVELLE_SCREENSHOTS, so a person can look at what the program shows.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

inline QString ScreenshotFolder()
{
    const QString env = qEnvironmentVariable("TARNOVELLE_SCREENSHOTS");
    if (!env.isEmpty()) return env;
    QDir dir(QCoreApplication::applicationDirPath());
    for (int up = 0; up < 4; ++up) {
        if (dir.exists(QStringLiteral("CMakeCache.txt"))) return dir.filePath(QStringLiteral("screenshots"));
        if (!dir.cdUp()) break;
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
}

// Saves a picture of the widget as <folder>/<name>.png; the path, or empty when it could not be written.
inline QString SaveWidgetScreenshot(QWidget &widget, const QString &name)
{
    const QString dir = ScreenshotFolder();
    if (!QDir().mkpath(dir)) return {};
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    return widget.grab().save(path, "PNG") ? path : QString();
}
