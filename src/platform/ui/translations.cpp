/*
 * Loads Spanish catalogues for two Qt modules and installs each one it finds in the running
 * application.
 */
#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations()
{
    // The program speaks Spanish whatever the system's language.
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool base = false;
    for (const char *module : {"qtbase", "qtserialport"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(spanish, QString::fromLatin1(module), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator)) {
            // Only qtbase decides the result; a missing qtserialport does not make it false.
            base = base || QLatin1String(module) == QLatin1String("qtbase");
        } else {
            // Installed translators live on as children of the application; a failed one is freed
            // now.
            delete translator;
        }
    }
    return base;
}
