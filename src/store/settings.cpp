/*
 * Keeps the program's settings in one enciphered ini file and a memory copy of it. Constructing a
 * TIni runs open(), which fills m_dbIni from the file or, when none exists, from first values that
 * it then writes out. Getters answer from m_dbIni, while setters go through WriteValues, which
 * leaves its outcome in m_lastError. RepairSettingsFile works on the file before normal use: it
 * tests it with SettingsFileDamaged, salvages two values, renames the file and lets a new TIni
 * create the replacement. It has to run before another TIni opens the same directory, because
 * open() accepts an existing file whatever its state.
 */
#include "store/settings.h"

#include "platform/appdir.h"
#include "platform/version.h"
#include "store/cryptingini.h"
#include "store/factorydefaults.h"
#include "store/loginword.h"

#include "platform/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

namespace {

// The cipher key of the settings file; a file can only be read with the key it was written with.
constexpr quint16 SettingsKey = 0x5A3C;

// These names are part of the file format: after a rename, values in existing files would read as
// missing. SettingsFileDamaged also recognises Sect1 by its address, so it must stay a single
// object.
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

// KeyValue serves SECT3, SECT8 and SECT9, so a key identifies a value only together with its
// section. The spelling "Widh" is what the file holds; with any other spelling a stored width
// would read as 0.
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

// Used both for a new file and for a key missing from an existing one. The member initialisers in
// t_Ini repeat the two numbers, so change them together.
constexpr qint32 DefaultTimeout = 180;
constexpr qint32 DefaultCloudPort = 443;

bool validPort(int port)
{
    return port >= 1 && port <= 65535;
}

// Every value of the file, in the order a new file holds them.
std::vector<IniValue> fileValues(const t_Ini &v)
{
    // arg() returns a new string and leaves n unchanged, so one template serves all the numbers.
    const QString n = QStringLiteral("%1");
    return {{Sect1, KeyVer, v.Version},
            {Sect2, KeyPath, v.DatabasePathFile},
            {Sect3, KeyValue, v.Login},
            {Sect4, KeyTop, n.arg(v.Placement.top)},
            {Sect5, KeyLeft, n.arg(v.Placement.left)},
            {Sect6, KeyWidh, n.arg(v.Placement.Widh)},
            {Sect7, KeyHeight, n.arg(v.Placement.Height)},
            {Sect8, KeyValue, n.arg(v.Timeout)},
            {Sect9, KeyValue, v.Skyns_name},
            {Sect10, KeyHost, v.CloudHost},
            {Sect11, KeyPort, n.arg(v.CloudPort)},
            {Sect12, KeyOrigin, v.CloudOrigin},
            {Sect13, KeyCaFile, v.CloudCaFile}};
}

} // namespace

// The name depends on the version tag, so RepairSettingsFile too looks only at the running
// version's file.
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
    // Derived from the file path rather than stored, so the factory defaults are looked up beside
    // the settings file even when a caller chose its own file name.
    return QFileInfo(m_iniFilePath).absolutePath();
}

// Only the absence of the file leads to the first values. An existing file with missing keys is
// read key by key with the fallbacks given here and is not rewritten.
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
    // Clears everything first, so the fields not set below (catalogue path, cloud host, origin and
    // CA file) are written as empty values.
    m_dbIni = t_Ini();
    m_dbIni.Version = GetFileVersionText();
    m_dbIni.Login = HashLoginWord(FactoryDefaults(directory()).LoginWord());
    // The order is that of the t_Placement members: left, top, width, height. The sections in the
    // file run top first.
    m_dbIni.Placement = {0, 0, 1078, 710};
    m_dbIni.Timeout = DefaultTimeout;
    m_dbIni.Skyns_name = QStringLiteral("Silver");
    m_dbIni.CloudPort = DefaultCloudPort;

    // A constructor has no result to return, so a failed write shows only in LastError(); the
    // object goes on with the first values in memory.
    if (!ini.WriteValues(fileValues(m_dbIni))) m_lastError = ini.LastError();
}

// Const because it changes the file and the mutable m_lastError but not m_dbIni. Callers must
// update the cached fields themselves, as the setters do.
bool TIni::WriteValues(const std::vector<IniValue> &values) const
{
    m_lastError.clear();
    // Without this check, a write after the file was deleted could create a file holding just the
    // given keys, and the next open() would take the fallbacks for the rest instead of the first
    // values.
    if (!QFileInfo(m_iniFilePath).isFile()) {
        m_lastError = FileErrorText(m_iniFilePath, SystemReason(ENOENT));
        return false;
    }
    TCryptingIni ini(m_iniFilePath);
    // Must be the key open() uses, and must be set before writing, or the values could not be read
    // back.
    ini.UseInternalVersion(SettingsKey);
    if (ini.WriteValues(values)) return true;
    m_lastError = ini.LastError();
    return false;
}

bool TIni::WriteString(const QString &section, const QString &key, const QString &value) const
{
    return WriteValues({{section, key, value}});
}

bool TIni::WriteInteger(const QString &section, const QString &key, qint32 value) const
{
    return WriteString(section, key, QString::number(value));
}

// The cached values change even when the write fails, so after a false result the getters can
// differ from the file.
bool TIni::SetExitValues(const QString &path, const t_Placement &placement, qint32 timeout)
{
    const QString n = QStringLiteral("%1");
    const bool written = WriteValues({{Sect2, KeyPath, path},
                                      {Sect4, KeyTop, n.arg(placement.top)},
                                      {Sect5, KeyLeft, n.arg(placement.left)},
                                      {Sect6, KeyWidh, n.arg(placement.Widh)},
                                      {Sect7, KeyHeight, n.arg(placement.Height)},
                                      {Sect8, KeyValue, n.arg(timeout)}});
    m_dbIni.DatabasePathFile = path;
    m_dbIni.Placement = placement;
    m_dbIni.Timeout = timeout;
    return written;
}

bool TIni::SetPathDatabase(const QString &path)
{
    const bool written = WriteString(Sect2, KeyPath, path);
    m_dbIni.DatabasePathFile = path; // in force for this program run either way
    return written;
}

// A stored record that has the form of a hash decides alone. Otherwise the factory word is fetched
// again on each call and compared exactly, including upper and lower case.
bool TIni::CheckLogin(const QString &word) const
{
    if (IsLoginWordHash(m_dbIni.Login)) return VerifyLoginWord(word, m_dbIni.Login);
    return word == FactoryDefaults(directory()).LoginWord();
}

bool TIni::SetLogin(const QString &word)
{
    m_lastError.clear();
    // Refusal leaves LastError() empty, which lets a caller tell an unacceptable word from a
    // failed hash or write, both of which also return false.
    if (word.isEmpty() || word.size() > MaxLoginWordLength) return false;
    const QString record = HashLoginWord(word);
    if (record.isEmpty()) {
        m_lastError = QStringLiteral("No se pudo calcular la huella de la contraseña.");
        return false;
    }
    if (!WriteString(Sect3, KeyValue, record)) return false; // a word not stored is not in force
    m_dbIni.Login = record;
    return true;
}

bool TIni::SetTimeout(qint32 milliseconds)
{
    const bool written = WriteInteger(Sect8, KeyValue, milliseconds);
    m_dbIni.Timeout = milliseconds; // in force for this program run either way
    return written;
}

// All four numbers go in one write, so the file does not end up with a mix of old and new window
// positions.
bool TIni::SetPlacem(const t_Placement &placement)
{
    const QString n = QStringLiteral("%1");
    const bool written = WriteValues({{Sect4, KeyTop, n.arg(placement.top)},
                                      {Sect5, KeyLeft, n.arg(placement.left)},
                                      {Sect6, KeyWidh, n.arg(placement.Widh)},
                                      {Sect7, KeyHeight, n.arg(placement.Height)}});
    m_dbIni.Placement = placement;
    return written;
}

bool TIni::SetSkyns(const QString &styleName)
{
    const bool written = WriteString(Sect9, KeyValue, styleName);
    m_dbIni.Skyns_name = styleName; // in force for this program run either way
    return written;
}

bool TIni::SetCloudHost(const QString &host)
{
    const bool written = WriteString(Sect10, KeyHost, host);
    m_dbIni.CloudHost = host; // in force for this program run either way
    return written;
}

int TIni::GetCloudPort() const
{
    // The check is made on reading, not on storing: after SetCloudPort(70000) the file and DBIni()
    // hold 70000, while this returns 443.
    return validPort(m_dbIni.CloudPort) ? m_dbIni.CloudPort : DefaultCloudPort;
}

bool TIni::SetCloudPort(int port)
{
    const bool written = WriteInteger(Sect11, KeyPort, port);
    m_dbIni.CloudPort = port; // in force for this program run either way
    return written;
}

QString TIni::GetCloudOrigin() const
{
    if (!m_dbIni.CloudOrigin.isEmpty()) return m_dbIni.CloudOrigin;
    return QStringLiteral("wss://") + m_dbIni.CloudHost;
}

// Storing an empty origin brings back the one derived from the host.
bool TIni::SetCloudOrigin(const QString &origin)
{
    const bool written = WriteString(Sect12, KeyOrigin, origin);
    m_dbIni.CloudOrigin = origin; // in force for this program run either way
    return written;
}

bool TIni::SetCloudCaFile(const QString &path)
{
    const bool written = WriteString(Sect13, KeyCaFile, path);
    m_dbIni.CloudCaFile = path; // in force for this program run either way
    return written;
}

QString TIni::FileVersion(const QString &fileName)
{
    return GetFileVersionText(fileName);
}

namespace {

} // namespace

bool SettingsFileDamaged(const QString &path)
{
    TCryptingIni ini(path);
    ini.UseInternalVersion(SettingsKey);
    if (!ini.CanRead()) return true;
    struct Key
    {
        // References, not copies: the test for Sect1 below compares addresses and would never
        // match a copied string.
        const QString &section;
        const QString &key;
        bool number;
    };
    const Key keys[] = {{Sect1, KeyVer, false},    {Sect2, KeyPath, false}, {Sect3, KeyValue, false},
                        {Sect4, KeyTop, true},     {Sect5, KeyLeft, true},  {Sect6, KeyWidh, true},
                        {Sect7, KeyHeight, true},  {Sect8, KeyValue, true}, {Sect9, KeyValue, false},
                        {Sect10, KeyHost, false},  {Sect11, KeyPort, true}, {Sect12, KeyOrigin, false},
                        {Sect13, KeyCaFile, false}};
    for (const Key &k : keys) {
        // Separates two cases that both yield no usable value: a key that is absent, which open()
        // covers with a fallback, and one that is present but cannot be deciphered, which condemns
        // the file.
        bool undecipherable = false;
        const std::optional<QString> value = ini.DecipheredValue(k.section, k.key, &undecipherable);
        if (undecipherable) return true;
        // The version is the one value that must be present and not empty; it marks the file as a
        // settings file.
        if (&k.section == &Sect1 && (!value || value->isEmpty())) return true;
        // An absent number passes. A present one must fit an int after trimming: " 710 " is
        // accepted, while "", "71x" and "3000000000" are not.
        if (k.number && value) {
            bool ok = false;
            value->trimmed().toInt(&ok);
            if (!ok) return true;
        }
    }
    return false;
}

namespace {

// The flag is ignored on purpose, since the caller needs only a text or nothing; a value that
// cannot be had comes back as an empty string.
QString salvagedValue(const QString &path, const QString &section, const QString &key)
{
    TCryptingIni ini(path);
    ini.UseInternalVersion(SettingsKey);
    bool undecipherable = false;
    return ini.DecipheredValue(section, key, &undecipherable).value_or(QString());
}

QString newestCatalogue(const QString &directory)
{
    // QDir::Time sorts by modification time with the newest first, so the first entry is the one
    // wanted.
    const QFileInfoList found =
        QDir(directory).entryInfoList({QStringLiteral("*.cds")}, QDir::Files, QDir::Time);
    return found.isEmpty() ? QString() : found.first().absoluteFilePath();
}

// Only picks a free name and creates nothing. A second repair within the same second gets the
// ending "-2", then "-3". Links are tested separately because exists() follows them and reports
// false for a link whose target is gone.
QString asideName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + QStringLiteral("-%1").arg(n);
    return aside;
}

} // namespace

SettingsRepair RepairSettingsFile(const QString &directory)
{
    SettingsRepair r;
    const QString path = InDirectory(directory, SettingsFileName());
    const QFileInfo info(path);
    // Nothing there at all is not damage: the next TIni creates the file. A link to a missing
    // target does count and goes on to be moved aside.
    if (!info.exists() && !info.isSymLink()) return r;
    // Something other than a file under this name, such as a directory, counts as damaged without
    // being read, and nothing is salvaged from it.
    if (info.isFile() && !SettingsFileDamaged(path)) return r;
    r.damaged = true;

    // What can still be read, before the file goes.
    const QString oldPath = info.isFile() ? salvagedValue(path, Sect2, KeyPath) : QString();
    const QString oldLogin = info.isFile() ? salvagedValue(path, Sect3, KeyValue) : QString();

    const QString native = QDir::toNativeSeparators(path);
    const QString aside = asideName(path);
    // The rename must succeed before the new TIni is made, because open() writes first values only
    // when the path is free. On failure the function stops here with movedTo and cataloguePath
    // empty.
    if (!QFile::rename(path, aside)) {
        r.message =
            QStringLiteral("El archivo de configuración \"%1\" no se puede leer y no se pudo apartar: "
                           "se usan los valores iniciales mientras el programa esté abierto.")
                .arg(native);
        return r;
    }
    r.movedTo = aside;

    TIni fresh(directory); // the first values
    std::vector<IniValue> kept;
    // The old path is used only if it still names a file; otherwise the newest catalogue is taken,
    // which may be none, and then the path stays empty as created.
    r.cataloguePath =
        !oldPath.isEmpty() && QFileInfo(oldPath).isFile() ? oldPath : newestCatalogue(directory);
    if (!r.cataloguePath.isEmpty()) kept.push_back({Sect2, KeyPath, r.cataloguePath});
    // Only a text in the form of a hash record is carried over; anything else leaves the hash of
    // the initial word that the new file already has.
    if (IsLoginWordHash(oldLogin)) {
        kept.push_back({Sect3, KeyValue, oldLogin});
        r.loginKept = true;
    }
    // Read before WriteValues, which clears the error. If creating the file already failed, the
    // second write is skipped, so the message gives the first reason.
    QString problem = fresh.LastError();
    if (problem.isEmpty() && !kept.empty() && !fresh.WriteValues(kept)) problem = fresh.LastError();

    QStringList lines;
    lines
        << QStringLiteral("El archivo de configuración \"%1\" no se pudo leer: se usan los valores "
                          "iniciales.")
               .arg(native)
        << QStringLiteral("El archivo anterior se guardó como \"%1\".").arg(QDir::toNativeSeparators(aside));
    if (!r.cataloguePath.isEmpty())
        lines << QStringLiteral("Se abre el catálogo \"%1\".").arg(QDir::toNativeSeparators(r.cataloguePath));
    if (!r.loginKept) lines << QStringLiteral("La contraseña vuelve a ser la inicial.");
    if (!problem.isEmpty()) lines << problem;
    r.message = lines.join(QStringLiteral("\r\n"));
    return r;
}
