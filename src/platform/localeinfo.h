// Time and date separators of the system's default locale.
//
//   GetTimeSeparator()  one character joining "hh" and "mm" (":" when the locale gives none)
//   GetDateSeparator()  one character joining "dd" and "mm" ("/" when the locale gives none)
//
// Both are read once per process (writing and reading back must use the same separator).
// TimeSeparatorOf / DateSeparatorOf derive them from any locale; OverrideLocaleSeparators replaces
// the values for the rest of the process (tests that need another separator).
#pragma once

#include <QLocale>
#include <QString>

QString GetTimeSeparator();
QString GetDateSeparator();

QString TimeSeparatorOf(const QLocale &locale);
QString DateSeparatorOf(const QLocale &locale);

void OverrideLocaleSeparators(const QString &timeSeparator, const QString &dateSeparator);
