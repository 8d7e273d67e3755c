// The settings file and the INI reader: any file in the place of the settings file is read (or
// moved aside as damaged) without harm, and the enciphered values decode or are refused.
#include "fuzzsupport.h"

#include "platform/inifile.h"
#include "store/cryptingini.h"
#include "store/loginword.h"
#include "store/settings.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir &root = fuzz::Setup();
    QTemporaryDir dir(root.filePath(QStringLiteral("case-XXXXXX")));
    const QString path = dir.filePath(SettingsFileName());
    if (!fuzz::WriteInput(path, data, size)) return 0;

    // The plain reader.
    IniFile ini(path);
    for (const QString &section : ini.ReadSections())
        for (const QString &key : ini.ReadSection(section))
            if (!ini.ValueOf(section, key)) __builtin_trap(); // a listed key has a value
    // The cipher over the raw text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QString> plain = DecipherText(text, 0x5A3C)) {
        // Whatever deciphers enciphers back to something that deciphers to the same.
        if (DecipherText(EncipherText(*plain, 0x5A3C), 0x5A3C) != plain) __builtin_trap();
    }
    // The start-up check, then the settings as the program reads them (a file that passes the check
    // gives every value; the login record is checked as the login window checks it).
    const bool damaged = SettingsFileDamaged(path);
    const TIni settings(dir.path());
    if (!damaged && settings.DBIni().Version.isEmpty()) __builtin_trap();
    (void)settings.GetCloudPort();
    (void)IsLoginWordHash(settings.DBIni().Login);
    return 0;
}
