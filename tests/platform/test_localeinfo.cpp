// Locale separators and the version text of the program file.
#include "platform/localeinfo.h"
#include "platform/version.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <gtest/gtest.h>

TEST(LocaleSeparators, TakenFromTheLocaleFormats)
{
    struct Case
    {
        const char *locale;
        const char *time;
        const char *date;
    };
    // Each row gives a locale with its expected time and date separators. A separator is cut to
    // one character: Korean dates use ". " and give ".". Where a format has none, the time falls
    // back to ":" (fr_CA) and the date to "/" (C).
    const Case cases[] = {
        {"en_US", ":", "/"},                      // h:mm AP, M/d/yy
        {"de_DE", ":", "."},                      // HH:mm, dd.MM.yy
        {"fi_FI", ".", "."},                      // H.mm, d.M.yyyy
        {"sv_SE", ":", "-"},                      // HH:mm, yyyy-MM-dd
        {"es_ES", ":", "/"}, {"ko_KR", ":", "."}, // AP h:mm, yy. M. d.
        {"fr_CA", ":", "-"},                      // HH 'h' mm: no separator outside the quoted text
        {"C", ":", "/"},                          // d MMM yyyy: none, so "/"
    };
    for (const Case &c : cases) {
        const QLocale l(QString::fromLatin1(c.locale));
        EXPECT_EQ(TimeSeparatorOf(l), QString::fromLatin1(c.time)) << c.locale;
        EXPECT_EQ(DateSeparatorOf(l), QString::fromLatin1(c.date)) << c.locale;
    }
}

TEST(LocaleSeparators, SystemSeparatorsAreOneCharacterAndStable)
{
    const QString time = GetTimeSeparator();
    const QString date = GetDateSeparator();
    EXPECT_EQ(time.size(), 1);
    EXPECT_EQ(date.size(), 1);
    EXPECT_EQ(time, TimeSeparatorOf(QLocale::system()));
    EXPECT_EQ(date, DateSeparatorOf(QLocale::system()));
    // Finnish writes times with a dot, so on a system that uses a colon a getter that followed the
    // default locale would now give a different answer.
    QLocale::setDefault(QLocale(QStringLiteral("fi_FI"))); // the application's locale plays no part
    EXPECT_EQ(GetTimeSeparator(), time);
    EXPECT_EQ(GetDateSeparator(), date);
    QLocale::setDefault(QLocale::system());

    OverrideLocaleSeparators(QStringLiteral("."), QStringLiteral("-"));
    EXPECT_EQ(GetTimeSeparator(), QStringLiteral("."));
    EXPECT_EQ(GetDateSeparator(), QStringLiteral("-"));
    // The override applies to later calls as well, so the saved values are set again for the tests
    // that follow.
    OverrideLocaleSeparators(time, date);
    EXPECT_EQ(GetTimeSeparator(), time);
}

TEST(VersionText, ComesFromTheBuildVersion)
{
    const FileVersionNumbers v = ProgramFileVersion();
    EXPECT_EQ(v.major, 1);
    EXPECT_EQ(v.minor, 0);
    EXPECT_EQ(v.release, 0);
    EXPECT_EQ(v.build, 1);
    EXPECT_EQ(GetFileVersionText(), QStringLiteral("V1.0.0 build 1"));
    EXPECT_EQ(VersionText({1, 9, 0, 7}), QStringLiteral("V1.9.0 build 7"));
    EXPECT_EQ(VersionTag(), QStringLiteral("1_0_0_1_"));
}

TEST(VersionText, OnlyTheProgramFileCarriesVersionInformation)
{
    EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), QStringLiteral("V1.0.0 build 1"));
    QTemporaryFile other;
    // A QTemporaryFile has no name until it is opened; without this the next check would only
    // repeat the empty path case.
    ASSERT_TRUE(other.open());
    EXPECT_EQ(GetFileVersionText(other.fileName()), QString());
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/no/such/file.exe")), QString());
    EXPECT_EQ(GetFileVersionText(QString()), QString());
}
