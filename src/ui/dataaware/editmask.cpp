/*
 * Translates data-model edit masks into Qt input masks and converts text between the form a line
 * edit shows and the form the field keeps. TranslateEditMask builds the Qt mask together with two
 * tables, literal and literals, that hold one entry per shown position. StoredTextOf and EditText
 * walk these tables in opposite directions, so the tables and the Qt mask must stay in step. An
 * IPv4 mask leaves the Qt mask empty: ApplyEditMask then installs a validator, and both
 * conversions hand the text through unchanged.
 */
#include "ui/dataaware/editmask.h"

#include "platform/localeinfo.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Characters that mean something in a Qt input mask and must be escaped to stand for themselves.
bool isQtMaskMeta(QChar c)
{
    static const QString meta = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;");
    return meta.contains(c);
}

// A null result tells TranslateEditMask that the character takes no input. The two digits trade
// places because Qt reads '9' as required and '0' as optional.
QChar qtInputChar(QChar c)
{
    switch (c.unicode()) {
    case '0':
        return QLatin1Char('9'); // required digit
    case '9':
        return QLatin1Char('0'); // optional digit
    case '#':
        return QLatin1Char('#'); // optional digit or sign
    case 'A':
        return QLatin1Char('N'); // required letter or digit
    case 'a':
        return QLatin1Char('n');
    case 'C':
        return QLatin1Char('X'); // required character
    case 'c':
        return QLatin1Char('x');
    case 'L':
        return QLatin1Char('A'); // required letter
    case 'l':
        return QLatin1Char('a');
    default:
        return QChar();
    }
}

bool isIpv4Body(const QString &body)
{
    QString b = body;
    b.remove(QLatin1Char('!'));
    return b == QLatin1String("999.999.999.999") || b == QLatin1String("000.000.000.000");
}

const QRegularExpression &ipv4Pattern()
{
    static const QRegularExpression re(
        QStringLiteral("^(?:(?:25[0-5]|2[0-4]\\d|[01]?\\d?\\d)\\.){3}(?:25[0-5]|2[0-4]\\d|[01]?\\d?\\d)$"));
    return re;
}

} // namespace

// Works in two passes: the first splits off the sections, the second turns the body into Qt
// notation. With ':' as the time separator, "!99:99;0;_" gives inputMask "00:00;_", literal true
// only at index 2, and saveLiterals false.
EditMask TranslateEditMask(const QString &mask)
{
    EditMask m;
    m.source = mask;
    if (mask.isEmpty()) return m;

    // Sections: body ; save-literals ; blank character. A ';' inside the body may be escaped.
    QString body;
    QStringList rest;
    {
        int i = 0;
        for (; i < mask.size(); ++i) {
            const QChar c = mask.at(i);
            // The backslash stays in the body with its partner, because the second pass still has
            // to see the escape; "\;" therefore does not end the body.
            if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
                body += c;
                body += mask.at(++i);
                continue;
            }
            if (c == QLatin1Char(';')) break;
            body += c;
        }
        if (i < mask.size()) rest = mask.mid(i + 1).split(QLatin1Char(';'));
    }
    if (!rest.isEmpty() && !rest.at(0).isEmpty()) m.saveLiterals = rest.at(0).at(0) != QLatin1Char('0');
    if (rest.size() >= 2 && !rest.at(1).isEmpty()) m.blank = rest.at(1).at(0);

    if (isIpv4Body(body)) {
        m.ipAddress = true;
        return m;
    }

    const QString timeSep = GetTimeSeparator();
    const QString dateSep = GetDateSeparator();
    QString qt;
    // The backslash goes into the Qt mask only: it fills no shown position, and an entry for it
    // would shift both tables.
    auto addLiteral = [&](QChar c) {
        if (isQtMaskMeta(c)) qt += QLatin1Char('\\');
        qt += c;
        m.literal.push_back(true);
        m.literals += c;
    };
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < body.size()) addLiteral(body.at(++i));
            continue;
        }
        if (c == QLatin1Char('!')) {
            m.dropLeadingBlanks = true;
            continue;
        }
        // Must be tested before the single signs below, or "<>" would come out as two case
        // switches instead of Qt's '!', which ends case conversion.
        if (c == QLatin1Char('<') && i + 1 < body.size() && body.at(i + 1) == QLatin1Char('>')) {
            qt += QLatin1Char('!');
            ++i;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            qt += c;
            continue;
        }
        const QChar input = qtInputChar(c);
        if (!input.isNull()) {
            qt += input;
            m.literal.push_back(false);
            m.literals += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char(':')) {
            // A separator of several characters becomes as many literal positions.
            for (const QChar s : timeSep)
                addLiteral(s);
            continue;
        }
        if (c == QLatin1Char('/')) {
            for (const QChar s : dateSep)
                addLiteral(s);
            continue;
        }
        if (c == QLatin1Char('_')) {
            addLiteral(QLatin1Char(' '));
            continue;
        }
        addLiteral(c);
    }
    if (m.literal.isEmpty()) return m;
    qt += QLatin1Char(';');
    qt += m.blank;
    m.inputMask = qt;
    return m;
}

void ApplyEditMask(QLineEdit *edit, const EditMask &mask)
{
    if (!edit) return;
    if (mask.ipAddress) {
        // The mask is cleared before the length is set, since a line edit with an input mask takes
        // its length from the mask.
        edit->setInputMask(QString());
        // Intermediate input (a partly typed address) is accepted while typing; the validator only
        // keeps anything but digits and dots out and numbers within 0..255.
        static const QRegularExpression typing(QStringLiteral(
            "^(?:(?:25[0-5]|2[0-4]\\d|[01]?\\d?\\d)?\\.){0,3}(?:25[0-5]|2[0-4]\\d|[01]?\\d?\\d)?$"));
        edit->setValidator(new QRegularExpressionValidator(typing, edit));
        // Four groups of three digits and three dots make 15.
        edit->setMaxLength(15);
        return;
    }
    // Only a validator owned by the edit is removed; one with another parent stays in place.
    if (edit->validator() && edit->validator()->parent() == edit) {
        const QValidator *old = edit->validator();
        edit->setValidator(nullptr);
        delete old;
    }
    edit->setInputMask(mask.inputMask);
}

void ApplyEditMask(QLineEdit *edit, const QString &mask)
{
    ApplyEditMask(edit, TranslateEditMask(mask));
}

// With mask "99:99;1;_" the shown "12:3_" is stored as "12:3 ", whose trailing blank keeps the
// positions; with ";0;_" it becomes "123". An untouched "__:__" gives the empty text.
QString StoredTextOf(const EditMask &mask, const QString &displayText)
{
    if (mask.inputMask.isEmpty()) return displayText;
    bool anyInput = false;
    bool anyLiteral = false;
    QString out;
    for (int i = 0; i < mask.length(); ++i) {
        const bool lit = mask.literal.at(i);
        QChar c = i < displayText.size() ? displayText.at(i) : mask.blank;
        if (lit) {
            anyLiteral = true;
            if (mask.saveLiterals) out += mask.literals.at(i);
            continue;
        }
        if (c == mask.blank) c = QLatin1Char(' ');
        if (c != QLatin1Char(' ')) anyInput = true;
        out += c;
    }
    if (!anyInput) return QString();
    if (!anyLiteral || !mask.saveLiterals) {
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
    }
    return out;
}

QString StoredText(const EditMask &mask, const QLineEdit *edit)
{
    if (!edit) return QString();
    if (mask.inputMask.isEmpty()) return edit->text();
    // displayText() has a character for every mask position, which is what the per-position tables
    // need.
    if (edit->echoMode() == QLineEdit::Normal) return StoredTextOf(mask, edit->displayText());
    // Password echo shows no characters; text() keeps the literals and drops blank positions, which
    // is the stored value for masks without literals (the codes).
    return edit->text().trimmed();
}

QString EditText(const EditMask &mask, const QString &stored)
{
    if (mask.inputMask.isEmpty() || stored.isEmpty()) return stored;
    // A stored value without literals gets them put back, so that Qt fills the input positions in
    // order. Blanks stand for unfilled positions.
    if (!mask.saveLiterals) {
        // k moves only at input positions: "123" in "99:99;0;_" becomes "12:3 ". Stored characters
        // beyond the last input position are left out.
        QString out;
        int k = 0;
        for (int i = 0; i < mask.length(); ++i) {
            if (mask.literal.at(i))
                out += mask.literals.at(i);
            else
                out += k < stored.size() ? stored.at(k++) : QLatin1Char(' ');
        }
        return out;
    }
    return stored;
}

bool IsIpv4Address(const QString &text)
{
    return ipv4Pattern().match(text).hasMatch();
}
