/*
 * Fills the default codes and secrets once, during construction, from the INI file of the given
 * directory. A table ties a key to its shipped value, its check and the member that receives it,
 * so one loop treats them alike. Absent keys are collected on the way and written together after
 * the loop, while a stored value that fails its check is replaced in memory only and is not queued
 * for writing.
 */
#include "store/factorydefaults.h"

#include "platform/appdir.h"
#include "platform/inifile.h"
#include "store/loginword.h"

#include <functional>

namespace {

const QString Section = QStringLiteral("Defaults");

bool digits(const QString &s, qsizetype length)
{
    if (s.size() != length) return false;
    // Compares with the plain characters 0 to 9, because QChar::isDigit would also accept the
    // digits of other scripts.
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Used where the text has no fixed form; an empty stored text passes too.
bool anyText(const QString &)
{
    return true;
}

bool loginWord(const QString &s)
{
    return !s.isEmpty() && s.size() <= MaxLoginWordLength;
}

} // namespace

FactoryDefaults::FactoryDefaults() : FactoryDefaults(ProgramDirectory()) {}

FactoryDefaults::FactoryDefaults(const QString &directory) : m_filePath(InDirectory(directory, FileName()))
{
    load();
}

QString FactoryDefaults::FileName()
{
    return QStringLiteral("factory_defaults.ini");
}

void FactoryDefaults::load()
{
    struct Entry
    {
        const char *key;
        QString shipped;
        std::function<bool(const QString &)> valid;
        QString *target;
    };
    const auto sixDigits = [](const QString &s) { return digits(s, 6); };
    const Entry entries[] = {
        {"LoginWord", QStringLiteral("vexon"), loginWord, &m_loginWord},
        {"PswTeleGestione", QStringLiteral("305916"), sixDigits, &m_remoteManagementCode},
        {"PswInstallatore", QStringLiteral("528374"), sixDigits, &m_installerCode},
        {"PswReset", QStringLiteral("461730"), sixDigits, &m_resetCode},
        {"PswInstallatore4", QStringLiteral("5283"), [](const QString &s) { return digits(s, 4); },
         &m_fourDigitInstallerCode},
        {"CodiceUtente1", QStringLiteral("842063"), sixDigits, &m_firstUserCode},
        {"Net_PSW", QStringLiteral("vexon"), anyText, &m_networkSecret},
        {"Net_GPRS_PSW", QStringLiteral("quilbert"), anyText, &m_gprsSecret},
        {"Net_CloudName", QString(), anyText, &m_cloudName},
    };
    IniFile ini(m_filePath);
    std::vector<IniValue> missing;
    for (const Entry &e : entries) {
        const QString key = QString::fromLatin1(e.key);
        // An empty optional means that the key is absent. It must be kept apart from a stored
        // value that is wrong, since only an absent key goes on the list to be written.
        const std::optional<QString> stored = ini.ValueOf(Section, key);
        if (!stored) {
            missing.push_back({Section, key, e.shipped});
            *e.target = e.shipped;
        } else {
            *e.target = e.valid(*stored) ? *stored : e.shipped;
        }
    }
    // The shipped values are in force whether or not they could be written down.
    if (!missing.empty() && !ini.WriteValues(missing)) m_writeError = ini.LastError();
}
