// What every fuzz target needs: a Qt application object, a private data folder, and a file of the
// input's bytes.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

// Creates the application object once and points the data folders at a temporary one, so that a
// target never touches the real settings.
inline QTemporaryDir &Setup()
{
    static QTemporaryDir *dir = [] {
        static int argc = 1;
        static char name[] = "tarnovelle_fuzz";
        static char *argv[] = {name, nullptr};
        auto *d = new QTemporaryDir;
        qputenv("HOME", d->path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", d->path().toLocal8Bit());
        qputenv("QT_LOGGING_RULES", "*=false");
        new QCoreApplication(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Tarnovelle"));
        return d;
    }();
    return *dir;
}

// Replaces the file with the bytes.
inline bool WriteInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

// The folder named by TARNOVELLE_FUZZ_SEEDS (the runner's corpus), or nothing.
inline QString SeedFolder()
{
    const QByteArray seeds = qgetenv("TARNOVELLE_FUZZ_SEEDS");
    if (seeds.isEmpty()) return {};
    QDir().mkpath(QString::fromLocal8Bit(seeds));
    return QString::fromLocal8Bit(seeds);
}

} // namespace fuzz
