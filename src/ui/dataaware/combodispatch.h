// The shared change handlers of the combo boxes: one handler serves the combos of many pages and
// decides by the component name of the combo's dataset, then by its field, what else a choice changes
// (post, apply to the selected rows of a named grid, keep a message word's number in step, ...).
//
//   ComboChangeDispatch dispatch;               // one per main window
//   dispatch.setRoot(mainWindow);               // grids are found by objectName below it
//   dispatch.setVocabulary(&dm.CDSet_Messaggi); // message words by record number
//   dispatch.bindChange(combo, grid);           // combo->changed() runs DBComboBoxChange
//
// Decided here: a message word and its number always change together, in the same rows; a combo of a
// dataset or field the table does not list changes nothing beyond what the combo itself wrote.
#pragma once

#include "ui/dataaware/editors.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class DBGrid;
class DBEdit;

class ComboChangeDispatch : public QObject
{
    Q_OBJECT
  public:
    explicit ComboChangeDispatch(QObject *parent = nullptr);

    // The widget under which the grids named by the handlers are looked up; without one, the
    // combo's own window.
    void setRoot(QWidget *root) { m_root = root; }
    // The message list (`CDSet_Messaggi`): item p of a message combo is its record p + 1 in `_ID`
    // order (lnk::messages::RefillVocabulary fills the combos so).
    void setVocabulary(ds::Dataset *messages) { m_vocabulary = messages; }
    ds::Dataset *vocabulary() const { return m_vocabulary; }
    // The radio pages' handler of a chosen device type (`CDSet_DeviceRadio560` `_NomeDevice`).
    std::function<void(ds::Field &)> selectWireless560;

    // combo->changed() runs DBComboBoxChange; a combo without its own afterWrite also keeps a
    // message word's number in step on every write (writeMessageNumber). With a grid, a choice that
    // goes to the selected rows goes to that grid's (else to the grid the table names, looked up by
    // name below the root).
    void bindChange(DBComboBox *combo, DBGrid *grid = nullptr);
    // The grid a combo was bound with; null when none.
    DBGrid *boundGrid(const DBComboBox *combo) const;
    void bindIDCChange(DBComboBox *combo, DBGrid *grid = nullptr);

    // DBComboBoxChange: the table of datasets and fields.
    void DBComboBoxChange(DBComboBox &combo);
    // DBComboBoxIDCChange: the Contact ID code combos, by field.
    void DBComboBoxIDCChange(DBComboBox &combo);

    DBGrid *findGrid(const QWidget &from, const QString &name) const;
    // The grids the rules name (each found by name below the root when a combo is not bound).
    static const QStringList &RuleGridNames();

    // The number (`_ID` of the message list record) of the word at `position` of a message combo;
    // -1 when the message list has no such record.
    int messageNumber(int position) const;
    // Writes the number of the combo's word into the `_IMsg`k paired with its `_Msg`k field of the
    // current record (edit state is entered). False when the field is no message field or the word
    // has no number.
    bool writeMessageNumber(DBComboBox &combo) const;

  private:
    void applyToRows(DBComboBox &combo, const char *gridName);

    QPointer<QWidget> m_root;
    ds::Dataset *m_vocabulary = nullptr;
    QHash<const DBComboBox *, QPointer<DBGrid>> m_boundGrids;
};

// The `_IMsg`k field paired with a `_Msg`k field (k = 1..5); empty for any other field.
QString MessageNumberField(const QString &messageField);

// Leaving the Contact ID coding combo hides it when it is visible and its list is closed.
void DBComboBox_Codifica_IDCExit(DBComboBox &combo);

// Enter in the technician and call-reset code edits posts the record when it is being edited.
void DBEditKeyDownPost(DBEdit &edit);

// The warning before the cloud parameters are edited: asked on a click into one of the guarded edits
// while it has the focus, until the user once answers Yes in this run.
class CloudParameterWarning : public QObject
{
    Q_OBJECT
  public:
    explicit CloudParameterWarning(QObject *parent = nullptr) : QObject(parent) {}
    void guard(DBEdit *edit);
    // The run-wide flag: false at start, set by the first Yes.
    static bool accepted();
    static void resetForTests();
    // DBEdit_Parametri_rete_Click
    void DBEdit_Parametri_rete_Click(DBEdit &edit);
    static QString text();
};
