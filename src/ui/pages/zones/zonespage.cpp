/*
 * Builds the zones page: a radio sensor sheet and three grids over the same zone dataset, for
 * message words, zone functions and phone calls. Each grid pairs an in-place combo with an option
 * controller, and the shared change dispatch carries choices back to the data. Dataset watches
 * keep derived views current: phone changes refresh column titles, while zone and expansion
 * changes redraw the wiring picture of the current zone. Lookups that walk records do so on
 * clones, so painting a cell does not move the current record. The wiring panel stays hidden until
 * installationOpened is called.
 */
#include "ui/pages/zones/zonespage.h"

#include "link/sections/messages.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"
#include "ui/grid/gridpictures.h"
#include "ui/pages/radio/radioslots.h"
#include "ui/pages/zones/radiosensors.h"
#include "ui/pages/zones/wiringpictures.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Fields of the function grid that are painted with a frame. The list matches the Option columns
// set up in buildFunctions, so a column added there needs its field here too.
const char *const kOptionFields[] = {"_FuncIngresso",    "_TipoIngresso",    "_TimeInIngresso",
                                     "_ImpulsiIngresso", "_CicliEsclusione", "_TipoNc"};

bool isMessageColumn(const QString &field)
{
    return field == QLatin1String("_Msg1") || field == QLatin1String("_Msg2") ||
           field == QLatin1String("_Msg3") || field == QLatin1String("_Msg4");
}

// The prefix is 16 characters long, so mid(16) leaves just the number: "_TipoChiamataTel3" gives
// 3. A missing number, or one outside 1 to 8, is refused.
bool isPhoneColumn(const QString &field)
{
    if (!field.startsWith(QLatin1String("_TipoChiamataTel"))) return false;
    bool ok = false;
    const int k = field.mid(16).toInt(&ok);
    return ok && k >= 1 && k <= 8;
}

// Adds an option editor to the basic column. The editor is held by shared pointer, so several
// columns can use the same one.
GridColumn MakeColumn(const char *field, const char *title, int width, GridColumnKind kind,
                      std::shared_ptr<GridOptionEditor> option)
{
    GridColumn c = MakeColumn(field, title, width, kind);
    c.option = std::move(option);
    return c;
}

QWidget *sheetContent(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Radio queries

std::unique_ptr<ds::Dataset> RadioSensorsView(ds::Dataset &radio)
{
    // The filter is set on the clone, leaving the caller's dataset unfiltered. Record numbers
    // taken from this view therefore count sensors only.
    std::unique_ptr<ds::Dataset> c = radio.clone(false);
    SetRadioFilter(*c, RadioKind::Sensor);
    return c;
}

// Finds the first sensor whose second or third input is assigned to the zone and returns its
// record number in the sensors view. The result is 0 when there is none, when the dataset is
// closed or when a field is missing.
int Get_Zone_Associated(ds::Dataset &radio, int zona)
{
    if (!radio.active() || zona < 1) return 0;
    std::unique_ptr<ds::Dataset> c = RadioSensorsView(radio);
    ds::Field *in2 = c->findField(QStringLiteral("_In2"));
    ds::Field *in3 = c->findField(QStringLiteral("_In3"));
    if (!in2 || !in3) return 0;
    for (c->first(); !c->eof(); c->next()) {
        if (in2->asInteger() == zona || in3->asInteger() == zona) return c->recNo();
    }
    return 0;
}

// Returns the sensor that occupies a zone, or 0. The sensor at the zone's own position wins if its
// _Tipo is not 0; otherwise the extra inputs are searched. If sensor 5 has _Tipo 0 and sensor 2
// has _In3 = 5, zone 5 yields 2.
int Get_Validate_type_Enable_DeviceRadio560(ds::Dataset &radio, int zona)
{
    if (!radio.active() || zona < 1) return 0;
    std::unique_ptr<ds::Dataset> c = RadioSensorsView(radio);
    if (c->recordCount() >= zona) {
        c->setRecNo(zona);
        if (ds::Field *tipo = c->findField(QStringLiteral("_Tipo")); tipo && tipo->asInteger() != 0)
            return c->recNo();
    }
    return Get_Zone_Associated(radio, zona);
}

// Here zona is the record number of the device in the sensors view, and associated is the zone it
// is shown for. The page passes them in that order through deviceText.
QString Get_Name_and_association_zone_RadioDevice560(ds::Dataset &radio, int zona, int associated)
{
    if (!radio.active()) return QString();
    std::unique_ptr<ds::Dataset> c = RadioSensorsView(radio);
    if (c->isEmpty() || zona < 1 || zona > c->recordCount()) return QString();
    c->setRecNo(zona);
    // The name is followed by the text of each input assigned to the zone. One space is added here
    // and one before each input, so "Door" with a matching input "AUX" becomes "Door  AUX".
    QString text = c->fieldByName(QStringLiteral("_Nome")).asString() + QLatin1Char(' ');
    for (int k = 1; k <= 3; ++k) {
        ds::Field *in = c->findField(QStringLiteral("_In%1").arg(k));
        ds::Field *input = c->findField(QStringLiteral("_Input%1").arg(k));
        if (in && input && in->asInteger() == associated) text += QLatin1Char(' ') + input->asString();
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Construction

ZonesPage::ZonesPage(TDM &dm, QTabWidget *pageControl, ComboChangeDispatch *dispatch, QWidget *parent)
    : QWidget(parent ? parent : pageControl), m_dm(dm), m_dispatch(dispatch)
{
    setObjectName(QStringLiteral("ZonesPage"));
    // Without a dispatch from the host the page creates and owns one, so the code below can use
    // m_dispatch without a null test.
    if (!m_dispatch) {
        m_ownDispatch = std::make_unique<ComboChangeDispatch>();
        m_dispatch = m_ownDispatch.get();
    }
    // A vocabulary already set on a shared dispatch is kept.
    if (!m_dispatch->vocabulary()) m_dispatch->setVocabulary(&dm.CDSet_Messaggi);
    // Both hooks are replaceable members. The painters and the type column's enabled test read
    // them at the time of use and cope with an empty one.
    deviceOfZone = [this](int zone) {
        return Get_Validate_type_Enable_DeviceRadio560(m_dm.CDSet_DeviceRadio560, zone);
    };
    deviceText = [this](int device, int zone) {
        return Get_Name_and_association_zone_RadioDevice560(m_dm.CDSet_DeviceRadio560, device, zone);
    };
    // The widgets must exist before the watches are set, because the handlers use the grids and
    // the wiring labels.
    build(pageControl);

    m_zonesWatch.watch(&dm.CDSet_Ingressi, [this](const ds::DatasetEvent &e) {
        // Pure state changes are skipped; the other events may have changed the current zone or
        // its values, so the picture is brought up to date.
        if (e.kind != ds::DatasetEventKind::StateChanged) UpdateWiring();
    });
    m_phonesWatch.watch(&dm.CDSet_Phone, [this](const ds::DatasetEvent &) { m_phonesGrid->refreshTitles(); });
    // Expansion records decide both the picture in the name cells and how ZoneLabel numbers a
    // zone, so the grid and the wiring panel both need refreshing.
    m_messagesWatch.watch(&dm.CDSet_ExpIngressi, [this](const ds::DatasetEvent &) {
        m_functionsGrid->refreshGrid();
        UpdateWiring();
    });
    UpdateWiring();
}

ZonesPage::~ZonesPage() = default;

PageEntry ZonesPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("zones");
    e.pages = {1};
    // These sheet names and their order must agree with the list given to PlaceSubPages in build.
    e.subSheets = {
        {1,
         QStringLiteral("PageControl_Ingressi"),
         {QStringLiteral("TabSheet48"), QStringLiteral("TabSheet_Ingressi_Messaggi"),
          QStringLiteral("TabSheet_Ingressi_Funzione"), QStringLiteral("TabSheet_Ingressi_Telefoni")}}};
    e.make = [](PageHost &host) -> MainWindowPage * {
        return new ZonesPage(*host.dataModule(), host.subSheets(QStringLiteral("PageControl_Ingressi")),
                             &host.comboDispatch());
    };
    return e;
}

void ZonesPage::shown(int)
{
    m_sensors->TabSheet_FILTER_DEVICE_Show();
}

void ZonesPage::subPageChanged(QTabWidget *pageControl, int index)
{
    // Index 0 is the radio sensor sheet, TabSheet48, the first one in build. It is told each time
    // it comes to the front, as it is when the whole page is shown.
    if (pageControl == m_pageControl && index == 0) m_sensors->TabSheet_FILTER_DEVICE_Show();
}

// Reveals the wiring panel that buildFunctions hid, and makes sure two function columns are
// visible.
void ZonesPage::installationOpened()
{
    m_wiringGroup->setVisible(true);
    m_splitter->setVisible(true);
    // Counted from zero in buildFunctions, column 4 is _TimeInIngresso and column 11 is _BuzzTast.
    // The latter takes the width of its neighbour _AutoEx. Reordering the columns there means
    // changing these numbers.
    m_functionsGrid->setColumnHidden(4, false);
    m_functionsGrid->setColumnHidden(11, false);
    m_functionsGrid->setColumnWidth(11, m_functionsGrid->columnWidth(10));
}

void ZonesPage::build(QTabWidget *host)
{
    m_sensors = new RadioSensors(m_dm, *m_dispatch);
    QWidget *messages = buildMessages();
    QWidget *functions = buildFunctions();
    QWidget *phones = buildPhones();
    m_pageControl = PlaceSubPages(*this, host, QStringLiteral("PageControl_Ingressi"),
                                  {{"TabSheet48", m_sensors},
                                   {"TabSheet_Ingressi_Messaggi", messages},
                                   {"TabSheet_Ingressi_Funzione", functions},
                                   {"TabSheet_Ingressi_Telefoni", phones}});
}

QWidget *ZonesPage::buildMessages()
{
    QWidget *w = sheetContent(nullptr);
    w->setObjectName(QStringLiteral("Panel_Ingressi_Messaggi"));
    m_messagesGrid = new DBGrid(w);
    m_messagesGrid->setObjectName(QStringLiteral("DBGrid_Ingressi_Messaggi"));
    m_messagesGrid->setDataSource(&m_dm.DataSource_Ingressi);
    // The message words: the vocabulary as the message list holds it now, by number (whatever order
    // the texts page shows), to the selected zones with their numbers.
    auto words = std::make_shared<GridOptionEditor>();
    // Runs each time the choices are requested, so the refill comes first and edited words appear
    // without rebuilding the grid.
    words->items = [this](const GridRow &) {
        lnk::messages::RefillVocabulary(m_dm);
        return VocabularyList().items();
    };
    words->applyTo = GridOptionEditor::ApplyTo::SelectedWithNumber;
    words->extraWidth = 4;
    words->focusOnShow = true;
    std::vector<GridColumn> cols = {MakeColumn("_ID", "", 55, GridColumnKind::Text, true)};
    for (int k = 1; k <= 4; ++k) {
        GridColumn c = MakeColumn("", "", 200, GridColumnKind::Option);
        // MakeColumn takes a plain C string, so the numbered name is set afterwards. All four
        // columns share the one words editor.
        c.fieldName = QStringLiteral("_Msg%1").arg(k);
        c.option = words;
        cols.push_back(c);
    }
    m_messagesGrid->setColumns(std::move(cols));
    m_messagesGrid->setMultiSelect(true);
    m_messagesGrid->setRowNumbering(true);
    m_messagesGrid->setAllowInsert(false);
    m_messagesGrid->setCellPainter([this](GridCell &c) { paintMessages(c); });
    w->layout()->addWidget(m_messagesGrid);

    m_messageCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = true, .exit = true, .keyDown = true},
                                      m_messagesGrid->viewport());
    m_messageCombo->setObjectName(QStringLiteral("DBComboBox1"));
    // Whatever path writes a word (leaving the combo, Enter, a choice), its number follows.
    m_messageCombo->afterWrite = [this](DBComboBox &c) { m_dispatch->writeMessageNumber(c); };
    // The controller works on an existing grid and combo, so it is made last. The other two sheets
    // follow the same order.
    m_messageOptions = new GridOptionController(*m_messagesGrid, m_messageCombo, m_dispatch);
    return w;
}

QWidget *ZonesPage::buildFunctions()
{
    QWidget *w = sheetContent(nullptr);
    w->setObjectName(QStringLiteral("Panel_Ingressi_Funzione"));
    m_splitter = new QSplitter(Qt::Vertical, w);
    m_splitter->setObjectName(QStringLiteral("Splitter2"));
    w->layout()->addWidget(m_splitter);

    m_functionsGrid = new DBGrid(m_splitter);
    m_functionsGrid->setObjectName(QStringLiteral("DBGrid15"));
    m_functionsGrid->setDataSource(&m_dm.DataSource_Ingressi);
    // The option columns: the change dispatch applies a choice (the type to the current zone only,
    // the others to the selected zones).
    const auto option = [](std::function<QStringList(const GridRow &)> items) {
        auto o = std::make_shared<GridOptionEditor>();
        o->items = std::move(items);
        return o;
    };
    auto type = option(
        [this](const GridRow &r) { return TypeItems(r.recNo(), r.text(QStringLiteral("_TipoIngresso"))); });
    // A zone taken by a radio device keeps its type.
    type->enabled = [this](const GridRow &r) { return !deviceOfZone || deviceOfZone(r.recNo()) == 0; };
    std::vector<GridColumn> cols = {
        MakeColumn("_ID", "", 46, GridColumnKind::Text, true),
        MakeColumn("_Nome", "", 190),
        MakeColumn("_FuncIngresso", "", 130, GridColumnKind::Option,
                   option([](const GridRow &) { return ZoneFunctionList().items(); })),
        MakeColumn("_TipoIngresso", "", 130, GridColumnKind::Option, type),
        MakeColumn("_TimeInIngresso", "", 130, GridColumnKind::Option,
                   option([](const GridRow &) { return Numbers0To240List().items(); })),
        MakeColumn("_ImpulsiIngresso", "", 130, GridColumnKind::Option,
                   option([](const GridRow &) { return Numbers1To100List().items(); })),
        MakeColumn("_CicliEsclusione", "", 130, GridColumnKind::Option,
                   option([](const GridRow &) { return Numbers0To10List().items(); })),
        MakeColumn("_TipoNc", "", 130, GridColumnKind::Option,
                   option([](const GridRow &) { return ContactTypeList().items(); })),
        MakeColumn("_Test", "", 130, GridColumnKind::Check),
        MakeColumn("_BloccoEx", "", 130, GridColumnKind::Check),
        MakeColumn("_AutoEx", "", 130, GridColumnKind::Check),
        MakeColumn("_BuzzTast", "", 130, GridColumnKind::Check),
        MakeColumn("_Reinclusion", "", 130, GridColumnKind::Check),
    };
    m_functionsGrid->setColumns(std::move(cols));
    m_functionsGrid->setMultiSelect(true);
    m_functionsGrid->setRowNumbering(true);
    m_functionsGrid->setAllowInsert(false);
    m_functionsGrid->setCellPainter([this](GridCell &c) { paintFunctions(c); });
    m_splitter->addWidget(m_functionsGrid);

    m_functionCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_functionsGrid->viewport());
    m_functionCombo->setObjectName(QStringLiteral("DBComboBox_Ingressi_Funz_Tipo"));
    // This combo reports its changes straight to the dispatch, unlike the message and phone
    // combos, whose choices go through choiceMade on their controllers.
    m_dispatch->bindChange(m_functionCombo, m_functionsGrid);
    m_functionOptions = new GridOptionController(*m_functionsGrid, m_functionCombo, m_dispatch);

    m_wiringGroup = new QGroupBox(m_splitter);
    m_wiringGroup->setObjectName(QStringLiteral("GroupBox70"));
    auto *gl = new QVBoxLayout(m_wiringGroup);
    m_scrollBox = new QScrollArea(m_wiringGroup);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox_Ingressi"));
    // The picture keeps its own size and scrolls when the panel is smaller. Resizing it would
    // break the match between the picture and the label positions.
    m_scrollBox->setWidgetResizable(false);
    m_scrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("Image3"));
    // The fixed size makes one widget pixel equal one picture pixel, which the label coordinates
    // rely on.
    m_image->setFixedSize(WiringPictureSize());
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollBox->setWidget(m_image);
    gl->addWidget(m_scrollBox);
    const char *const labelNames[4] = {"Label_Z", "Label_Z1", "Label_Z2", "Label_Z3"};
    // Same order as labelNames. UpdateWiring addresses the labels by these indexes: 0 for Z, 2 for
    // Z2 and 3 for Z3.
    const WiringLabel places[4] = {WiringLabel::Z, WiringLabel::Z1, WiringLabel::Z2, WiringLabel::Z3};
    for (int i = 0; i < 4; ++i) {
        // As children of the image and not of a layout, the labels scroll with the picture and
        // stay where move puts them.
        auto *l = new QLabel(QStringLiteral("-----"), m_image);
        l->setObjectName(QString::fromLatin1(labelNames[i]));
        l->setTextFormat(Qt::PlainText);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160);"));
        l->move(WiringLabelPosition(places[i]));
        l->hide();
        m_labels[i] = l;
    }
    m_splitter->addWidget(m_wiringGroup);
    // Index 0 is the grid and 1 the wiring panel, following the order of the addWidget calls.
    // Spare height is shared 3 to 2.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    m_wiringGroup->hide(); // shown once an installation is opened
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { FixDBGridColumnsWidth(m_functionsGrid); });
    return w;
}

QWidget *ZonesPage::buildPhones()
{
    QWidget *w = sheetContent(nullptr);
    w->setObjectName(QStringLiteral("Panel_Ingressi_Telefoni"));
    m_phonesGrid = new DBGrid(w);
    m_phonesGrid->setObjectName(QStringLiteral("DBGrid_Ingressi_Telefoni"));
    m_phonesGrid->setDataSource(&m_dm.DataSource_Ingressi);
    // One editor serves all eight phone columns, and a choice goes to every selected zone.
    auto calls = std::make_shared<GridOptionEditor>();
    calls->items = [](const GridRow &) { return PhoneNotifyList().items(); };
    calls->applyTo = GridOptionEditor::ApplyTo::Selected;
    std::vector<GridColumn> cols = {MakeColumn("_Nome", "", 133)};
    for (int k = 1; k <= 8; ++k) {
        GridColumn c = MakeColumn("", "", 100, GridColumnKind::Option, calls);
        c.fieldName = QStringLiteral("_TipoChiamataTel%1").arg(k);
        // The title of phone column k is the name of phone book entry k (empty when there is none).
        c.dynamicTitle = [this, k] { return Get_Name_Table(m_dm.CDSet_Phone, QStringLiteral("_Nome"), k); };
        cols.push_back(c);
    }
    m_phonesGrid->setColumns(std::move(cols));
    m_phonesGrid->setMultiSelect(true);
    m_phonesGrid->setAllowInsert(false);
    m_phonesGrid->setCellPainter([this](GridCell &c) { paintPhones(c); });
    w->layout()->addWidget(m_phonesGrid);

    m_phoneCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_phonesGrid->viewport());
    m_phoneCombo->setObjectName(QStringLiteral("DBComboBox_Ingressi_Telefoni"));
    m_phoneOptions = new GridOptionController(*m_phonesGrid, m_phoneCombo, m_dispatch);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Lookups

const PickList *ZonesPage::SelectList(int zone) const
{
    // A null result means there is no list to choose from on this panel model. On the handled
    // model, zone 10 still gets the full type list and zone 11 the radio one.
    if (m_dm.GetSystemType() != PanelModelLT560) return nullptr;
    return zone <= 10 ? &ZoneTypeList() : &RadioZoneTypeList();
}

// With no list for the zone, the current type is the only choice, so opening the combo cannot
// change it.
QStringList ZonesPage::TypeItems(int zone, const QString &currentType) const
{
    if (const PickList *list = SelectList(zone)) return list->items();
    return {currentType};
}

// True as soon as one expansion record is enabled; a closed dataset or a missing _Enable field
// counts as none.
bool ZonesPage::ExpInActive() const
{
    ds::Dataset &exp = m_dm.CDSet_ExpIngressi;
    if (!exp.active()) return false;
    std::unique_ptr<ds::Dataset> c = exp.clone(true);
    ds::Field *enable = c->findField(QStringLiteral("_Enable"));
    if (!enable) return false;
    for (c->first(); !c->eof(); c->next())
        if (enable->asBoolean()) return true;
    return false;
}

// Returns the record number of the first key whose _M1 or _M2 equals the name exactly, or 0 if
// none does.
int GetM1M2Key(ds::Dataset &keys, const QString &nome)
{
    // An empty name names no key (keys without a target are empty too).
    if (!keys.active() || nome.isEmpty()) return 0;
    std::unique_ptr<ds::Dataset> c = keys.clone(true);
    ds::Field *m1 = c->findField(QStringLiteral("_M1"));
    ds::Field *m2 = c->findField(QStringLiteral("_M2"));
    if (!m1 || !m2) return 0;
    for (c->first(); !c->eof(); c->next())
        if (m1->asString() == nome || m2->asString() == nome) return c->recNo();
    return 0;
}

int ZonesPage::GetM1M2Key(const QString &nome) const
{
    // The leading :: is required: inside the class the member of the same name hides the free
    // function.
    return ::GetM1M2Key(m_dm.CDSet_Tastiere, nome);
}

// Gives the position of a record's type within the list passed in. A result of -1 covers a closed
// dataset, a record number out of range, a missing field and a type not in that list.
int ZonesPage::ReturnTypeRecord(ds::Dataset &data, const PickList &list, int numRec)
{
    if (!data.active() || numRec < 1 || numRec > data.recordCount()) return -1;
    std::unique_ptr<ds::Dataset> c = data.clone(true);
    c->setRecNo(numRec);
    ds::Field *f = c->findField(QStringLiteral("_TipoIngresso"));
    return f ? list.indexOf(f->asString()) : -1;
}

// With an expansion enabled a zone shows its own number; otherwise numbers wrap round at
// NumZoneCentrale. If that were 8, zone 11 would give (11 - 1) % 8 + 1 = 3, and zone 8 would stay
// Z8 instead of becoming Z0. The test for zero or less also prevents a division by zero.
QString ZonesPage::ZoneLabel(int n) const
{
    if (ExpInActive() || NumZoneCentrale <= 0) return QStringLiteral("Z%1").arg(n);
    return QStringLiteral("Z%1").arg((n - 1) % NumZoneCentrale + 1);
}

bool ZonesPage::isOptionColumn(const QString &field) const
{
    for (const char *f : kOptionFields)
        if (field == QLatin1String(f)) return true;
    return false;
}

QString ZonesPage::messageWords(int recNo) const
{
    // Record numbers start at 1 and model rows at 0. Empty words still contribute their separator
    // to the joined text.
    const GridRow row(m_functionsGrid->tableModel(), recNo - 1);
    return QStringList{row.text(QStringLiteral("_Msg1")), row.text(QStringLiteral("_Msg2")),
                       row.text(QStringLiteral("_Msg3")), row.text(QStringLiteral("_Msg4"))}
        .join(QLatin1Char(' '));
}

// The tests run from most to least specific: a radio zone or a zone named by a keypad key gets
// that picture whatever its number. Only then does the number decide between board, expansion and
// unavailable.
QPixmap ZonesPage::nameCellPicture(int n, const QString &type, const QString &name) const
{
    // Index 3 in the type list is the radio type, the same number that selects the radio drawing
    // in the wiring pictures.
    if (ZoneTypeList().indexOf(type) == 3) return GridPictureOf(GridPicture::RadioZone);
    if (GetM1M2Key(name) > 0) return GridPictureOf(GridPicture::KeypadKey);
    if (n <= NumZoneCentrale) return GridPictureOf(GridPicture::BoardZone);
    if (n - NumZoneCentrale <= 8 * NumExpIngressi) {
        // Eight zones per expansion, numbered from 1. The first eight zones after the board give 1
        // and the ninth gives 8 / 8 + 1 = 2. The -1 keeps the eighth zone with its own expansion.
        const int e = (n - NumZoneCentrale - 1) / 8 + 1;
        ds::Dataset &exp = m_dm.CDSet_ExpIngressi;
        // Checked before setRecNo, since the dataset may hold fewer records than NumExpIngressi
        // allows for.
        if (!exp.active() || exp.recordCount() < e) return GridPictureOf(GridPicture::MissingExpansion);
        std::unique_ptr<ds::Dataset> c = exp.clone(true);
        c->setRecNo(e);
        const bool enabled = c->fieldByName(QStringLiteral("_Enable")).asBoolean();
        return GridPictureOf(enabled ? GridPicture::ExpansionItem : GridPicture::Unavailable);
    }
    return GridPictureOf(GridPicture::Unavailable);
}

// ---------------------------------------------------------------------------------------------
// Painting

void ZonesPage::paintFunctions(GridCell &cell)
{
    // Later steps paint over earlier ones: base colouring first, then frames and check boxes, then
    // the special contents of the type and name columns.
    ColoraGriglia(cell);
    const QString field = cell.fieldName();
    const int n = cell.recNo();
    if (isOptionColumn(field)) DrawFramedCell(cell, cell.text);
    if (cell.col->kind == GridColumnKind::Check && m_dm.CDSet_Ingressi.active()) DrawCheckBoxes(cell, true);
    if (field == QLatin1String("_TipoIngresso") && deviceOfZone) {
        const int d = deviceOfZone(n);
        if (d > 0) {
            // Shrunk by one pixel on each side so that the fill replaces the type text but leaves
            // the frame standing.
            const QRect r = cell.rect.adjusted(1, 1, -1, -1);
            cell.fill(r);
            cell.font.setBold(true);
            cell.textOut(r, 35, 1, deviceText ? deviceText(d, n) : QString());
            DrawCellPicture(cell, RadioDevicePicture());
        }
    }
    if (field == QLatin1String("_Nome") && m_dm.CDSet_Ingressi.active()) {
        // The _Nome column displays the zone's four message words; the stored name only helps to
        // choose the picture.
        const QPixmap picture = nameCellPicture(n, cell.record.text(QStringLiteral("_TipoIngresso")),
                                                cell.record.text(QStringLiteral("_Nome")));
        cell.fill();
        cell.textOut(32, 2, messageWords(n));
        DrawCellPicture(cell, picture);
    }
}

void ZonesPage::paintMessages(GridCell &cell)
{
    ColoraGriglia(cell);
    // While the combo is visible the message cells get the base colouring alone, without frames.
    if (isMessageColumn(cell.fieldName()) && !m_messageCombo->isVisible()) DrawFramedCell(cell, cell.text);
}

// Like the function grid, this one shows the message words in place of the stored name, but reads
// them from the cell's own record.
void ZonesPage::paintPhones(GridCell &cell)
{
    ColoraGriglia(cell);
    const QString field = cell.fieldName();
    if (isPhoneColumn(field)) {
        DrawFramedCell(cell, cell.text);
    } else if (field == QLatin1String("_Nome")) {
        cell.fill();
        const GridRow &row = cell.record;
        cell.textOut(5, 2,
                     QStringList{row.text(QStringLiteral("_Msg1")), row.text(QStringLiteral("_Msg2")),
                                 row.text(QStringLiteral("_Msg3")), row.text(QStringLiteral("_Msg4"))}
                         .join(QLatin1Char(' ')));
    }
}

// ---------------------------------------------------------------------------------------------
// The in-place combos: the grids' option controllers run them; these are their handlers by name.

void ZonesPage::DBGridIngressiCellClick(int column)
{
    m_functionOptions->clicked(column);
}

void ZonesPage::DBGrid_Messaggi_Ingressi_CellClick(int column)
{
    m_messageOptions->clicked(column);
}

void ZonesPage::DBGrid_Ingressi_Telefoni_CellClick(int column)
{
    m_phoneOptions->clicked(column);
}

void ZonesPage::DBComboBox_Messaggi_Ingressi_Change()
{
    m_messageOptions->choiceMade(*m_messageCombo);
}

void ZonesPage::DBComboBox_Ingressi_Telefoni_Change()
{
    m_phoneOptions->choiceMade(*m_phoneCombo);
}

// ---------------------------------------------------------------------------------------------
// Wiring picture

void ZonesPage::UpdateWiring()
{
    ds::Dataset &z = m_dm.CDSet_Ingressi;
    // Reads the dataset's current record directly, so there must be one. A row still being
    // inserted is left alone.
    if (!z.active() || z.isEmpty() || z.state() == ds::DatasetState::Insert) return;
    const int t = ZoneTypeList().indexOf(z.fieldByName(QStringLiteral("_TipoIngresso")).asString());
    if (t < 0) return; // a type in no list leaves the picture, caption and labels as they were
    // The pixmap is replaced only when the type changes, so moving between zones of the same type
    // updates just the caption and labels. A type index above 15 would get a null pixmap, which
    // blanks the image.
    if (t != m_wiringType) {
        m_image->setPixmap(WiringPicture(QStringLiteral("B%1").arg(t)));
        m_wiringType = t;
    }
    QStringList caption{z.fieldByName(QStringLiteral("_Nome")).asString()};
    for (int k = 1; k <= 4; ++k)
        caption << z.fieldByName(QStringLiteral("_Msg%1").arg(k)).asString();
    m_wiringGroup->setTitle(caption.join(QStringLiteral("  ")));

    const QString label = ZoneLabel(z.recNo());
    // All labels are hidden first, so none from the previous zone's type lingers; types such as 0,
    // 2 and 3 then show none.
    for (QLabel *l : m_labels)
        l->hide();
    auto show = [&](int i) {
        m_labels[i]->setText(label);
        // No layout manages these labels, so each must be resized to its new text.
        m_labels[i]->adjustSize();
        m_labels[i]->show();
    };
    // The ranges follow the resistor counts of the drawings: type 1 has none, 4 to 10 have one,
    // and 11 to 15 have two or three. A change to resistorValues or to the type list order has to
    // be repeated here.
    if (t == 1) {
        show(0);
    } else if (t >= 4 && t <= 10) {
        show(0);
        show(3);
    } else if (t >= 11 && t <= 15) {
        show(0);
        show(2);
    }
}
