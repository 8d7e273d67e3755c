/*
 * Sizes the drop-down of the combos that edit a field inside a grid cell, and turns a mouse leave,
 * a focus loss or a key into a write, a post and a hide. The constructor connects the combo's
 * signals to the free handlers its flags ask for, while keyPressEvent consults the key handler
 * directly. The handlers reach the dataset through the combo itself, so prepare() has to bind
 * source and field before there is anything to write.
 */
#include "ui/grid/gridcombo.h"

#include "ui/grid/grid.h"

#include <QKeyEvent>
#include <QStyle>

// The comparison is exact and case-sensitive: with the items "A" and "B", the text "b" gives "A".
// An empty list gives an empty string.
QString CheckStringToList(const QComboBox &combo, const QString &str)
{
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i) == str) return str;
    return combo.count() > 0 ? combo.itemText(0) : QString();
}

void ComboBox_AutoWidth(DBComboBox &combo)
{
    const QFontMetrics fm(combo.font());
    int width = 0;
    for (int i = 0; i < combo.count(); ++i)
        width = std::max(width, fm.horizontalAdvance(combo.itemText(i)));
    width += 28;
    // The scroll bar is added after the test, so it never causes the widening: a widest item of
    // 100 gives 128, which widens a combo of 120 but not one of 130.
    if (width > combo.width()) {
        if (combo.count() > combo.maxVisibleItems())
            width += combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
        combo.setDropDownWidth(width);
    }
}

void ComboBox_AutoWidth(DBLookupComboBox &combo)
{
    int width = 0;
    if (ds::Dataset *list = combo.listDataSet(); list && list->active()) {
        // The names are read through a clone so that the walk does not move the list's own cursor.
        // Record numbers start at 1.
        std::unique_ptr<ds::Dataset> c = list->clone(true);
        if (ds::Field *name = c->findField(QStringLiteral("_Nome"))) {
            for (int r = 1; r <= c->recordCount(); ++r) {
                c->setRecNo(r);
                // The width is reckoned from the character count, not the font: 20 characters give
                // 6 * 20 + 8 = 128.
                width = std::max(width, 6 * int(name->asString().size()) + 8);
            }
        }
    }
    width += combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    combo.setDropDownWidth(std::max(width, combo.width()));
}

void DBComboBoxDropDown(DBComboBox &combo)
{
    ComboBox_AutoWidth(combo);
}

namespace {

void writeAcceptedPostHide(DBComboBox &combo)
{
    ds::Dataset *d = combo.dataSet();
    if (d && d->active() && combo.field()) {
        combo.writeText(CheckStringToList(combo, combo.currentText()));
        PostWhenEditing(d);
    }
    combo.hide();
}

} // namespace

void DBComboBoxMouseLeave(DBComboBox &combo)
{
    if (!combo.isVisible() || combo.droppedDown()) return;
    // An editable combo is not written here; it is hidden if it has the focus and otherwise stays.
    if (combo.isEditable()) {
        if (combo.hasFocus()) combo.hide();
        return;
    }
    writeAcceptedPostHide(combo);
}

void DBComboBoxExit(DBComboBox &combo)
{
    // An exit that arrives once the combo is hidden must not write and post again.
    if (!combo.isVisible()) return;
    writeAcceptedPostHide(combo);
}

bool DBComboBoxKeyDown(DBComboBox &combo, QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Every other key, Escape included, counts as taken, so the base class does not see it.
    if (!enter) {
        if (!combo.droppedDown()) combo.showPopup();
        return true;
    }
    // The list is closed before the change handler runs, so that a handler that acts only while the
    // list is closed (the message words and their numbers) sees the choice.
    if (combo.droppedDown()) combo.hidePopup();
    ds::Dataset *d = combo.dataSet();
    if (d && d->active() && combo.field()) {
        if (combo.writeText(CheckStringToList(combo, combo.currentText()))) Q_EMIT combo.changed();
        PostWhenEditing(d);
    }
    combo.hide();
    return true;
}

void DBLookupComboBoxMouseLeave(DBLookupComboBox &lookup)
{
    ds::Dataset *d = lookup.dataSet();
    if (!lookup.isVisible() || !d || !d->active()) return;
    // A pending edit is posted and the combo hidden even with the list open; otherwise an open
    // list keeps the lookup visible.
    if (d->state() == ds::DatasetState::Edit || d->state() == ds::DatasetState::Insert) {
        PostWhenEditing(d);
        lookup.hide();
    } else if (!lookup.droppedDown()) {
        lookup.hide();
    }
}

void DBLookupComboBox10DropDown(DBLookupComboBox &lookup)
{
    ComboBox_AutoWidth(lookup);
}

// ---------------------------------------------------------------------------------------------

InPlaceCombo::InPlaceCombo(InPlaceHandlers handlers, QWidget *parent)
    : DBComboBox(parent), m_handlers(handlers)
{
    // Without an explicit hide, Qt would show the combo together with its parent.
    hide();
    if (m_handlers.dropDown)
        connect(this, &DBComboBox::droppingDown, this, [this] { DBComboBoxDropDown(*this); });
    if (m_handlers.mouseLeave)
        connect(this, &DBComboBox::mouseLeft, this, [this] { DBComboBoxMouseLeave(*this); });
    if (m_handlers.exit) connect(this, &DBComboBox::exited, this, [this] { DBComboBoxExit(*this); });
}

void InPlaceCombo::prepare(DBGrid &grid, int row, int column, const QStringList &items, int extraWidth,
                           int extraHeight)
{
    m_grid = &grid;
    m_column = column;
    if (dataSource() != grid.dataSource()) setDataSource(grid.dataSource());
    setDataField(grid.fieldNameOf(column));
    // An unchanged list is not loaded again, but the field or record may differ since the last
    // use, hence the refresh.
    if (items != this->items())
        setItems(items);
    else
        refresh();
    grid.placeOver(this, row, column, extraWidth, extraHeight);
}

void InPlaceCombo::keyPressEvent(QKeyEvent *event)
{
    if (m_handlers.keyDown && DBComboBoxKeyDown(*this, event)) {
        event->accept();
        return;
    }
    DBComboBox::keyPressEvent(event);
}
