// Edit masks: the data model writes them in the classic edit-mask notation, Qt line edits take their
// own inputMask notation. Every translation between the two lives here.
//
// Data-model notation: "0" required digit, "9" optional digit, "#" optional digit or sign, "A"/"a"
// required/optional letter or digit, "C"/"c" required/optional character, "L"/"l" required/optional
// letter, ">" upper-case, "<" lower-case ("<>" neither), "!" drop leading blanks, "\" next character
// literal, ":" and "/" the locale's time and date separators, any other character a literal. After the
// first ";" a "1" keeps the literals in the stored value ("0" drops them); after the second ";" the
// character shown for a blank position.
//
//   EditMask m = TranslateEditMask("!99:99:99;1;_");  // m.inputMask == "00:00:00;_" (":" = locale)
//   ApplyEditMask(lineEdit, "!999.999.999.999;1; ");   // an IPv4 field: dotted-quad validator, no mask
//   field.setString(StoredText(m, lineEdit));          // the value as the field keeps it
//   lineEdit->setText(EditText(m, field.asString()));
#pragma once

#include <QString>
#include <QVector>

class QLineEdit;

struct EditMask
{
    QString source;           // the mask as the data model gives it
    QString inputMask;        // Qt notation; empty when there is no mask or for IPv4 fields
    bool ipAddress = false;   // four dotted numbers 0..255: edited with a validator, not a mask
    bool saveLiterals = true; // literals are part of the stored value
    bool dropLeadingBlanks = false;
    QChar blank = QLatin1Char('_');
    QVector<bool> literal; // per position of the edit text: a literal character
    QString literals;      // per position: the literal character (or a blank for input positions)

    bool isEmpty() const { return inputMask.isEmpty() && !ipAddress; }
    int length() const { return int(literal.size()); }
};

EditMask TranslateEditMask(const QString &mask);

// Installs the mask on a line edit: the Qt input mask, or for IPv4 fields a validator that lets only
// a dotted address of four numbers 0..255 through. An empty mask removes both.
void ApplyEditMask(QLineEdit *edit, const EditMask &mask);
void ApplyEditMask(QLineEdit *edit, const QString &mask);

// The field value of what the line edit holds: unfilled positions become blanks, literals stay or go
// by the mask; an edit whose input positions are all blank gives the empty text. Where no literal is
// stored (a mask without literals, or one that drops them) trailing blanks are dropped too.
QString StoredText(const EditMask &mask, const QLineEdit *edit);
// The same for an edit text as Qt shows it (blank character at unfilled positions).
QString StoredTextOf(const EditMask &mask, const QString &displayText);
// The text to put into a line edit for a stored value.
QString EditText(const EditMask &mask, const QString &stored);

// A dotted IPv4 address of four numbers 0..255 (leading zeros allowed).
bool IsIpv4Address(const QString &text);
