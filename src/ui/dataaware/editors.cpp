/*
 * Binds Qt controls to dataset fields: each control owns a FieldLink that subscribes to the
 * dataset and calls the control's refresh() when the shown value may have changed. In the other
 * direction a user action goes through FieldLink::write, which puts the dataset into edit state
 * and sets the field, without posting. Since a write can itself trigger refreshes, DBEdit and
 * DBComboBox raise m_writing around it and refresh afterwards where needed. DBLookupComboBox has a
 * second link for its list rows, and DatasetWatch offers the same kind of subscription without a
 * control or field.
 */
#include "ui/dataaware/editors.h"

#include "platform/ui/dialogs.h"
#include "ui/dataaware/editmask.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

namespace {

bool isEditing(const ds::Dataset *d)
{
    return d && (d->state() == ds::DatasetState::Edit || d->state() == ds::DatasetState::Insert);
}

bool isTextKind(ds::FieldKind kind)
{
    return kind == ds::FieldKind::Text || kind == ds::FieldKind::AnsiText || kind == ds::FieldKind::Memo;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// FieldLink

FieldLink::FieldLink(std::function<void()> refresh) : m_refresh(std::move(refresh)) {}

// The flag is cleared before unsubscribing, so a notification that is already under way finds the
// link dead and does not touch m_refresh.
FieldLink::~FieldLink()
{
    *m_alive = false;
    unsubscribe();
}

void FieldLink::setDataSource(ds::DataSource *source)
{
    m_source = source;
    rebind();
}

void FieldLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    if (m_refresh) m_refresh();
}

void FieldLink::rebind()
{
    unsubscribe();
    subscribe();
    if (m_refresh) m_refresh();
}

// m_subscribed keeps the dataset itself, because by the time of unsubscribe() the data source may
// already point to another one.
void FieldLink::subscribe()
{
    ds::Dataset *d = dataset();
    if (!d) return;
    m_subscribed = d;
    std::weak_ptr<bool> alive = m_alive;
    m_token = d->subscribe([this, alive](const ds::DatasetEvent &event) {
        const auto guard = alive.lock();
        if (!guard || !*guard || !m_refresh) return;
        if (event.kind == ds::DatasetEventKind::FieldChanged) {
            ds::Dataset *ds = dataset();
            if (!ds || event.fieldIndex != ds->fieldIndex(m_fieldName)) return;
        }
        m_refresh();
    });
}

void FieldLink::unsubscribe()
{
    if (m_subscribed) m_subscribed->unsubscribe(m_token);
    m_subscribed = nullptr;
    m_token = 0;
}

ds::Field *FieldLink::field() const
{
    ds::Dataset *d = dataset();
    return d && !m_fieldName.isEmpty() ? d->findField(m_fieldName) : nullptr;
}

bool FieldLink::active() const
{
    ds::Dataset *d = dataset();
    return d && d->active() && field();
}

bool FieldLink::editing() const
{
    return isEditing(dataset());
}

bool FieldLink::edit()
{
    if (!active()) return false;
    ds::Dataset *d = dataset();
    try {
        d->edit();
    } catch (const ds::DatasetError &) {
        return false;
    }
    return isEditing(d);
}

// True means the field took the value, not that the record is posted. On refusal the error is
// shown first and the control then returns to the field's value through m_refresh, unless the
// control blocks its refreshes during the write.
bool FieldLink::write(const QVariant &value, QWidget *errorParent)
{
    if (!edit()) return false;
    try {
        field()->setValue(value);
    } catch (const ds::DatasetError &e) {
        ShowDatasetError(errorParent, e);
        if (m_refresh) m_refresh();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// DatasetWatch

DatasetWatch::DatasetWatch(ds::Dataset *dataset, std::function<void(const ds::DatasetEvent &)> callback)
{
    watch(dataset, std::move(callback));
}

DatasetWatch::~DatasetWatch()
{
    release();
}

// The dataset's callback holds only a weak pointer, so after release() a late event does nothing.
// lock() keeps the function alive while it runs, even if it calls release() on its own watch.
void DatasetWatch::watch(ds::Dataset *dataset, std::function<void(const ds::DatasetEvent &)> callback)
{
    release();
    if (!dataset) return;
    m_dataset = dataset;
    m_callback = std::make_shared<std::function<void(const ds::DatasetEvent &)>>(std::move(callback));
    std::weak_ptr<std::function<void(const ds::DatasetEvent &)>> weak = m_callback;
    m_token = dataset->subscribe([weak](const ds::DatasetEvent &event) {
        if (const auto cb = weak.lock(); cb && *cb) (*cb)(event);
    });
}

void DatasetWatch::release()
{
    if (m_dataset) m_dataset->unsubscribe(m_token);
    m_dataset = nullptr;
    m_token = 0;
    m_callback.reset();
}

// ---------------------------------------------------------------------------------------------
// DBEdit

namespace {

QIcon revealIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1.2));
    p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
    p.setBrush(Qt::darkGray);
    p.drawEllipse(QRectF(6, 6, 4, 4));
    return QIcon(pm);
}

} // namespace

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent), m_link([this] { refresh(); })
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
    refresh();
}

void DBEdit::setSecret(bool secret, bool showToggle)
{
    m_secret = secret;
    if (m_toggle) {
        removeAction(m_toggle);
        delete m_toggle;
        m_toggle = nullptr;
    }
    if (secret && showToggle) {
        m_toggle = addAction(revealIcon(), QLineEdit::TrailingPosition);
        m_toggle->setCheckable(true);
        connect(m_toggle, &QAction::toggled, this, &DBEdit::setRevealed);
    }
    m_revealed = false;
    setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
}

void DBEdit::setRevealed(bool revealed)
{
    m_revealed = revealed;
    if (m_secret) setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
}

void DBEdit::setMaxChars(int n)
{
    m_maxChars = n;
    applyField();
}

void DBEdit::setEditMask(const QString &mask)
{
    if (mask == m_editMask) return;
    m_editMask = mask;
    refresh();
}

// The edit's own mask beats the field's. This runs with the refreshes, even while a number is
// being typed, so the mask is installed only when it changed; setting it again would disturb the
// text and cursor.
void DBEdit::applyField()
{
    ds::Field *f = m_link.active() ? m_link.field() : nullptr;
    const QString mask = !m_editMask.isEmpty() ? m_editMask : f ? f->def().editMask : QString();
    if (mask != m_appliedMask) {
        ApplyEditMask(this, mask);
        m_appliedMask = mask;
    }
    // 32767 is QLineEdit's own default. A field size of 20 with m_maxChars 8 gives 8, with
    // m_maxChars 50 still 20.
    int limit = 32767;
    if (f && (f->kind() == ds::FieldKind::Text || f->kind() == ds::FieldKind::AnsiText) && f->size() > 0)
        limit = f->size();
    if (m_maxChars > 0) limit = std::min(limit, m_maxChars);
    const EditMask m = TranslateEditMask(mask);
    // An input mask fixes the length itself, and an IPv4 field keeps the 15 set by ApplyEditMask.
    if (m.inputMask.isEmpty() && !m.ipAddress) setMaxLength(limit);
    setReadOnly(!m_link.active());
}

// Shows the field's value unless the edit is writing or holds unwritten typing for the same
// record. Once the dataset has moved to another record or left edit state, typed text gives way to
// the field.
void DBEdit::refresh()
{
    if (m_writing) return;
    applyField();
    ds::Field *f = m_link.active() ? m_link.field() : nullptr;
    const ds::RecordId record = f ? m_link.dataset()->bookmark() : ds::NoRecord;
    // What the user is typing into the record being edited stays until it is written.
    if (f && m_typed && m_link.editing() && record == m_shownRecord) return;
    m_shownRecord = record;
    const QString stored = f ? f->asString() : QString();
    const EditMask mask = TranslateEditMask(m_appliedMask);
    // Compared in stored form, so that an unchanged value causes no setText(), which would move
    // the cursor.
    if (StoredText(mask, this) != stored) setText(EditText(mask, stored));
    m_typed = false;
}

void DBEdit::onTextEdited()
{
    // Set before edit() is called below, since the change of state may refresh this control and
    // would otherwise wipe the typed text.
    m_typed = true;
    ds::Field *f = m_link.field();
    // Text fields follow every keystroke, so that nothing typed is lost when something else posts the
    // record; other kinds are written when the edit is left (a half-typed number is no value yet).
    if (!f || !isTextKind(f->kind())) {
        m_link.edit();
        return;
    }
    updateRecord();
}

void DBEdit::updateRecord()
{
    if (!m_link.active() || isReadOnly()) return;
    ds::Field *f = m_link.field();
    const QString value = StoredText(TranslateEditMask(m_appliedMask), this);
    // Leaving the edit or pressing Enter on an unchanged value must not put the dataset into edit
    // state.
    if (f->asString() == value && !m_link.editing()) return;
    m_writing = true;
    const bool ok = m_link.write(value, this);
    m_writing = false;
    // Cleared before refresh(), which would otherwise take the refused text for typing in progress
    // and keep it. The refresh inside write() had no effect, as m_writing was still set.
    m_typed = false;
    if (!ok) refresh();
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link.editing()) {
        // The cancel is for the whole record, not only this field. Accepting the event keeps
        // Escape from reaching a surrounding dialog.
        m_link.dataset()->cancel();
        refresh();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Written before the base class and enterPressed() run, so that their handlers read the
        // new field value.
        updateRecord();
        QLineEdit::keyPressEvent(event);
        Q_EMIT enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) Q_EMIT clicked();
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    // A popup such as the context menu takes the focus only for a while, so it triggers no write.
    if (event->reason() != Qt::PopupFocusReason && m_typed) updateRecord();
    QLineEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------------------------------------
// DBCheckBox

DBCheckBox::DBCheckBox(QWidget *parent) : QCheckBox(parent), m_link([this] { refresh(); }) {}

// The signal is connected on the first call only, so later calls just replace the captions. With
// the dataset closed, DBCheckBoxClick does nothing and the unchecked text stands.
void DBCheckBox::setOnOffCaptions(const QString &checkedText, const QString &uncheckedText)
{
    if (!m_onOff) connect(this, &QCheckBox::toggled, this, [this] { DBCheckBoxClick(*this); });
    m_onOff = true;
    m_checkedText = checkedText;
    m_uncheckedText = uncheckedText;
    setText(uncheckedText);
    DBCheckBoxClick(*this);
}

void DBCheckBox::refresh()
{
    ds::Field *f = m_link.active() ? m_link.field() : nullptr;
    setChecked(f && f->asBoolean());
}

// Replaces Qt's own toggling on a click: the field is flipped and the box then follows the field,
// so a refused value leaves the box as it was.
void DBCheckBox::nextCheckState()
{
    ds::Field *f = m_link.field();
    if (!f || !m_link.active()) return;
    m_link.write(!f->asBoolean(), this);
    refresh();
}

void DBCheckBoxClick(DBCheckBox &box)
{
    ds::Dataset *d = box.dataSet();
    if (!d || !d->active()) return;
    QFont f = box.font();
    if (box.isChecked()) {
        box.setText(box.checkedText());
        f.setBold(true);
    } else {
        box.setText(box.uncheckedText());
        f.setBold(false);
    }
    box.setFont(f);
}

// ---------------------------------------------------------------------------------------------
// DBComboBox

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent), m_link([this] { refresh(); })
{
    setEditable(false);
    // activated comes only from the user, not from setCurrentIndex(), so refresh() cannot write
    // back into the field.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        if (writeText(itemText(index))) Q_EMIT changed();
    });
}

void DBComboBox::setItems(const QStringList &items)
{
    // Filling an empty combo selects its first entry, which must not be signalled; refresh() then
    // selects the field's entry.
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    refresh();
}

QStringList DBComboBox::items() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

// m_opening covers the stretch between the start of showPopup() and the list becoming visible, so
// droppingDown handlers already see the list as open.
bool DBComboBox::droppedDown() const
{
    return m_opening || (view() && view()->isVisible());
}

void DBComboBox::setDroppedDown(bool down)
{
    if (down && !droppedDown())
        showPopup();
    else if (!down && droppedDown())
        hidePopup();
}

void DBComboBox::setDropDownWidth(int width)
{
    m_dropDownWidth = width;
    if (view()) view()->setMinimumWidth(width);
}

void DBComboBox::showPopup()
{
    m_opening = true;
    Q_EMIT droppingDown();
    if (view()) view()->setMinimumWidth(m_dropDownWidth);
    QComboBox::showPopup();
    m_opening = false;
}

void DBComboBox::hidePopup()
{
    m_opening = false;
    QComboBox::hidePopup();
}

bool DBComboBox::writeText(const QString &text)
{
    // The shown entry is the user's choice: the refreshes that the write itself causes keep it.
    m_writing = true;
    const bool ok = m_link.write(text, this);
    m_writing = false;
    refresh();
    if (!ok) return false;
    // When the user picks an item this runs before changed() is emitted, so a paired field is set
    // by the time a changed() handler posts the record.
    if (afterWrite) afterWrite(*this);
    return true;
}

void DBComboBox::refresh()
{
    if (m_writing) return;
    const QSignalBlocker block(this);
    ds::Field *f = m_link.active() ? m_link.field() : nullptr;
    const QString value = f ? f->asString() : QString();
    if (isEditable()) {
        setEditText(value);
        return;
    }
    // A word may stand in the list more than once: the chosen entry stays chosen.
    if (f && currentIndex() >= 0 && itemText(currentIndex()) == value) return;
    // With items A, B, A and the third one chosen, the test above keeps index 2, where findText()
    // would jump to 0. A value that is no item gives -1 and an empty display.
    setCurrentIndex(f ? findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
}

void DBComboBox::leaveEvent(QEvent *event)
{
    QComboBox::leaveEvent(event);
    Q_EMIT mouseLeft();
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    if (isVisible() && !droppedDown()) Q_EMIT exited();
}

// ---------------------------------------------------------------------------------------------
// DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : QComboBox(parent), m_link([this] { refresh(); }), m_list([this] { reloadList(); })
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        if (m_link.write(itemData(index), this)) Q_EMIT changed();
    });
}

void DBLookupComboBox::setListSource(ds::DataSource *source)
{
    m_list.setDataSource(source);
}

void DBLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    reloadList();
}

void DBLookupComboBox::setListField(const QString &name)
{
    // Stored first, because setFieldName() calls reloadList() through the link's refresh callback.
    m_listField = name;
    m_list.setFieldName(name);
}

QVariant DBLookupComboBox::keyValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

bool DBLookupComboBox::droppedDown() const
{
    return m_opening || (view() && view()->isVisible());
}

void DBLookupComboBox::setDropDownWidth(int width)
{
    m_dropDownWidth = width;
    if (view()) view()->setMinimumWidth(width);
}

// Reads the rows from a clone, so the walk leaves the list dataset's current record alone. Without
// a key field the list field serves as the key. clear() loses the selection, hence the closing
// refresh().
void DBLookupComboBox::reloadList()
{
    if (m_loading) return;
    m_loading = true;
    {
        const QSignalBlocker block(this);
        clear();
        ds::Dataset *list = m_list.dataset();
        if (list && list->active() && !m_listField.isEmpty()) {
            const QString key = m_keyField.isEmpty() ? m_listField : m_keyField;
            std::unique_ptr<ds::Dataset> c = list->clone(true);
            ds::Field *kf = c->findField(key);
            ds::Field *lf = c->findField(m_listField);
            if (kf && lf) {
                for (c->first(); !c->eof(); c->next())
                    addItem(lf->asString(), kf->value());
            }
        }
    }
    m_loading = false;
    refresh();
}

void DBLookupComboBox::refresh()
{
    const QSignalBlocker block(this);
    ds::Field *f = m_link.active() ? m_link.field() : nullptr;
    if (!f) {
        setCurrentIndex(-1);
        return;
    }
    const QVariant v = f->value();
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        const QVariant d = itemData(i);
        // Keys are compared as text, so the number 5 matches "5". The validity test keeps a
        // missing value from matching an empty text, since both convert to "".
        if (d.isValid() == v.isValid() && d.toString() == v.toString()) found = i;
    }
    setCurrentIndex(found);
}

void DBLookupComboBox::showPopup()
{
    m_opening = true;
    Q_EMIT droppingDown();
    if (view()) view()->setMinimumWidth(m_dropDownWidth);
    QComboBox::showPopup();
    m_opening = false;
}

void DBLookupComboBox::hidePopup()
{
    m_opening = false;
    QComboBox::hidePopup();
    Q_EMIT closedUp();
}

void DBLookupComboBox::leaveEvent(QEvent *event)
{
    QComboBox::leaveEvent(event);
    Q_EMIT mouseLeft();
}

// ---------------------------------------------------------------------------------------------
// DBRadioGroup

DBRadioGroup::DBRadioGroup(QWidget *parent) : QGroupBox(parent), m_link([this] { refresh(); })
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &DBRadioGroup::onClicked);
    setLayout(new QGridLayout);
}

void DBRadioGroup::setItems(const QStringList &items, const QStringList &values)
{
    m_items = items;
    m_values = values;
    // Three items with the single value "x" give "x", "1", "2".
    for (int i = m_values.size(); i < m_items.size(); ++i)
        m_values << QString::number(i);
    rebuild();
}

void DBRadioGroup::setColumns(int columns)
{
    // At least 1, because rebuild() divides by it.
    m_columns = std::max(1, columns);
    rebuild();
}

void DBRadioGroup::rebuild()
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    auto *grid = static_cast<QGridLayout *>(layout());
    // Fills column by column: 5 items in 2 columns give (5 + 1) / 2 = 3 rows, so item 3 lands in
    // row 0 of column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items.at(i), this);
        // Taken from the group's name at this moment, so the group must be named before setItems()
        // for the names to match.
        b->setObjectName(objectName() + QStringLiteral("_Item%1").arg(i));
        m_group->addButton(b, i);
        grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    refresh();
}

int DBRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void DBRadioGroup::setItemIndex(int index)
{
    QAbstractButton *b = m_group->button(index);
    if (b) {
        b->setChecked(true);
        return;
    }
    if (QAbstractButton *checked = m_group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for that one call.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

void DBRadioGroup::refresh()
{
    ds::Field *f = m_link.active() ? m_link.field() : nullptr;
    if (!f) return; // the shown item stays as set until a record is shown
    // A value outside the list gives -1, which clears the selection.
    setItemIndex(m_values.indexOf(f->asString()));
}

void DBRadioGroup::onClicked(int index)
{
    if (index < 0 || index >= m_values.size()) return;
    if (!m_link.active()) {
        refresh();
        return;
    }
    if (m_link.write(m_values.at(index), this)) Q_EMIT changed();
    // Qt has already checked the clicked button, so after a refused write this returns the
    // selection to the field's value.
    refresh();
}

// ---------------------------------------------------------------------------------------------
// DBText

DBText::DBText(QWidget *parent) : QLabel(parent), m_link([this] { refresh(); })
{
    setTextFormat(Qt::PlainText);
}

void DBText::refresh()
{
    ds::Field *f = m_link.active() ? m_link.field() : nullptr;
    setText(f ? f->asString() : QString());
}
