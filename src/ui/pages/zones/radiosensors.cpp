/*
 * Keeps a grid of radio sensors, an option area and the dataset `CDSet_DeviceRadio560` in step.
 * The constructor builds the widgets, joins the shared type-choice hook and watches the radio
 * dataset; from then on dataset events drive the option area through ShowCurrentSlot, while the
 * handlers write to the current record and post. A click on an input cell fills a zone lookup and
 * lays it over the cell, and the choice there sets the zone's type before it stores the binding.
 * Enabling and painting take a grid row's record number as its zone number, so they depend on the
 * sensor filter that TabSheet_FILTER_DEVICE_Show sets.
 */
#include "ui/pages/zones/radiosensors.h"

#include "store/datamodule.h"
#include "store/picklists.h"
#include "store/texttables.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/dataaware/posting.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"
#include "ui/grid/gridpictures.h"
#include "ui/pages/radio/radioslots.h"
#include "ui/pages/zones/zonespage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The zone an item of a zone lookup stands for.
constexpr int kZoneRole = Qt::UserRole + 7;

// The panel of each type, by `_Tipo` (the kinds that are no sensor show the blank panel).
const char *const kPanels[11] = {"Blank",     "Panel_HA",          "Panel_HB", "Panel_HC", "Blank",
                                 "Panel_HCT", "Panel_HOUTDOOR560", "Panel_HF", "Blank",    "Panel_HE",
                                 "Blank"};

// The number is the input's own, counted from 1: radioFieldName("_In", 3) gives "_In3", the zone
// number that goes with the label in "_Input3".
QString radioFieldName(const char *prefix, int k)
{
    return QString::fromLatin1(prefix) + QString::number(k);
}

// The parent must already have a layout, which panel() gives it. The data source is not set here:
// buildPanels sets it for all the boxes in one loop at its end.
DBCheckBox *checkBox(QWidget *parent, const char *name, const char *field, const QString &text = {})
{
    auto *box = new DBCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDataField(QString::fromLatin1(field));
    if (!text.isEmpty()) box->setText(text); // a box the main window texts do not name
    parent->layout()->addWidget(box);
    return box;
}

// The object name is the key by which ShowCurrentSlot finds the panel, so it must match an entry
// of kPanels, and the panel must stay a direct child of the stack.
QWidget *panel(QStackedWidget *stack, const char *name)
{
    auto *w = new QWidget(stack);
    w->setObjectName(QString::fromLatin1(name));
    auto *l = new QVBoxLayout(w);
    l->setAlignment(Qt::AlignTop);
    stack->addWidget(w);
    return w;
}

// The items run from 0 to `last` inclusive, so an item's index is also its stored value: 32 gives
// 33 items, and index 5 means 5. The change handlers write currentIndex() straight to the field
// and rely on this.
QComboBox *levelCombo(QWidget *panel, const char *group, const char *name, int last)
{
    auto *box = new QGroupBox(panel);
    box->setObjectName(QString::fromLatin1(group));
    auto *l = new QVBoxLayout(box);
    auto *combo = new QComboBox(box);
    combo->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i <= last; ++i)
        combo->addItem(QString::number(i));
    l->addWidget(combo);
    panel->layout()->addWidget(box);
    return combo;
}

GridColumn column(const char *field, const char *title, int width, bool readOnly = true)
{
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.readOnly = readOnly;
    return c;
}

} // namespace

// `input` counts from 0 while the dataset's fields count from 1, so the lookup of `_Input2` asks
// for input 1 and that of `_Input3` for input 2. The bounds test covers types with short name
// lists: input 2 of type 2 gives an empty text.
QString SensorInputName(int type, int input)
{
    const TextList *names = nullptr;
    switch (type) {
    case 1:
        names = &ReedContactSwitchInputNames();
        break;
    case 2:
        names = &ReedContactInputNames();
        break;
    case 3:
    case 6:
        names = &PirInputNames();
        break;
    case 5:
        names = &PirContactInputNames();
        break;
    case 7:
        names = &VibrationContactInputNames();
        break;
    case 9:
        names = &SmokeInputNames();
        break;
    default:
        return QString();
    }
    return input >= 0 && input < names->count() ? names->at(input) : QString();
}

RadioSensors::RadioSensors(TDM &dm, ComboChangeDispatch &dispatch, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_dispatch(dispatch)
{
    setObjectName(QStringLiteral("Panel_Dispositivi"));
    build();

    // One hook serves the type combos of every radio grid: a sensor's choice is handled here, any
    // other slot's by the handler that was there before.
    QPointer<RadioSensors> self(this);
    std::function<void(ds::Field &)> previous = m_dispatch.selectWireless560;
    // The hook can outlive this widget. The QPointer turns null when the widget is destroyed, and
    // then a sensor's field goes to the previous handler too, if there was one.
    m_dispatch.selectWireless560 = [self, previous](ds::Field &field) {
        ds::Field *id = field.dataset().findField(QStringLiteral("_ID"));
        if (self && id && RadioKindOfId(id->asInteger()) == RadioKind::Sensor)
            self->SelectWireless560(field);
        else if (previous)
            previous(field);
    };
    // The panel depends on the current record and its values, not on whether the dataset is being
    // edited, so changes of state alone are skipped.
    m_radioWatch.watch(&dm.CDSet_DeviceRadio560, [this](const ds::DatasetEvent &e) {
        if (e.kind != ds::DatasetEventKind::StateChanged) ShowCurrentSlot();
    });
    // Shows the record that is current now, without waiting for a first dataset event.
    ShowCurrentSlot();
}

RadioSensors::~RadioSensors() = default;

void RadioSensors::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter19"));
    layout->addWidget(m_splitter);

    m_grid = new DBGrid(m_splitter);
    m_grid->setObjectName(QStringLiteral("DBGrid48"));
    m_grid->setDataSource(&m_dm.DataSource_RadioDevice560);
    // A slot of type 0 holds no sensor, so its name and identifier cannot be edited until a type
    // is chosen.
    const auto typed = [](const GridRow &r) { return r.value(QStringLiteral("_Tipo")).toInt() != 0; };
    GridColumn name = column("_Nome", "", 140, false);
    name.rowEditable = typed;
    name.editMask = QStringLiteral(">cccccccccccccccc;1;_"); // "-" too, so generated names stay editable
    GridColumn type = column("_NomeDevice", "", 130);
    type.kind = GridColumnKind::Option;
    type.option = std::make_shared<GridOptionEditor>();
    type.option->items = [](const GridRow &) { return SensorTypeList().items(); };
    // A sensor's type can be chosen only while its zone is free.
    type.option->enabled = [this](const GridRow &r) { return Get_Validate_type_Enable_Ingressi(r.recNo()); };
    GridColumn id = column("_ID_Radio", "", 110, false);
    id.rowEditable = typed;
    id.allowedChars = QStringLiteral("[0-9A-Fa-f]");
    // Titles come with the main window's texts.
    m_grid->setColumns({column("_N", "", 50), column("_NomeZona", "", 190), name, type, id,
                        column("_Input2", "", 150), column("_Input3", "", 150)});
    m_grid->setAllowInsert(false);
    m_grid->setToggleChecks(false);
    m_grid->setEditingColumns({QStringLiteral("_Nome"), QStringLiteral("_ID_Radio")});
    m_grid->setCellPainter([this](GridCell &c) { paint(c); });
    m_splitter->addWidget(m_grid);
    connect(m_grid, &DBGrid::cellClicked, this, &RadioSensors::DBGridWireless560CellClick);
    // A lookup lies over one cell. Once another cell becomes current it would cover the wrong row,
    // so both are hidden.
    connect(m_grid, &DBGrid::currentCellChanged, this, [this] {
        for (DBLookupComboBox *l : m_lookups)
            l->hide();
    });

    m_typeCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = false}, m_grid->viewport());
    m_typeCombo->setObjectName(QStringLiteral("DBComboBoxWireless560_Device"));
    m_typeCombo->hide();
    m_dispatch.bindChange(m_typeCombo, m_grid);
    m_options = new GridOptionController(*m_grid, m_typeCombo, &m_dispatch);

    const char *const lookupNames[2] = {"DBLookupComboBox8", "DBLookupComboBox9"};
    for (int i = 0; i < 2; ++i) {
        // As a child of the viewport the lookup is drawn above the cells and clipped to the grid's
        // visible area.
        auto *l = new DBLookupComboBox(m_grid->viewport());
        l->setObjectName(QString::fromLatin1(lookupNames[i]));
        l->setDataSource(&m_dm.DataSource_RadioDevice560);
        // Index 0 serves `_Input2` and index 1 `_Input3`. The handlers go back from the lookup to
        // the number 2 or 3 by comparing it with m_lookups[1].
        l->setDataField(radioFieldName("_Input", i + 2));
        l->hide();
        // The list is built again at each opening, since zones may have been bound or changed type
        // since the cell was clicked.
        connect(l, &DBLookupComboBox::droppingDown, this,
                [this, l] { DBLookupComboBoxWirelessDropDown560(*l); });
        connect(l, &DBLookupComboBox::changed, this, [this, l] { DBLookupComboBoxWireless560Choice(*l); });
        m_lookups[i] = l;
    }

    m_optionArea = new QGroupBox(m_splitter);
    m_optionArea->setObjectName(QStringLiteral("GroupBox8"));
    m_optionArea->setMinimumWidth(240);
    auto *ol = new QVBoxLayout(m_optionArea);
    ol->addWidget(buildPanels());
    m_splitter->addWidget(m_optionArea);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 1);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { FixDBGridColumnsWidth(m_grid); });
}

QWidget *RadioSensors::buildPanels()
{
    // Created without a parent; adding it to the option area's layout in build() gives it one, and
    // with it an owner.
    m_panels = new QStackedWidget;
    m_panels->setObjectName(QStringLiteral("PanelStack_Dispositivi"));
    const QString led = QStringLiteral("LED");
    panel(m_panels, "Blank");

    QWidget *ha = panel(m_panels, "Panel_HA");
    checkBox(ha, "DBCheckBox105", "_RemCrt_Led");
    m_switchCycles = levelCombo(ha, "GroupBox71", "ComboBox2", 32);
    checkBox(ha, "DBCheckBox124", "_RemCrt_Supervision");
    checkBox(ha, "DBCheckBox125", "_RemCrt_Tamper");
    // Hidden, but still bound to its field: the loop below uses findChildren, which finds hidden
    // boxes as well.
    checkBox(ha, "DBCheckBox108", "_RemCrt_WakeUp")->hide();

    QWidget *hb = panel(m_panels, "Panel_HB");
    checkBox(hb, "DBCheckBox126", "_RemCrt_Supervision");
    checkBox(hb, "DBCheckBox127", "_RemCrt_Tamper");
    checkBox(hb, "DBCheckBox109", "_RemCrt_WakeUp")->hide();

    const struct
    {
        const char *panel, *group, *test, *led, *supervision, *tamper;
    } pirs[] = {{"Panel_HC", "DBRadioGroup16", "DBCheckBox104", "DBCheckBox_HC_Led", "DBCheckBox128",
                 "DBCheckBox129"},
                {"Panel_HCT", "DBRadioGroup17", "DBCheckBox106", "DBCheckBox_HCT_Led", "DBCheckBox130",
                 "DBCheckBox131"}};
    // Both panels edit the same five fields and differ in their object names alone, so each field
    // has one box or group per panel.
    for (const auto &p : pirs) {
        QWidget *w = panel(m_panels, p.panel);
        auto *sensitivity = new DBRadioGroup(w);
        sensitivity->setObjectName(QString::fromLatin1(p.group));
        sensitivity->setDataField(QStringLiteral("_RemCrt_Sensibility"));
        w->layout()->addWidget(sensitivity);
        connect(sensitivity, &DBRadioGroup::changed, this,
                [this] { PostWhenEditing(m_dm.CDSet_DeviceRadio560); });
        checkBox(w, p.test, "_RemCrt_TestMode");
        checkBox(w, p.led, "_RemCrt_Led", led);
        checkBox(w, p.supervision, "_RemCrt_Supervision");
        checkBox(w, p.tamper, "_RemCrt_Tamper");
    }

    QWidget *outdoor = panel(m_panels, "Panel_HOUTDOOR560");
    checkBox(outdoor, "DBCheckBox_HOUTDOOR_Led", "_RemCrt_Led", led);
    checkBox(outdoor, "DBCheckBox111", "_RemCrt_TestMode");
    checkBox(outdoor, "DBCheckBox113", "_RemCrt_Buzzer");
    checkBox(outdoor, "DBCheckBox112", "_RemCrt_DoubleImp");
    // `_RemCrt_Sensibility` is shared: the radio groups above, this combo (0..7) and the one of
    // Panel_HF (0..15) all edit it. Its range therefore depends on the sensor's type.
    m_outdoorLevel = levelCombo(outdoor, "GroupBox138", "ComboBox3", 7);
    checkBox(outdoor, "DBCheckBox138", "_RemCrt_Supervision");
    checkBox(outdoor, "DBCheckBox140", "_RemCrt_Tamper");

    QWidget *hf = panel(m_panels, "Panel_HF");
    m_vibrationLevel = levelCombo(hf, "GroupBox137", "ComboBox4", 15);
    checkBox(hf, "DBCheckBox141", "_RemCrt_Supervision");
    checkBox(hf, "DBCheckBox142", "_RemCrt_Tamper");

    QWidget *he = panel(m_panels, "Panel_HE");
    checkBox(he, "DBCheckBox139", "_RemCrt_Supervision");

    // Every box edits the current sensor and posts at once.
    for (DBCheckBox *box : m_panels->findChildren<DBCheckBox *>()) {
        box->setDataSource(&m_dm.DataSource_RadioDevice560);
        // `clicked` comes from a user's action and not from setChecked, so showing another
        // record's values does not post anything.
        connect(box, &QCheckBox::clicked, this, [this] { PostWhenEditing(m_dm.CDSet_DeviceRadio560); });
    }
    for (DBRadioGroup *group : m_panels->findChildren<DBRadioGroup *>())
        group->setDataSource(&m_dm.DataSource_RadioDevice560);
    // The three level combos are plain ones with no data source: ShowCurrentSlot fills them from
    // the record and these handlers write them back. `activated` is sent for a user's choice, not
    // for setCurrentIndex, so that filling does not write.
    connect(m_switchCycles, &QComboBox::activated, this, &RadioSensors::ComboBox2Change);
    connect(m_outdoorLevel, &QComboBox::activated, this, &RadioSensors::ComboBox3Change);
    connect(m_vibrationLevel, &QComboBox::activated, this, &RadioSensors::ComboBox4Change);
    return m_panels;
}

DBLookupComboBox *RadioSensors::zoneLookup(int input) const
{
    return input == 2 || input == 3 ? m_lookups[input - 2] : nullptr;
}

QString RadioSensors::shownPanel() const
{
    return m_panels->currentWidget() ? m_panels->currentWidget()->objectName() : QString();
}

void RadioSensors::TabSheet_FILTER_DEVICE_Show()
{
    SetRadioFilter(m_dm.CDSet_DeviceRadio560, RadioKind::Sensor);
}

// An inactive or empty dataset counts as type 0, which leads to the blank panel and to no zone
// lookup.
int RadioSensors::currentType() const
{
    ds::Dataset &r = m_dm.CDSet_DeviceRadio560;
    if (!r.active() || r.isEmpty()) return 0;
    return r.fieldByName(QStringLiteral("_Tipo")).asInteger();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool RadioSensors::Get_Validate_type_Enable_Ingressi(int zona) const
{
    // Looks the zone up by `_ID` on a clone, so the current record of the shared dataset stays
    // where it is. Zone numbers below 1 are refused before the search.
    ds::Dataset &zones = m_dm.CDSet_Ingressi;
    if (zona < 1 || !zones.active()) return false;
    std::unique_ptr<ds::Dataset> c = zones.clone(false);
    bool found = false;
    QString type;
    for (c->first(); !c->eof() && !found; c->next()) {
        if (c->fieldByName(QStringLiteral("_ID")).asInteger() != zona) continue;
        found = true;
        // Copied out at once, because the loop still steps to the next record after the match.
        type = c->fieldByName(QStringLiteral("_TipoIngresso")).asString();
    }
    // Entry 3 is the type that choosing a zone in a lookup writes, entry 0 the other one that may
    // take a radio device. A zone of a different type, or one not found, is refused without
    // looking at the bindings.
    if (!found || (type != ZoneTypeList().at(3) && type != ZoneTypeList().at(0))) return false;
    return Get_Zone_Associated(m_dm.CDSet_DeviceRadio560, zona) == 0;
}

// ---------------------------------------------------------------------------------------------
// Choosing a type

int RadioSensors::SelectWireless560(ds::Field &field)
{
    // The hook in the constructor tests the slot's kind by `_ID` and not which dataset the field
    // belongs to, so a field of another dataset is turned away here before anything is written.
    if (&field.dataset() != &m_dm.CDSet_DeviceRadio560) return -1;
    // No type is posted at once as well, so the reset slot is never left half edited; only a
    // sensor sets its zone's type.
    const int type = ApplyRadioType(m_dm, field.asString());
    ShowCurrentSlot();
    // The choice can change the zone's type as well, and that decides how `_NomeDevice` is
    // painted, so the cells are drawn anew.
    m_grid->refreshGrid();
    return type;
}

// ---------------------------------------------------------------------------------------------
// Binding an input to a zone

void RadioSensors::DBGridWireless560CellClick(int column)
{
    ds::Dataset &r = m_dm.CDSet_DeviceRadio560;
    if (!r.active() || r.isEmpty()) return;
    const QString field = m_grid->fieldNameOf(column);
    const int type = currentType();
    DBLookupComboBox *lookup = nullptr;
    // A lookup is offered just where the type has that input: type 1 on both columns, types 2, 5
    // and 7 on `_Input2`, the rest on neither. These are the input cells that paint() leaves
    // uncrossed, so the two must change together.
    if (field == QLatin1String("_Input2") && (type == 1 || type == 2 || type == 5 || type == 7))
        lookup = m_lookups[0];
    else if (field == QLatin1String("_Input3") && type == 1)
        lookup = m_lookups[1];
    if (!lookup) return;
    // Filled before it is shown, so that it appears with the bound zone already selected.
    DBLookupComboBoxWirelessDropDown560(*lookup);
    m_grid->placeOver(lookup, m_grid->currentRow(), column);
    lookup->show();
    lookup->raise();
}

void RadioSensors::DBLookupComboBoxWirelessDropDown560(DBLookupComboBox &lookup)
{
    ds::Dataset &radio = m_dm.CDSet_DeviceRadio560;
    ds::Dataset &list = m_dm.CDSet_ZoneRadio;
    ds::Dataset &zones = m_dm.CDSet_Ingressi;
    const int k = &lookup == m_lookups[1] ? 3 : 2;
    if (!radio.active() || radio.isEmpty() || !list.active() || !zones.active()) return;
    // The field number less one is the name's index: for type 5 and `_Input2`, input 1 gives
    // "Contacto".
    const QString inputName = SensorInputName(currentType(), k - 1);
    const int bound = radio.fieldByName(radioFieldName("_In", k)).asInteger();
    const QString boundLabel = radio.fieldByName(radioFieldName("_Input", k)).asString();

    std::unique_ptr<ds::Dataset> zoneRows = zones.clone(false);
    std::unique_ptr<ds::Dataset> rows = list.clone(false);
    struct Item
    {
        QString text;
        int zone;
    };
    std::vector<Item> items;
    for (rows->first(); !rows->eof(); rows->next()) {
        const int z = rows->fieldByName(QStringLiteral("_ID")).asInteger();
        QString text = rows->fieldByName(QStringLiteral("_Nome")).asString();
        if (z <= 0) {
            items.push_back({text, 0}); // no zone
            continue;
        }
        if (z > zones.recordCount()) continue; // no zone of that number
        // Takes zone z to be record z, unlike Get_Validate_type_Enable_Ingressi, which searches by
        // `_ID`. The zones must therefore stand in number order without gaps.
        zoneRows->setRecNo(z);
        const QString zoneName = zoneRows->fieldByName(QStringLiteral("_Nome")).asString();
        const bool taken = Get_Validate_type_Enable_DeviceRadio560(radio, z) > 0;
        // The order of the tests decides the label. With input name "Contacto", a zone "Porta"
        // reads "Porta INDISPONIBL" when a device takes it, "Porta (Contacto)" when it is free for
        // radio, and "Porta Cable" otherwise.
        if (taken)
            text = zoneName + QStringLiteral(" INDISPONIBL");
        else if (Get_Validate_type_Enable_Ingressi(z))
            text = zoneName + QStringLiteral(" (") + inputName + QLatin1Char(')');
        else
            text = zoneName + QStringLiteral(" Cable");
        // Written back just when the label differs, so opening the list again with nothing changed
        // posts nothing.
        if (rows->fieldByName(QStringLiteral("_Nome")).asString() != text) {
            try {
                rows->edit();
                rows->fieldByName(QStringLiteral("_Nome")).setString(text);
                rows->post();
            } catch (const ds::DatasetError &) {
                // A failed rewrite does not stop the filling: the lookup's items use the computed
                // text, not the stored name.
                rows->cancel();
            }
        }
        // A zone another device takes is not offered; the input's own zone stays, as it is shown.
        if (z == bound)
            items.push_back({boundLabel.isEmpty() ? text : boundLabel, z});
        else if (!taken)
            items.push_back({text, z});
    }

    {
        // Clearing and refilling moves the current index. With signals blocked this is not taken
        // for the user's choice, which would write to the record.
        const QSignalBlocker block(&lookup);
        lookup.clear();
        int widest = 0;
        for (const Item &item : items) {
            lookup.addItem(item.text, item.text);
            lookup.setItemData(lookup.count() - 1, item.zone, kZoneRole);
            // A rough width of 6 pixels a character plus 8: a label of 20 characters needs 128.
            // The scroll bar is added below, and the list is not made narrower than the lookup
            // itself.
            widest = std::max(widest, 6 * int(item.text.size()) + 8);
        }
        widest += lookup.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &lookup);
        lookup.setDropDownWidth(std::max(widest, lookup.width()));
    }
    // The input's current zone is the shown item.
    int shown = -1;
    // Items are matched by zone number, not by text. A bound number of 0 matches the "no zone"
    // item just while the stored label is empty; with a label but no zone number the index stays
    // -1 and nothing is selected.
    for (int i = 0; i < lookup.count() && shown < 0; ++i)
        if (lookup.itemData(i, kZoneRole).toInt() == bound && (bound > 0 || boundLabel.isEmpty())) shown = i;
    const QSignalBlocker block(&lookup);
    lookup.setCurrentIndex(shown);
}

void RadioSensors::DBLookupComboBoxWireless560Choice(DBLookupComboBox &lookup)
{
    ds::Dataset &radio = m_dm.CDSet_DeviceRadio560;
    const int k = &lookup == m_lookups[1] ? 3 : 2;
    const int index = lookup.currentIndex();
    // A choice counts only if the radio dataset is already being edited. The state is read before
    // the lookup is hidden, and the lookup is hidden even when nothing gets written.
    const bool editing = radio.state() == ds::DatasetState::Edit || radio.state() == ds::DatasetState::Insert;
    lookup.hide();
    if (!radio.active() || index < 0 || !editing) return;
    const int z = lookup.itemData(index, kZoneRole).toInt();
    // The zone's type first: the zone-type rule unbinds the zone from every device, so it must run
    // before the binding exists.
    if (z > 0) Setta_tipo_ingresso(m_dm, z, ZoneTypeList().at(3));
    try {
        // The state was tested before the zone's type was set, so edit is requested again ahead of
        // the writes.
        radio.edit();
        radio.fieldByName(radioFieldName("_Input", k)).setString(lookup.itemText(index));
        // Label and zone number belong together: both are written in one edit, and an error in
        // either cancels both. "No zone" stores 0 and leaves the zones' types alone.
        radio.fieldByName(radioFieldName("_In", k)).setInteger(z);
    } catch (const ds::DatasetError &e) {
        radio.cancel();
        ShowDatasetError(this, e);
        return;
    }
    PostWhenEditing(radio);
    m_grid->refreshGrid();
}

// ---------------------------------------------------------------------------------------------
// Options

void RadioSensors::writeOption(const QString &field, int value)
{
    // Writes one option of the current sensor and posts it at once. If the write fails the edit is
    // cancelled, so the record is not left half edited, and the error is shown.
    ds::Dataset &r = m_dm.CDSet_DeviceRadio560;
    if (!r.active() || r.isEmpty()) return;
    try {
        r.edit();
        r.fieldByName(field).setInteger(value);
    } catch (const ds::DatasetError &e) {
        r.cancel();
        ShowDatasetError(this, e);
        return;
    }
    PostWhenEditing(r);
}

void RadioSensors::ComboBox2Change()
{
    writeOption(QStringLiteral("_RemCrt_Switch"), m_switchCycles->currentIndex());
}

// Writes the same field as ComboBox4Change. They do not compete, since the type puts one of their
// two panels in front.
void RadioSensors::ComboBox3Change()
{
    writeOption(QStringLiteral("_RemCrt_Sensibility"), m_outdoorLevel->currentIndex());
}

void RadioSensors::ComboBox4Change()
{
    writeOption(QStringLiteral("_RemCrt_Sensibility"), m_vibrationLevel->currentIndex());
}

void RadioSensors::ShowCurrentSlot()
{
    ds::Dataset &r = m_dm.CDSet_DeviceRadio560;
    // The record must pass the kind test by `_ID` too: a slot that is no sensor is treated as type
    // 0, whatever its `_Tipo` says.
    const bool sensor = r.active() && !r.isEmpty() &&
                        RadioKindOfId(r.fieldByName(QStringLiteral("_ID")).asInteger()) == RadioKind::Sensor;
    const int type = sensor ? currentType() : 0;
    // Types outside 0..10 fall back to the blank panel, which keeps the index inside kPanels: 11
    // shows "Blank" just as 0 does.
    const QString name = QString::fromLatin1(type >= 0 && type <= 10 ? kPanels[type] : kPanels[0]);
    if (QWidget *p = m_panels->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
        m_panels->setCurrentWidget(p);
    // Without a sensor the blank panel is in front, and the caption and level combos keep what
    // they had.
    if (!sensor) return;
    m_optionArea->setTitle(r.fieldByName(QStringLiteral("_Nome")).asString() + QStringLiteral("  ") +
                           r.fieldByName(QStringLiteral("_N")).asString());
    // A stored value the combo has no item for leaves it with no selection instead of a wrong
    // level: 40 in the combo of 33 items gives index -1.
    const auto show = [](QComboBox *combo, int value) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
    };
    // Just the combo of the panel in front is loaded. Types 6 and 7 read the same field, each into
    // its own range.
    if (type == 1) show(m_switchCycles, r.fieldByName(QStringLiteral("_RemCrt_Switch")).asInteger());
    if (type == 6) show(m_outdoorLevel, r.fieldByName(QStringLiteral("_RemCrt_Sensibility")).asInteger());
    if (type == 7) show(m_vibrationLevel, r.fieldByName(QStringLiteral("_RemCrt_Sensibility")).asInteger());
}

// ---------------------------------------------------------------------------------------------
// Painting

void RadioSensors::paint(GridCell &cell)
{
    ColoraGriglia(cell);
    ds::Dataset &radio = m_dm.CDSet_DeviceRadio560;
    if (!radio.active()) return;
    const QString field = cell.fieldName();
    const int type = cell.record.value(QStringLiteral("_Tipo")).toInt();
    const int n = cell.recNo();
    if (field == QLatin1String("_NomeZona")) {
        // The zone's four message words.
        QStringList words;
        ds::Dataset &zones = m_dm.CDSet_Ingressi;
        // A row beyond the last zone gets no words, and its cell is still filled and stays empty.
        // The clone is positioned instead of the shared dataset, so painting does not move the
        // current zone.
        if (zones.active() && n <= zones.recordCount()) {
            std::unique_ptr<ds::Dataset> c = zones.clone(true);
            c->setRecNo(n);
            for (int k = 1; k <= 4; ++k)
                words << c->fieldByName(radioFieldName("_Msg", k)).asString();
        }
        cell.fill();
        cell.textOut(5, 2, words.join(QLatin1Char(' ')));
    } else if (field == QLatin1String("_Nome") || field == QLatin1String("_Input2") ||
               field == QLatin1String("_Input3")) {
        // Says which inputs a type lacks. Type 3 keeps `_Nome` and has both input cells crossed,
        // type 5 has just `_Input3` crossed, type 1 has none, and types 0, 4 and 8 have all three.
        const bool none = type == 0 || type == 4 || type == 8;
        const bool single = type == 3 || type == 6 || type == 9;
        const bool pair = type == 2 || type == 5 || type == 7;
        const bool crossed = none || (field != QLatin1String("_Nome") && single) ||
                             (field == QLatin1String("_Input3") && pair);
        if (crossed)
            DrawUnavailableCell(cell, false);
        else
            DrawFramedCell(cell, cell.text);
    } else if (field == QLatin1String("_ID_Radio") && type == 0) {
        DrawUnavailableCell(cell, false);
    } else if (field == QLatin1String("_NomeDevice")) {
        // The same query that enables the type combo, so a framed cell is one where a type can be
        // chosen.
        if (Get_Validate_type_Enable_Ingressi(n)) {
            DrawFramedCell(cell, cell.text);
            return;
        }
        // The zone is wired or another sensor's input takes it.
        const QRect r = cell.rect.adjusted(1, 1, -1, -1);
        cell.fill(r);
        cell.font.setBold(true);
        // No device takes the zone, so it is its own type that rules it out. Otherwise the text
        // names the device and input that hold it, and starts at 35 instead of 1 because that cell
        // also gets a picture.
        if (Get_Validate_type_Enable_DeviceRadio560(radio, n) < 1) {
            cell.textOut(r, 1, 1, QStringLiteral("INDISPONIBL"));
        } else {
            cell.textOut(
                r, 35, 1,
                Get_Name_and_association_zone_RadioDevice560(radio, Get_Zone_Associated(radio, n), n));
            DrawCellPicture(cell, RadioDevicePicture());
        }
    }
}
