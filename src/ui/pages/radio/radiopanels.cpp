/*
 * Builds the option panels for remote controls, sirens and keypads plus a blank one, and stacks
 * them so that one shows at a time. The panels are made once and stay bound to the current radio
 * record, whatever its type, so a change of slot only needs another panel raised. The keypad panel
 * also holds a grid on the scenario dataset, which is handed back to the caller. RadioPanelStack
 * finds panels by object name, and its bringToFront keeps the visible panel in step with the
 * stacking order.
 */
#include "ui/pages/radio/radiopanels.h"

#include "store/datamodule.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString latin(const char *s)
{
    return QString::fromLatin1(s);
}

QGroupBox *groupBox(QWidget *parent, const QString &name, const QString &caption = {})
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

// The panel fills its own background so that nothing behind it in the stack shows through.
QWidget *panel(const char *name)
{
    auto *p = new QWidget;
    p->setObjectName(latin(name));
    p->setAutoFillBackground(true);
    return p;
}

// Every editor of the panels writes into the current radio record and posts it at once.
class PanelEditors
{
  public:
    // Needed only while the panels are built. The connections made below capture the dataset's
    // address and not this object, so they go on working after it is gone, as long as the data
    // module lives.
    explicit PanelEditors(TDM &dm) : m_dm(dm) {}
    TDM &dm() const { return m_dm; }

    DBCheckBox *check(QWidget *parent, const QString &name, const QString &field, const QString &caption = {})
    {
        auto *c = new DBCheckBox(parent);
        c->setObjectName(name);
        c->setText(caption);
        c->setDataSource(&m_dm.DataSource_RadioDevice560);
        c->setDataField(field);
        ds::Dataset *radio = &m_dm.CDSet_DeviceRadio560;
        // clicked comes from the user's action and not from setChecked, so a box that changes
        // because another record became current posts nothing.
        QObject::connect(c, &QCheckBox::clicked, c, [radio] { PostWhenEditing(radio); });
        return c;
    }

    DBRadioGroup *radioGroup(QWidget *parent, const QString &name, const QString &field,
                             const QString &caption, int columns)
    {
        auto *g = new DBRadioGroup(parent);
        g->setObjectName(name);
        g->setTitle(caption);
        g->setColumns(columns);
        g->setDataSource(&m_dm.DataSource_RadioDevice560);
        g->setDataField(field);
        ds::Dataset *radio = &m_dm.CDSet_DeviceRadio560;
        QObject::connect(g, &DBRadioGroup::changed, g, [radio] { PostWhenEditing(radio); });
        return g;
    }

    // The record stores the key and the box shows the name: choosing the user with _ID 3 writes 3
    // into the field. The list source is kept by address and has to outlive the box. Callers may
    // replace the list field afterwards, as remoteKey does for the outputs.
    DBLookupComboBox *lookup(QWidget *parent, const QString &name, const QString &field, ds::DataSource &list)
    {
        auto *l = new DBLookupComboBox(parent);
        l->setObjectName(name);
        l->setDataSource(&m_dm.DataSource_RadioDevice560);
        l->setDataField(field);
        l->setListSource(&list);
        l->setKeyField(QStringLiteral("_ID"));
        l->setListField(QStringLiteral("_Nome"));
        l->setMinimumWidth(150);
        ds::Dataset *radio = &m_dm.CDSet_DeviceRadio560;
        QObject::connect(l, &DBLookupComboBox::changed, l, [radio] { PostWhenEditing(radio); });
        return l;
    }

  private:
    TDM &m_dm;
};

// Numbered check boxes for the fields prefix + first .. prefix + last, `columns` to a row.
QGridLayout *numberedChecks(PanelEditors &e, QWidget *box, const QString &prefix, int first, int last,
                            int columns)
{
    // The layout installs itself on the box, so the box must not have one yet.
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(3, 1, 3, 1);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    for (int i = first; i <= last; ++i) {
        const QString field = prefix + QString::number(i);
        // Counted from first, so a range that starts at 5 still begins in column 0. With prefix
        // _RemCrt_T2P, range 5..8 and 4 columns, partition 6 gets field _RemCrt_T2P6 and at = 1,
        // which is row 0, column 1.
        const int at = i - first;
        grid->addWidget(e.check(box, QStringLiteral("DBCheckBox") + field, field, QString::number(i)),
                        at / columns, at % columns);
    }
    return grid;
}

// Key k of a remote control: its LEDs, its output and action, its partition action and partitions.
QGroupBox *remoteKey(PanelEditors &e, QWidget *parent, int k)
{
    // Object names by key, read at k - 1, so k has to stay within 1..4. The numbers follow no rule
    // that could compute them: key 3 has GroupBox28, DBLookupComboBox13, DBRadioGroup13,
    // DBRadioGroup12 and GroupBox40.
    static const char *const leds[] = {"GroupBox23", "GroupBox24", "GroupBox28", "GroupBox30"};
    static const char *const outputs[] = {"DBLookupComboBox11", "DBLookupComboBox12", "DBLookupComboBox13",
                                          "DBLookupComboBox14"};
    static const char *const outputActions[] = {"DBRadioGroup8", "DBRadioGroup9", "DBRadioGroup13",
                                                "DBRadioGroup15"};
    static const char *const partitionActions[] = {"DBRadioGroup10", "DBRadioGroup11", "DBRadioGroup12",
                                                   "DBRadioGroup14"};
    static const char *const partitions[] = {"GroupBox34", "GroupBox39", "GroupBox40", "GroupBox48"};
    const int i = k - 1;
    const QString key = QString::number(k);

    QGroupBox *box =
        groupBox(parent, QStringLiteral("GroupBox_HD_Tecla") + key, QStringLiteral("TECLA ") + key);
    auto *l = new QGridLayout(box);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(3);

    QGroupBox *ledBox = groupBox(box, latin(leds[i]));
    // The field name is put together from key and LED: key 2, LED 3 is _RemCrt_T2_Led3.
    numberedChecks(e, ledBox, QStringLiteral("_RemCrt_T") + key + QStringLiteral("_Led"), 1, 4, 4);
    l->addWidget(ledBox, 0, 0);

    QGroupBox *outBox = groupBox(box, QStringLiteral("GroupBox_HD_Salida") + key, QStringLiteral("SALIDA"));
    auto *ol = new QVBoxLayout(outBox);
    ol->setContentsMargins(4, 2, 4, 2);
    DBLookupComboBox *output =
        e.lookup(outBox, latin(outputs[i]), QStringLiteral("_RemCrt_OutT") + key, e.dm().DataSource_Uscite);
    // Replaces the _Nome that lookup has set; the key field stays _ID, so what is stored does not
    // change.
    output->setListField(QStringLiteral("_ID")); // the outputs by number: a name may be blank
    output->setMinimumWidth(60);
    ol->addWidget(output);
    l->addWidget(outBox, 0, 1);
    l->addWidget(e.radioGroup(box, latin(outputActions[i]), QStringLiteral("_RemCrt_ONOFF_OUT") + key,
                              QString::fromUtf8("ACCIÓN SALIDA"), 4),
                 1, 0, 1, 2);

    QGroupBox *parts = groupBox(box, latin(partitions[i]));
    auto *pl = new QHBoxLayout(parts);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    const QString prefix = QStringLiteral("_RemCrt_T") + key + QStringLiteral("P");
    auto *lower = new QWidget(parts);
    lower->setObjectName(QStringLiteral("Panel_HD_Particiones") + key);
    numberedChecks(e, lower, prefix, 1, 4, 4);
    pl->addWidget(lower);
    // Partitions 5..8 in a box of their own, which an opened installation hides.
    QGroupBox *upper = groupBox(parts, QStringLiteral("GroupBoxParzWireless") + key);
    // Without a frame the boxes 5..8 read as one row with 1..4 beside them.
    upper->setFlat(true);
    numberedChecks(e, upper, prefix, 5, 8, 4);
    pl->addWidget(upper);
    // Takes up the free width, so partitions 1..4 stay at the left when the upper box is hidden.
    pl->addStretch(1);
    l->addWidget(parts, 2, 0, 1, 2);
    l->addWidget(e.radioGroup(box, latin(partitionActions[i]), QStringLiteral("_RemCrt_ONOFF_PRG") + key,
                              QString::fromUtf8("ACCIÓN PARTICIONES"), 3),
                 3, 0, 1, 2);
    // Row 4 is empty and takes the spare height, which keeps the four rows above it together at
    // the top.
    l->setRowStretch(4, 1);
    return box;
}

QWidget *remotePanel(PanelEditors &e)
{
    QWidget *p = panel("Panel_HD");
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    auto *userLabel = new QLabel(QStringLiteral("USUARIO"), p);
    userLabel->setObjectName(QStringLiteral("Label_HD_Usuario"));
    top->addWidget(userLabel);
    top->addWidget(e.lookup(p, QStringLiteral("DBLookupComboBox_RemCrt_User"), QStringLiteral("_RemCrt_User"),
                            e.dm().DataSource_Utenti));
    top->addSpacing(12);
    top->addWidget(e.check(p, QStringLiteral("DBCheckBox100"), QStringLiteral("_RemCrt_PanicOn")));
    top->addWidget(e.check(p, QStringLiteral("DBCheckBox101"), QStringLiteral("_RemCrt_PanicOff")));
    top->addStretch(1);
    l->addLayout(top);
    auto *keys = new QGridLayout;
    keys->setSpacing(4);
    // Two keys to a row: key 3 gives 2 / 2 = 1 and 2 % 2 = 0, so it starts the second row.
    for (int k = 1; k <= 4; ++k)
        keys->addWidget(remoteKey(e, p, k), (k - 1) / 2, (k - 1) % 2);
    l->addLayout(keys);
    l->addStretch(1);
    return p;
}

QWidget *sirenPanel(PanelEditors &e)
{
    QWidget *p = panel("Panel_HJR");
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(8, 8, 8, 8);
    // The keypad panel has boxes for this field and the next one too. Both sets show the same
    // current record, but only one of the two panels is visible at a time.
    l->addWidget(e.check(p, QStringLiteral("DBCheckBox122"), QStringLiteral("_RemCrt_Supervision")));
    l->addWidget(e.check(p, QStringLiteral("DBCheckBox123"), QStringLiteral("_RemCrt_Tamper")));
    l->addStretch(1);
    return p;
}

void paintScenario(GridCell &cell)
{
    ColoraGriglia(cell);
    ds::Dataset *d = cell.grid->dataSet();
    // Check boxes are drawn only over an open dataset and only in the scenario columns; the name
    // column keeps the common painting.
    if (d && d->active() && cell.col->kind == GridColumnKind::Check) DrawCheckBoxes(cell, true);
}

// The grid belongs to the panel. The reference parameter only passes its address out, so that
// BuildRadioPanels can return it.
QWidget *keypadPanel(PanelEditors &e, DBGrid *&scenarios)
{
    QWidget *p = panel("Panel_HKWR560");
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(4, 4, 4, 4);
    scenarios = new DBGrid(p);
    scenarios->setObjectName(QStringLiteral("DBGrid49"));
    // This grid works on the scenario dataset, not on the radio record, so its ticks do not belong
    // to the current slot and do not go through PanelEditors.
    scenarios->setDataSource(&e.dm().DataSource_Scenary);
    std::vector<GridColumn> columns;
    GridColumn name;
    name.fieldName = QStringLiteral("_Nome");
    name.width = 100;
    name.readOnly = true;
    columns.push_back(name);
    // Columns _Scenary1 to _Scenary4. With the name column the grid is 100 + 4 * 84 = 436 pixels
    // wide.
    for (int s = 1; s <= 4; ++s) {
        GridColumn c;
        c.fieldName = QStringLiteral("_Scenary%1").arg(s);
        c.width = 84;
        c.kind = GridColumnKind::Check;
        columns.push_back(c);
    }
    scenarios->setColumns(std::move(columns)); // titles come with the main window's texts
    scenarios->setAllowInsert(false);
    scenarios->setCellPainter(paintScenario);
    l->addWidget(scenarios, 1);

    auto *options = new QVBoxLayout;
    for (const auto &[name, field] :
         {std::pair{"DBCheckBox132", "_RemCrt_Supervision"}, std::pair{"DBCheckBox133", "_RemCrt_Tamper"},
          std::pair{"DBCheckBox134", "_RemCrt_Sound_Exit"}, std::pair{"DBCheckBox135", "_RemCrt_Sound_Input"},
          std::pair{"DBCheckBox136", "_RemCrt_Sound_Key"}, std::pair{"DBCheckBox137", "_RemCrt_Sound_Rfid"}})
        options->addWidget(e.check(p, latin(name), latin(field)));
    options->addStretch(1);
    l->addLayout(options, 0);
    return p;
}

} // namespace

DBGrid *BuildRadioPanels(TDM &dm, RadioPanelStack &stack)
{
    PanelEditors e(dm);
    QWidget *blank = panel("Panel_Blank");
    auto *bl = new QVBoxLayout(blank);
    bl->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget(blank);
    // The radio page looks this inner widget up by name to repaint it. raisePanel searches direct
    // children only and so cannot take it for a panel.
    inner->setObjectName(QStringLiteral("Blank"));
    bl->addWidget(inner);
    DBGrid *scenarios = nullptr;
    stack.addPanel(remotePanel(e));
    stack.addPanel(sirenPanel(e));
    stack.addPanel(keypadPanel(e, scenarios));
    // Added last on purpose of order: addPanel brings each panel to the front, so the blank one is
    // showing once the stack is built.
    stack.addPanel(blank);
    return scenarios;
}

// ---------------------------------------------------------------------------------------------
// RadioPanelStack

RadioPanelStack::RadioPanelStack(QWidget *parent) : QWidget(parent) {}

void RadioPanelStack::addPanel(QWidget *panel)
{
    // The stack takes ownership here. setParent also hides the widget, so bringToFront has to
    // follow to show it.
    panel->setParent(this);
    panel->setGeometry(rect());
    panel->installEventFilter(this);
    bringToFront(panel);
}

// Falls back to Panel_Blank for an unknown name and returns null only if that is missing as well.
// The caller gets the panel really shown.
QWidget *RadioPanelStack::raisePanel(const QString &name)
{
    QWidget *p = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    if (!p) p = findChild<QWidget *>(QStringLiteral("Panel_Blank"), Qt::FindDirectChildrenOnly);
    if (!p) return nullptr;
    p->raise();
    bringToFront(p); // raising the front panel again sends no event
    return p;
}

// Catches a panel raised directly by raise() rather than through raisePanel. Qt sends the same
// event when a widget is lowered, so the place in the child list decides whether it came to the
// front. The event is passed on in either case.
bool RadioPanelStack::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ZOrderChange) {
        auto *w = qobject_cast<QWidget *>(watched);
        // The panel that is now last in the stacking order is the one in front.
        if (w && w->parentWidget() == this && children().last() == w) bringToFront(w);
    }
    return QWidget::eventFilter(watched, event);
}

void RadioPanelStack::bringToFront(QWidget *panel)
{
    m_front = panel;
    // Hides the other panels instead of just covering them, which also keeps their editors out of
    // the tab order. Visibility does not alter the stacking order, so this does not set off
    // eventFilter again.
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o)) w->setVisible(w == panel);
}

// Covers hidden panels too, so the size asked for stays the same when another panel comes up.
// Width and height are taken separately: 300 x 500 and 400 x 200 give 400 x 500. Without panels
// the size stays invalid, which Qt reads as no preference.
QSize RadioPanelStack::sizeHint() const
{
    QSize size;
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o)) size = size.expandedTo(w->sizeHint());
    return size;
}

// The scroll area around the stack resizes it down to this size and shows scroll bars below it, so
// the largest panel sets the limit for every slot type.
QSize RadioPanelStack::minimumSizeHint() const
{
    QSize size;
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o)) size = size.expandedTo(w->minimumSizeHint());
    return size;
}

void RadioPanelStack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The stack has no layout, so the panels are sized by hand. Hidden ones are included, and
    // raising one later needs no resize.
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o)) w->setGeometry(rect());
}
