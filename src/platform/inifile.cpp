/*
 * Edits a settings file as a list of parsed lines. A lookup loads the file into Line records,
 * finds the section and then the key inside it; a change alters that list and writes all of it
 * back through WriteFileAtomically. Where a section name occurs twice, keys are looked up in the
 * first one only. Between calls the object keeps just the path and the last error, never file
 * content.
 */
#include "platform/inifile.h"

#include "platform/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <vector>

namespace {

// One line of the file. Only text is written back, so code that changes name or value must rebuild
// text as well.
struct Line
{
    enum Kind { Other, Section, Entry };
    Kind kind = Other;
    QString text; // the line as read (kept for lines that are not rewritten)
    QString name; // section name or key
    QString value;
};

using Lines = std::vector<Line>;

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Line parseLine(const QString &raw)
{
    Line line;
    line.text = raw;
    const QString t = raw.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        // Anything after the bracket is ignored: "[ Net ] x" gives the section "Net". Without a
        // closing bracket the line falls through and can still count as an entry if it holds "=".
        if (close > 0) {
            line.kind = Line::Section;
            line.name = t.mid(1, close - 1).trimmed();
            return line;
        }
    }
    // A comment stays Other even when it holds "=", so a commented-out key is never found.
    if (t.startsWith(QLatin1Char(';'))) return line;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // Splits at the first "=": "a=b=c" is key "a" with value "b=c". A line that starts with "="
    // has no key and stays Other.
    if (eq > 0) {
        line.kind = Line::Entry;
        line.name = t.left(eq).trimmed();
        line.value = t.mid(eq + 1).trimmed();
    }
    return line;
}

// Reads the file's lines; false when the file exists but cannot be read (a missing file is empty).
bool readLines(const QString &fileName, Lines &lines, QString *error = nullptr)
{
    lines.clear();
    QFile f(fileName);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("No se pudo leer el archivo \"%1\": %2.")
                         .arg(QDir::toNativeSeparators(fileName),
                              SystemReason(f.error() == QFileDevice::PermissionsError ? EACCES : EIO));
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("No se pudo leer el archivo \"%1\": %2.")
                         .arg(QDir::toNativeSeparators(fileName), SystemReason(EIO));
        return false;
    }
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left in front of "[" would keep the first line from being recognised as a
    // section header.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList raw = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QString l = raw[i];
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        // Splitting "a=1\n" gives "a=1" and an empty piece. Keeping that piece would add one blank
        // line to the file on every rewrite.
        if (i == raw.size() - 1 && l.isEmpty()) break; // the final line end
        lines.push_back(parseLine(l));
    }
    return true;
}

Lines readLines(const QString &fileName)
{
    // Drops the error: an unreadable file looks empty here, so the read methods fall back to their
    // defaults. Writers use the other overload, which reports the failure.
    Lines lines;
    readLines(fileName, lines);
    return lines;
}

bool writeLines(const QString &fileName, const Lines &lines, QString *error)
{
    // Every line gets a plain "\n", so a file with "\r\n" endings is converted by its first
    // rewrite, and a missing final line end is added.
    QByteArray data;
    for (const Line &l : lines) {
        data += l.text.toUtf8();
        data += '\n';
    }
    return WriteFileAtomically(fileName, data, error);
}

// Index of the first section line with this name, or -1.
qsizetype findSection(const Lines &lines, const QString &section)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && sameName(lines[i].name, section)) return qsizetype(i);
    return -1;
}

// Index one past the section's last line (the next section header or the end).
qsizetype sectionEnd(const Lines &lines, qsizetype header)
{
    size_t i = size_t(header) + 1;
    while (i < lines.size() && lines[i].kind != Line::Section)
        ++i;
    return qsizetype(i);
}

// The header must be a valid index from findSection. The search stops at the next section header,
// and the first of several equal keys wins.
qsizetype findKey(const Lines &lines, qsizetype header, const QString &key)
{
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines[size_t(i)].kind == Line::Entry && sameName(lines[size_t(i)].name, key)) return i;
    return -1;
}

bool breaksLine(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Rejects names that parseLine would read back as something else: a key starting with ";" would
// become a comment, and one with "=" would be cut short.
bool validNames(const QString &section, const QString &key)
{
    const QString k = key.trimmed();
    return !section.trimmed().isEmpty() && !breaksLine(section) && !section.contains(QLatin1Char(']')) &&
           !breaksLine(key) && !k.isEmpty() && !k.contains(QLatin1Char('=')) &&
           !k.startsWith(QLatin1Char('[')) && !k.startsWith(QLatin1Char(';'));
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

bool IniFile::FileExists() const
{
    return QFileInfo(m_fileName).isFile();
}

bool IniFile::CanRead(QString *error) const
{
    Lines lines;
    return readLines(m_fileName, lines, error);
}

std::optional<QString> IniFile::ValueOf(const QString &section, const QString &key) const
{
    const Lines lines = readLines(m_fileName);
    const qsizetype header = findSection(lines, section.trimmed());
    if (header < 0) return std::nullopt;
    const qsizetype at = findKey(lines, header, key.trimmed());
    // An absent key gives nothing, whereas "key=" gives an empty string, so callers can tell the
    // two apart.
    if (at < 0) return std::nullopt;
    return lines[size_t(at)].value;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return ValueOf(section, key).value_or(def);
}

namespace {

// Puts one value into the lines: the key of the first matching section, else a new key at the end of
// that section, else a new section at the end.
void setValue(Lines &lines, const QString &s, const QString &k, const QString &value)
{
    // Expects the section and key already trimmed and checked by validNames, since they go into
    // the text as they are.
    Line entry;
    entry.kind = Line::Entry;
    entry.value = value.trimmed();

    const qsizetype header = findSection(lines, s);
    if (header < 0) {
        Line sec;
        sec.kind = Line::Section;
        sec.name = s;
        sec.text = QLatin1Char('[') + s + QLatin1Char(']');
        lines.push_back(sec);
        entry.name = k;
        entry.text = k + QLatin1Char('=') + entry.value;
        lines.push_back(entry);
        return;
    }
    const qsizetype at = findKey(lines, header, k);
    if (at >= 0) {
        entry.name = lines[size_t(at)].name; // keep the spelling already in the file
        entry.text = entry.name + QLatin1Char('=') + entry.value;
        lines[size_t(at)] = entry;
        return;
    }
    // Append after the section's last non-blank line.
    qsizetype insertAt = sectionEnd(lines, header);
    // Steps back over trailing blank lines so that the gap before the next section stays below the
    // new key. With the header at 0, "a=1" at 1, a blank at 2 and the next header at 3, insertAt
    // goes from 3 to 2. The lower bound keeps the key below its own header.
    while (insertAt > header + 1 && lines[size_t(insertAt - 1)].kind == Line::Other &&
           lines[size_t(insertAt - 1)].text.trimmed().isEmpty())
        --insertAt;
    entry.name = k;
    entry.text = k + QLatin1Char('=') + entry.value;
    lines.insert(lines.begin() + insertAt, entry);
}

} // namespace

bool IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // The qualified name calls this class's WriteValues directly, even when a subclass overrides
    // it.
    return IniFile::WriteValues({{section, key, value}});
}

bool IniFile::WriteValues(const std::vector<IniValue> &values)
{
    m_lastError.clear();
    // All values are checked before the file is touched, so one bad entry leaves everything
    // unwritten.
    for (const IniValue &v : values)
        if (!validNames(v.section, v.key) || breaksLine(v.value)) {
            m_lastError = FileErrorText(m_fileName, QStringLiteral("el valor no cabe en una línea"));
            return false;
        }
    Lines lines;
    // Stopping here matters: going on with an empty list would replace an unreadable file with
    // just the new values.
    if (!readLines(m_fileName, lines, &m_lastError)) return false;
    // Values are applied in order on the same list, so the last one wins when a key is given
    // twice.
    for (const IniValue &v : values)
        setValue(lines, v.section.trimmed(), v.key.trimmed(), v.value);
    return writeLines(m_fileName, lines, &m_lastError);
}

int IniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // A missing key yields an empty string, which toInt refuses just like "12abc" or a number out
    // of int range; all of them end in the default.
    const int v = ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::DeleteKey(const QString &section, const QString &key)
{
    m_lastError.clear();
    Lines lines;
    if (!readLines(m_fileName, lines, &m_lastError)) return false;
    const qsizetype header = findSection(lines, section.trimmed());
    // A missing section or key counts as success, and the file is not rewritten.
    if (header < 0) return true;
    const qsizetype at = findKey(lines, header, key.trimmed());
    if (at < 0) return true;
    // Removes just the first match; a second line with the same key would then supply the value.
    lines.erase(lines.begin() + at);
    return writeLines(m_fileName, lines, &m_lastError);
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const Line &l : readLines(m_fileName))
        if (l.kind == Line::Section) {
            bool seen = false;
            // Repeated names are listed once, ignoring case, with the spelling of their first
            // header.
            for (const QString &n : names)
                seen = seen || sameName(n, l.name);
            if (!seen) names << l.name;
        }
    return names;
}

QStringList IniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    const Lines lines = readLines(m_fileName);
    const qsizetype header = findSection(lines, section.trimmed());
    if (header < 0) return keys;
    const qsizetype end = sectionEnd(lines, header);
    // Keys are listed as they stand in the file, so a key that occurs twice appears twice.
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines[size_t(i)].kind == Line::Entry) keys << lines[size_t(i)].name;
    return keys;
}
