#include "store/settings.h"

#include "platform/appdir.h"
#include "platform/version.h"
#include "store/cryptingini.h"
#include "store/factorydefaults.h"
#include "store/loginword.h"

#include <QFileInfo>

namespace {

// The cipher key of the settings file; a file can only be read with the key it was written with.
constexpr quint16 SettingsKey = 0x5A3C;

const QString Sect1 = QStringLiteral("SECT1");
const QString Sect2 = QStringLiteral("SECT2");
const QString Sect3 = QStringLiteral("SECT3");
const QString Sect4 = QStringLiteral("SECT4");
const QString Sect5 = QStringLiteral("SECT5");
const QString Sect6 = QStringLiteral("SECT6");
const QString Sect7 = QStringLiteral("SECT7");
const QString Sect8 = QStringLiteral("SECT8");
const QString Sect9 = QStringLiteral("SECT9");
const QString Sect10 = QStringLiteral("SECT10");
const QString Sect11 = QStringLiteral("SECT11");
const QString Sect12 = QStringLiteral("SECT12");
const QString Sect13 = QStringLiteral("SECT13");

const QString KeyVer = QStringLiteral("VER");
const QString KeyPath = QStringLiteral("PATH");
const QString KeyValue = QStringLiteral("VALUE");
const QString KeyTop = QStringLiteral("Top");
const QString KeyLeft = QStringLiteral("Left");
const QString KeyWidh = QStringLiteral("Widh");
const QString KeyHeight = QStringLiteral("Height");
const QString KeyHost = QStringLiteral("HOST");
const QString KeyPort = QStringLiteral("PORT");
const QString KeyOrigin = QStringLiteral("ORIGIN");
const QString KeyCaFile = QStringLiteral("CAFILE");

constexpr qint32 DefaultTimeout = 180;
constexpr qint32 DefaultCloudPort = 443;

bool validPort(int port)
{
    return port >= 1 && port <= 65535;
}

} // namespace

QString SettingsFileName()
{
    return VersionTag() + QStringLiteral("ES") + QStringLiteral("_QJW.ini");
}

TIni::TIni() : TIni(ProgramDirectory()) {}

TIni::TIni(const QString &directory) : TIni(directory, SettingsFileName()) {}

TIni::TIni(const QString &directory, const QString &fileName)
    : m_iniFilePath(InDirectory(directory, fileName))
{
    open();
}

QString TIni::directory() const
{
    return QFileInfo(m_iniFilePath).absolutePath();
}

void TIni::open()
{
    TCryptingIni ini(m_iniFilePath);
    ini.UseInternalVersion(SettingsKey);
    if (ini.FileExists()) {
        m_dbIni.Version = ini.ReadString(Sect1, KeyVer, QString());
        m_dbIni.DatabasePathFile = ini.ReadString(Sect2, KeyPath, QString());
        m_dbIni.Login = ini.ReadString(Sect3, KeyValue, QString());
        m_dbIni.Placement.top = ini.ReadInteger(Sect4, KeyTop, 0);
        m_dbIni.Placement.left = ini.ReadInteger(Sect5, KeyLeft, 0);
        m_dbIni.Placement.Widh = ini.ReadInteger(Sect6, KeyWidh, 0);
        m_dbIni.Placement.Height = ini.ReadInteger(Sect7, KeyHeight, 0);
        m_dbIni.Timeout = ini.ReadInteger(Sect8, KeyValue, DefaultTimeout);
        m_dbIni.Skyns_name = ini.ReadString(Sect9, KeyValue, QString());
        m_dbIni.CloudHost = ini.ReadString(Sect10, KeyHost, QString());
        m_dbIni.CloudPort = ini.ReadInteger(Sect11, KeyPort, DefaultCloudPort);
        m_dbIni.CloudOrigin = ini.ReadString(Sect12, KeyOrigin, QString());
        m_dbIni.CloudCaFile = ini.ReadString(Sect13, KeyCaFile, QString());
        return;
    }
    m_dbIni = t_Ini();
    m_dbIni.Version = GetFileVersionText();
    m_dbIni.Login = HashLoginWord(FactoryDefaults(directory()).LoginWord());
    m_dbIni.Placement = {0, 0, 1078, 710};
    m_dbIni.Timeout = DefaultTimeout;
    m_dbIni.Skyns_name = QStringLiteral("Silver");
    m_dbIni.CloudPort = DefaultCloudPort;

    ini.WriteString(Sect1, KeyVer, m_dbIni.Version);
    ini.WriteString(Sect2, KeyPath, m_dbIni.DatabasePathFile);
    ini.WriteString(Sect3, KeyValue, m_dbIni.Login);
    ini.WriteInteger(Sect4, KeyTop, m_dbIni.Placement.top);
    ini.WriteInteger(Sect5, KeyLeft, m_dbIni.Placement.left);
    ini.WriteInteger(Sect6, KeyWidh, m_dbIni.Placement.Widh);
    ini.WriteInteger(Sect7, KeyHeight, m_dbIni.Placement.Height);
    ini.WriteInteger(Sect8, KeyValue, m_dbIni.Timeout);
    ini.WriteString(Sect9, KeyValue, m_dbIni.Skyns_name);
    ini.WriteString(Sect10, KeyHost, m_dbIni.CloudHost);
    ini.WriteInteger(Sect11, KeyPort, m_dbIni.CloudPort);
    ini.WriteString(Sect12, KeyOrigin, m_dbIni.CloudOrigin);
    ini.WriteString(Sect13, KeyCaFile, m_dbIni.CloudCaFile);
}

bool TIni::WriteString(const QString &section, const QString &key, const QString &value) const
{
    if (!QFileInfo(m_iniFilePath).isFile()) return false;
    TCryptingIni ini(m_iniFilePath);
    ini.UseInternalVersion(SettingsKey);
    return ini.WriteString(section, key, value);
}

bool TIni::WriteInteger(const QString &section, const QString &key, qint32 value) const
{
    return WriteString(section, key, QString::number(value));
}

void TIni::SetPathDatabase(const QString &path)
{
    WriteString(Sect2, KeyPath, path);
    m_dbIni.DatabasePathFile = path;
}

bool TIni::CheckLogin(const QString &word) const
{
    if (IsLoginWordHash(m_dbIni.Login)) return VerifyLoginWord(word, m_dbIni.Login);
    return word == FactoryDefaults(directory()).LoginWord();
}

bool TIni::SetLogin(const QString &word)
{
    if (word.isEmpty() || word.size() > MaxLoginWordLength) return false;
    const QString record = HashLoginWord(word);
    if (record.isEmpty()) return false;
    WriteString(Sect3, KeyValue, record);
    m_dbIni.Login = record;
    return true;
}

void TIni::SetTimeout(qint32 milliseconds)
{
    WriteInteger(Sect8, KeyValue, milliseconds);
    m_dbIni.Timeout = milliseconds;
}

void TIni::SetPlacem(const t_Placement &placement)
{
    WriteInteger(Sect4, KeyTop, placement.top);
    WriteInteger(Sect5, KeyLeft, placement.left);
    WriteInteger(Sect6, KeyWidh, placement.Widh);
    WriteInteger(Sect7, KeyHeight, placement.Height);
    m_dbIni.Placement = placement;
}

void TIni::SetSkyns(const QString &styleName)
{
    WriteString(Sect9, KeyValue, styleName);
    m_dbIni.Skyns_name = styleName;
}

void TIni::SetCloudHost(const QString &host)
{
    WriteString(Sect10, KeyHost, host);
    m_dbIni.CloudHost = host;
}

int TIni::GetCloudPort() const
{
    return validPort(m_dbIni.CloudPort) ? m_dbIni.CloudPort : DefaultCloudPort;
}

void TIni::SetCloudPort(int port)
{
    WriteInteger(Sect11, KeyPort, port);
    m_dbIni.CloudPort = port;
}

QString TIni::GetCloudOrigin() const
{
    if (!m_dbIni.CloudOrigin.isEmpty()) return m_dbIni.CloudOrigin;
    return QStringLiteral("wss://") + m_dbIni.CloudHost;
}

void TIni::SetCloudOrigin(const QString &origin)
{
    WriteString(Sect12, KeyOrigin, origin);
    m_dbIni.CloudOrigin = origin;
}

void TIni::SetCloudCaFile(const QString &path)
{
    WriteString(Sect13, KeyCaFile, path);
    m_dbIni.CloudCaFile = path;
}

QString TIni::FileVersion(const QString &fileName)
{
    return GetFileVersionText(fileName);
}
