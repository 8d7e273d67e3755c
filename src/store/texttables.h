// Constant text tables of the store, and the text list type shared with the pick lists.
//
// TextList: an ordered, read-only list of texts.
//   at(row)        the text of a row; throws std::out_of_range for a row outside 0..count()-1
//   indexOf(text)  the first row whose text matches, letter case ignored; -1 for a text in no row
//   count(), contains(text), items() (the texts as a QStringList, e.g. for combo items)
//
// Tables (row = 0-based position; the row numbers mean something to the panel or the datasets):
//   StyleNames()          9   window styles of the "Appearance" menu
//   OldRadioTypeNames()   10  radio device types of the older series, by type number
//   RadioTypeNames()      11  radio device types of the panel series, by `_Tipo` (row 0 empty)
//   SystemEventNames()    32  rows 0..22 the system events of a new installation, 23..31 grid titles
//   CidEventNames()       28  Contact ID events of a new installation ...
//   CidEventCodes()       28  ... and their default event codes (decimal integers), paired by row
//   FptEventNames()       15  events of the 4+2 code table
//   WeekDayTexts()        7   day names, Sunday first
//   LogEventTexts()       131 rows 0..2 timer link states, row 3 empty, row n+3 the event-log event n
//   VocabularyWords()     187 message words; the panel knows a word by its row, row 0 "-" is no word
//   DefaultMessageTexts() 187 the message list of a new installation
//
// Input names of the radio device types (position = input index 0..4), and the lookups by type:
//   GetNameAssociateInput(type, input)     older series: types 1..8
//   GetNameAssociateInput560(type, input)  panel series: types 1..7 and 9 (8 and 10 have none)
// A type without a table, or an input index beyond its table, gives the empty text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TextList
{
  public:
    TextList() = default;
    explicit TextList(QStringList items) : m_items(std::move(items)) {}

    int count() const { return int(m_items.size()); }
    const QString &at(int row) const;
    int indexOf(const QString &text) const;
    bool contains(const QString &text) const { return indexOf(text) >= 0; }
    const QStringList &items() const { return m_items; }

    void assign(QStringList items) { m_items = std::move(items); }

  private:
    QStringList m_items;
};

const TextList &StyleNames();
const TextList &OldRadioTypeNames();
const TextList &RadioTypeNames();
const TextList &SystemEventNames();
const TextList &CidEventNames();
const QList<int> &CidEventCodes();
const TextList &FptEventNames();
const TextList &WeekDayTexts();
const TextList &LogEventTexts();
const TextList &VocabularyWords();
const TextList &DefaultMessageTexts();

const TextList &ReedContactSwitchInputNames();
const TextList &ReedContactInputNames();
const TextList &PirInputNames();
const TextList &PirContactInputNames();
const TextList &RemoteKeyInputNames();
const TextList &SmokeInputNames();
const TextList &OldVibrationReedInputNames();
const TextList &OldKeypadKeyInputNames();
const TextList &OldPirInputNames();
const TextList &VibrationContactInputNames();

QString GetNameAssociateInput(int deviceType, int input);
QString GetNameAssociateInput560(int deviceType, int input);
