/*
 * Derives time and date separators from a locale's short formats and keeps one pair for the
 * process. The first getter or override call reads the system locale for both; later calls share
 * that pair under a mutex, and an override changes it in place.
 */
#include "platform/localeinfo.h"

#include <mutex>

namespace {

// The first character of a format that is neither a field letter, a blank nor part of a quoted
// literal: in "dd.MM.yyyy" the ".", in "h:mm AP" the ":".
QString separatorIn(const QString &format, const QString &fallback)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        // Quoted text is skipped, so in "HH'h'mm" nothing qualifies and the fallback is returned.
        if (quoted || c.isLetter() || c.isSpace()) continue;
        return QString(c);
    }
    return fallback;
}

struct Separators
{
    QString time;
    QString date;
};

std::mutex separatorsMutex;

// Callers must hold separatorsMutex while they use the returned reference; the getters return
// copies for that reason.
Separators &separators()
{
    static Separators s{TimeSeparatorOf(QLocale::system()), DateSeparatorOf(QLocale::system())};
    return s;
}

} // namespace

QString TimeSeparatorOf(const QLocale &locale)
{
    return separatorIn(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

QString DateSeparatorOf(const QLocale &locale)
{
    return separatorIn(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString GetTimeSeparator()
{
    std::lock_guard lock(separatorsMutex);
    return separators().time;
}

QString GetDateSeparator()
{
    std::lock_guard lock(separatorsMutex);
    return separators().date;
}

void OverrideLocaleSeparators(const QString &timeSeparator, const QString &dateSeparator)
{
    std::lock_guard lock(separatorsMutex);
    Separators &s = separators();
    // Only the first character is kept, and an empty argument restores the built-in default rather
    // than the locale's own separator.
    s.time = timeSeparator.left(1).isEmpty() ? QStringLiteral(":") : timeSeparator.left(1);
    s.date = dateSeparator.left(1).isEmpty() ? QStringLiteral("/") : dateSeparator.left(1);
}
