// Data-aware editors: controls bound to a field of a dataset through a data source and a field name.
//
//   DBEdit        line edit; text fields are cut to their size, the field's edit mask applies
//                 (editmask.h), secrets can be shown with password echo and an optional show toggle
//   DBCheckBox    Boolean field; optional ON/OFF captions ("ON" bold when checked, "OFF" otherwise)
//   DBComboBox    option field (list style): shows the field's text, a choice writes the item text
//   DBLookupComboBox  key field filled from a list dataset (key field, list field)
//   DBRadioGroup  field holding the chosen item's value text ("0", "1", ... by default)
//   DBText        label showing the field's text (always plain text)
//
// Every editor follows its record: a scroll, a reset, a post or a change of its field refreshes it.
// A user change puts the dataset into edit state and writes the field at once; posting is left to
// the page's handlers (PostWhenEditing) or to the next move of the dataset.
//
//   auto *c = new DBCheckBox(parent); c->setObjectName("DBCheckBox35");
//   c->setDataSource(&dm.DataSource_ParVari); c->setDataField("_TamperLinea"); c->setOnOffCaptions();
//
// Editors and grids must be destroyed (or unbound) before the datasets they show.
#pragma once

#include "dataset/dataset.h"
#include "ui/dataaware/posting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>

class QButtonGroup;

// The binding of one control to (data source, field name). The refresh callback runs whenever the
// shown value may have changed. Safe against the control going away inside a notification.
class FieldLink
{
  public:
    explicit FieldLink(std::function<void()> refresh);
    ~FieldLink();
    FieldLink(const FieldLink &) = delete;
    FieldLink &operator=(const FieldLink &) = delete;

    void setDataSource(ds::DataSource *source);
    ds::DataSource *dataSource() const { return m_source; }
    void setFieldName(const QString &name);
    const QString &fieldName() const { return m_fieldName; }
    // Subscribes again after the data source was pointed at another dataset.
    void rebind();

    ds::Dataset *dataset() const { return m_source ? m_source->dataSet() : nullptr; }
    ds::Field *field() const;
    bool active() const; // dataset open and field known
    // Puts the dataset into edit state (insert on an empty dataset); false when that is impossible.
    bool edit();
    // edit() then write; false (and the error shown) when the field refuses the value.
    bool write(const QVariant &value, QWidget *errorParent);
    bool editing() const;

  private:
    void subscribe();
    void unsubscribe();

    std::function<void()> m_refresh;
    ds::DataSource *m_source = nullptr;
    QString m_fieldName;
    ds::Dataset *m_subscribed = nullptr;
    int m_token = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Calls back on every event of a dataset; safe against the receiver going away inside a
// notification. Unsubscribes when destroyed or re-pointed.
class DatasetWatch
{
  public:
    DatasetWatch() = default;
    DatasetWatch(ds::Dataset *dataset, std::function<void(const ds::DatasetEvent &)> callback);
    ~DatasetWatch();
    DatasetWatch(const DatasetWatch &) = delete;
    DatasetWatch &operator=(const DatasetWatch &) = delete;

    void watch(ds::Dataset *dataset, std::function<void(const ds::DatasetEvent &)> callback);
    void release();
    ds::Dataset *dataset() const { return m_dataset; }

  private:
    ds::Dataset *m_dataset = nullptr;
    int m_token = 0;
    std::shared_ptr<std::function<void(const ds::DatasetEvent &)>> m_callback;
};

class DBEdit : public QLineEdit
{
    Q_OBJECT
  public:
    explicit DBEdit(QWidget *parent = nullptr);

    void setDataSource(ds::DataSource *source) { m_link.setDataSource(source); }
    ds::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    const QString &dataField() const { return m_link.fieldName(); }
    ds::Dataset *dataSet() const { return m_link.dataset(); }
    ds::Field *field() const { return m_link.field(); }
    FieldLink &link() { return m_link; }

    // Password echo; with a show toggle the user may reveal the text while editing.
    void setSecret(bool secret, bool showToggle = false);
    bool secret() const { return m_secret; }
    void setRevealed(bool revealed);

    // Maximum length in characters beyond the field's own size (0: the field's size only).
    void setMaxChars(int n);
    // An edit mask that replaces the field's own, set at run time (e.g. from a code length); empty:
    // the field's mask.
    void setEditMask(const QString &mask);
    const QString &editMask() const { return m_editMask; }

    // Writes the shown text into the field now (what a focus change does).
    void updateRecord();
    void refresh();

  Q_SIGNALS:
    void enterPressed();
    void clicked(); // a mouse click into the edit (after the focus moved)

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void applyField();
    void onTextEdited();

    FieldLink m_link;
    bool m_writing = false;
    bool m_secret = false;
    bool m_revealed = false;
    int m_maxChars = 0;
    QString m_appliedMask;
    QString m_editMask;
    QAction *m_toggle = nullptr;
    ds::RecordId m_shownRecord = ds::NoRecord;
    bool m_typed = false; // typed text not yet written
};

class DBCheckBox : public QCheckBox
{
    Q_OBJECT
  public:
    explicit DBCheckBox(QWidget *parent = nullptr);

    void setDataSource(ds::DataSource *source) { m_link.setDataSource(source); }
    ds::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    const QString &dataField() const { return m_link.fieldName(); }
    ds::Dataset *dataSet() const { return m_link.dataset(); }
    ds::Field *field() const { return m_link.field(); }

    // ON/OFF box: caption "ON" in bold while checked, "OFF" in the normal style while unchecked;
    // the design caption is "OFF". Follows every change of the state while the dataset is open.
    void setOnOffCaptions(const QString &checkedText = QStringLiteral("ON"),
                          const QString &uncheckedText = QStringLiteral("OFF"));
    const QString &checkedText() const { return m_checkedText; }
    const QString &uncheckedText() const { return m_uncheckedText; }
    bool onOff() const { return m_onOff; }

    void refresh();

  protected:
    void nextCheckState() override;

  private:
    FieldLink m_link;
    bool m_onOff = false;
    QString m_checkedText;
    QString m_uncheckedText;
};

// The ON/OFF caption rule (DBCheckBoxClick): with the box's dataset open, "ON" + bold when checked,
// "OFF" without bold when not; with the dataset closed nothing changes.
void DBCheckBoxClick(DBCheckBox &box);

class DBComboBox : public QComboBox
{
    Q_OBJECT
  public:
    explicit DBComboBox(QWidget *parent = nullptr);

    void setDataSource(ds::DataSource *source) { m_link.setDataSource(source); }
    ds::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    const QString &dataField() const { return m_link.fieldName(); }
    ds::Dataset *dataSet() const { return m_link.dataset(); }
    ds::Field *field() const { return m_link.field(); }
    FieldLink &link() { return m_link; }

    void setItems(const QStringList &items);
    QStringList items() const;
    // The shown text (empty when the field's text is no item).
    QString text() const { return currentText(); }

    bool droppedDown() const;
    void setDroppedDown(bool down);
    // The width of the drop-down list (0: the combo's own width).
    int dropDownWidth() const { return m_dropDownWidth; }
    void setDropDownWidth(int width);

    // Edit state, then field := text; runs afterWrite. False when the field refuses it.
    bool writeText(const QString &text);
    // Runs after every write of the combo's text into its field (the current record), e.g. to keep a
    // paired field in step.
    std::function<void(DBComboBox &)> afterWrite;

    void refresh();

    void showPopup() override;
    void hidePopup() override;

  Q_SIGNALS:
    void changed();      // the user chose an item; the field already holds its text
    void droppingDown(); // the list is about to open
    void mouseLeft();
    void exited(); // the focus left the combo for another control

  protected:
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    FieldLink m_link;
    bool m_opening = false;
    bool m_writing = false;
    int m_dropDownWidth = 0;
};

class DBLookupComboBox : public QComboBox
{
    Q_OBJECT
  public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    void setDataSource(ds::DataSource *source) { m_link.setDataSource(source); }
    ds::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    const QString &dataField() const { return m_link.fieldName(); }
    ds::Dataset *dataSet() const { return m_link.dataset(); }
    ds::Field *field() const { return m_link.field(); }

    void setListSource(ds::DataSource *source);
    ds::DataSource *listSource() const { return m_list.dataSource(); }
    ds::Dataset *listDataSet() const { return m_list.dataset(); }
    void setKeyField(const QString &name);
    const QString &keyField() const { return m_keyField; }
    void setListField(const QString &name);
    const QString &listField() const { return m_listField; }

    // The key value of the shown row (invalid when none).
    QVariant keyValue() const;
    bool droppedDown() const;
    void setDropDownWidth(int width);
    int dropDownWidth() const { return m_dropDownWidth; }

    // Reloads the rows of the list dataset.
    void reloadList();
    void refresh();

    void showPopup() override;
    void hidePopup() override;

  Q_SIGNALS:
    void changed();
    void droppingDown();
    void closedUp();
    void mouseLeft();

  protected:
    void leaveEvent(QEvent *event) override;

  private:
    FieldLink m_link;
    FieldLink m_list;
    QString m_keyField;
    QString m_listField;
    bool m_opening = false;
    bool m_loading = false;
    int m_dropDownWidth = 0;
};

class DBRadioGroup : public QGroupBox
{
    Q_OBJECT
  public:
    explicit DBRadioGroup(QWidget *parent = nullptr);

    void setDataSource(ds::DataSource *source) { m_link.setDataSource(source); }
    ds::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    const QString &dataField() const { return m_link.fieldName(); }
    ds::Dataset *dataSet() const { return m_link.dataset(); }

    // Items and their stored values ("0", "1", ... when values are not given).
    void setItems(const QStringList &items, const QStringList &values = {});
    QStringList items() const { return m_items; }
    int itemIndex() const;
    void setItemIndex(int index); // shown item only, the field is not written
    // Columns of buttons (1: one below the other).
    void setColumns(int columns);

    void refresh();

  Q_SIGNALS:
    void changed(); // the user chose an item; the field holds its value

  private:
    void rebuild();
    void onClicked(int index);

    FieldLink m_link;
    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    QButtonGroup *m_group = nullptr;
};

class DBText : public QLabel
{
    Q_OBJECT
  public:
    explicit DBText(QWidget *parent = nullptr);

    void setDataSource(ds::DataSource *source) { m_link.setDataSource(source); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    void refresh();

  private:
    FieldLink m_link;
};
