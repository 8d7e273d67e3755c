/*
 * Builds the four sub-pages that edit the outputs: message words, function, phone links, and
 * associated zones or users. Their output grids share one data source, while edits go through
 * in-place combos and a change dispatch, or through cell clicks that toggle checks. A watch on the
 * outputs dataset leads to currentOutputChanged(), which picks the association group from the
 * function's code, renews the titles and recomputes the link commands. Those commands follow the
 * selections in the visible group's two grids and are passed to the host only while this page is
 * current. The widgets must be built before the watches start, because the callbacks use them.
 */
#include "ui/pages/outputs/outputspage.h"

#include "link/sections/messages.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"
#include "ui/grid/gridpictures.h"
#include "ui/pages/outputs/linkgrids.h"
#include "ui/pages/zones/zonespage.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// shown() and setLinkCommands() compare with this index, so the page reacts only to its own turn
// and leaves the host's link actions alone while another page is current.
constexpr int kOutputsPage = 2;

// Picture indexes of the grid image list used by the function grid's name cells.
constexpr int kPictureMissingExpansion = int(GridPicture::MissingExpansion);
constexpr int kPictureBoardOutput = int(GridPicture::BoardOutput);
constexpr int kPictureUnavailable = int(GridPicture::Unavailable);
constexpr int kPictureKeypadKey = int(GridPicture::KeypadKey);
constexpr int kPictureExpansionOutput = int(GridPicture::ExpansionItem);

bool isMessageColumn(const QString &field)
{
    return field == QLatin1String("_Msg1") || field == QLatin1String("_Msg2") ||
           field == QLatin1String("_Msg3") || field == QLatin1String("_Msg4");
}

bool isPhoneColumn(const QString &field)
{
    if (!field.startsWith(QLatin1String("_AssociaTel"))) return false;
    bool ok = false;
    // The prefix is 11 characters long, so "_AssociaTel3" leaves "3" and is accepted, while
    // "_AssociaTel" leaves nothing to convert and "_AssociaTel9" is out of range.
    const int k = field.mid(11).toInt(&ok);
    return ok && k >= 1 && k <= 8;
}

QStringList optionItems(const QString &field)
{
    if (field == QLatin1String("_FunzioneUscita")) return OutputFunctionList().items();
    if (field == QLatin1String("_CondFunzionamento")) return OutputConditionList().items();
    if (field == QLatin1String("_Polarita")) return PolarityList().items();
    // Any other field gets an empty list, so its combo would have nothing to offer.
    return {};
}

QWidget *sheetContent(const char *name)
{
    // The panel has no parent yet; build() hands it to PlaceSubPages(). Its layout is what the
    // builders fetch with w->layout().
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

// An option column's editor: the column's list; the change dispatch applies a choice to the rows.
std::shared_ptr<GridOptionEditor> optionEditor(const QString &field)
{
    auto o = std::make_shared<GridOptionEditor>();
    // The field name is captured by value because the column keeps the editor long after this call
    // has returned. The list is looked up each time items are asked for.
    o->items = [field](const GridRow &) { return optionItems(field); };
    return o;
}

// Blank words are kept in the join, so there are always three separating spaces: "A", "", "B", ""
// becomes "A", two spaces, "B" and one trailing space.
QString joinedWords(const GridRow &row)
{
    return QStringList{row.text(QStringLiteral("_Msg1")), row.text(QStringLiteral("_Msg2")),
                       row.text(QStringLiteral("_Msg3")), row.text(QStringLiteral("_Msg4"))}
        .join(QLatin1Char(' '));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

OutputsPage::OutputsPage(TDM &dm, QTabWidget *pageControl, ComboChangeDispatch *dispatch, PageHost *host,
                         QWidget *parent)
    : QWidget(parent ? parent : pageControl), m_dm(dm), m_host(host), m_dispatch(dispatch)
{
    setObjectName(QStringLiteral("OutputsPage"));
    // build() binds the combos to the dispatch, so one must exist before it runs. The page owns a
    // dispatch only when the caller supplied none.
    if (!m_dispatch) {
        m_ownDispatch = std::make_unique<ComboChangeDispatch>();
        m_dispatch = m_ownDispatch.get();
    }
    // A vocabulary already set on a shared dispatch is left as it is.
    if (!m_dispatch->vocabulary()) m_dispatch->setVocabulary(&dm.CDSet_Messaggi);
    build(pageControl);
    // The root can be set only now, because build() creates m_pageControl. A dispatch passed in by
    // the caller keeps the root it has.
    if (m_ownDispatch) m_ownDispatch->setRoot(m_pageControl ? m_pageControl->window() : this);

    // The association group and the link commands follow the current output and its function;
    // a new current output drops the selections of the link grids (also after a keyboard move).
    m_outputsWatch.watch(&dm.CDSet_Uscite, [this](const ds::DatasetEvent &e) {
        if (e.kind == ds::DatasetEventKind::StateChanged) return;
        // Of the field changes, only the function (which group is shown) and the name (the titles)
        // matter here. A change with a negative field index names no field and is let through, as
        // are all other kinds of event except state changes.
        if (e.kind == ds::DatasetEventKind::FieldChanged && e.fieldIndex >= 0 &&
            m_dm.CDSet_Uscite.fieldDef(e.fieldIndex).name != QLatin1String("_FunzioneUscita") &&
            m_dm.CDSet_Uscite.fieldDef(e.fieldIndex).name != QLatin1String("_Nome"))
            return;
        currentOutputChanged();
    });
    // The phone columns take their titles from the phone book, so any event there makes the titles
    // be read again.
    m_phoneBookWatch.watch(&dm.CDSet_Phone,
                           [this](const ds::DatasetEvent &) { m_phonesGrid->refreshTitles(); });
    // No event reports the state the dataset is already in, so the first update is made by hand.
    currentOutputChanged();
}

OutputsPage::~OutputsPage() = default;

PageEntry OutputsPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("outputs");
    e.pages = {kOutputsPage};
    // These names must equal those given to PlaceSubPages() in build(), which pairs each panel
    // with its tab sheet by name.
    e.subSheets = {
        {kOutputsPage,
         QStringLiteral("PageControl_Uscite"),
         {QStringLiteral("TabSheet_Uscite_Messaggi"), QStringLiteral("TabSheet_Uscite_Funzione"),
          QStringLiteral("TabSheet_Uscite_Telefoni"), QStringLiteral("TabSheet_Uscite_Associazione")}}};
    e.make = [](PageHost &host) -> MainWindowPage * {
        // The data module is dereferenced here, so the host must have one before it makes this
        // page.
        return new OutputsPage(*host.dataModule(), host.subSheets(QStringLiteral("PageControl_Uscite")),
                               &host.comboDispatch(), &host);
    };
    return e;
}

void OutputsPage::build(QTabWidget *host)
{
    QWidget *messages = buildMessages();
    QWidget *functions = buildFunctions();
    QWidget *phones = buildPhones();
    QWidget *association = buildAssociation();
    // The panels come first because this call receives all four of them, each under the name of
    // its tab sheet.
    m_pageControl = PlaceSubPages(*this, host, QStringLiteral("PageControl_Uscite"),
                                  {{"TabSheet_Uscite_Messaggi", messages},
                                   {"TabSheet_Uscite_Funzione", functions},
                                   {"TabSheet_Uscite_Telefoni", phones},
                                   {"TabSheet_Uscite_Associazione", association}});
}

QWidget *OutputsPage::buildMessages()
{
    QWidget *w = sheetContent("Panel_Uscite_Messaggi");
    m_messagesGrid = new DBGrid(w);
    m_messagesGrid->setObjectName(QStringLiteral("DBGrid16"));
    m_messagesGrid->setDataSource(&m_dm.DataSource_Uscite);
    // The message words: the installation's own word list by number, refilled whenever a cell takes
    // its combo.
    auto words = std::make_shared<GridOptionEditor>();
    // The lambda runs later, whenever the combo asks for items, so words edited in the meantime
    // show up without rebuilding the grid.
    words->items = [this](const GridRow &) {
        lnk::messages::RefillVocabulary(m_dm);
        return VocabularyList().items();
    };
    words->extraWidth = 4;
    words->focusOnShow = true;
    std::vector<GridColumn> messageColumns = {MakeColumn("_ID", "", 82, GridColumnKind::Text, true)};
    for (int k = 1; k <= 4; ++k) {
        // The column is made without a field because the name carries the number: k = 3 gives
        // "_Msg3". All four columns share the one editor object.
        GridColumn c = MakeColumn("", "", 200, GridColumnKind::Option);
        c.fieldName = QStringLiteral("_Msg%1").arg(k);
        c.option = words;
        messageColumns.push_back(c);
    }
    m_messagesGrid->setColumns(std::move(messageColumns));
    m_messagesGrid->setMultiSelect(true);
    m_messagesGrid->setRowNumbering(true);
    m_messagesGrid->setAllowInsert(false);
    m_messagesGrid->setCellPainter([this](GridCell &c) { paintOutputs(*m_messagesGrid, c); });
    w->layout()->addWidget(m_messagesGrid);

    // The combo is a child of the viewport, not of the grid, so its position is counted in the
    // same coordinates as the cells it covers.
    m_messageCombo = new InPlaceCombo({.dropDown = false, .mouseLeave = true, .exit = true, .keyDown = true},
                                      m_messagesGrid->viewport());
    m_messageCombo->setObjectName(QStringLiteral("DBComboBox7"));
    // The shared handler: the word and its number to the selected outputs; every other write of the
    // combo (leaving it, Enter) keeps the number in step too.
    m_dispatch->bindChange(m_messageCombo, m_messagesGrid);
    new GridOptionController(*m_messagesGrid, m_messageCombo, m_dispatch);
    connect(m_messagesGrid, &DBGrid::currentCellChanged, this,
            [this](int row, int column) { outputFocus(*m_messagesGrid, row, column); });
    return w;
}

QWidget *OutputsPage::buildFunctions()
{
    QWidget *w = sheetContent("Panel_Uscite_Funzione");
    m_functionsGrid = new DBGrid(w);
    m_functionsGrid->setObjectName(QStringLiteral("DBGrid27"));
    m_functionsGrid->setDataSource(&m_dm.DataSource_Uscite);
    m_functionsGrid->setColumns({
        MakeColumn("_ID", "", 20, GridColumnKind::Text, true),
        MakeColumn("_Nome", "", 147),
        MakeColumn("_FunzioneUscita", "", 140, GridColumnKind::Option),
        MakeColumn("_CondFunzionamento", "", 140, GridColumnKind::Option),
        MakeColumn("_PulseDuration", "", 140),
        MakeColumn("_PulseDelay", "", 140),
        MakeColumn("_Polarita", "", 140, GridColumnKind::Option),
        MakeColumn("_AutoReset", "", 140, GridColumnKind::Check),
    });
    m_functionsGrid->setMultiSelect(true);
    m_functionsGrid->setRowNumbering(true);
    m_functionsGrid->setAllowInsert(false);
    // The editors are attached after setColumns() because columnDef() looks the column up in the
    // set installed there.
    for (const char *field : {"_FunzioneUscita", "_CondFunzionamento", "_Polarita"})
        m_functionsGrid->columnDef(m_functionsGrid->columnOfField(QString::fromLatin1(field))).option =
            optionEditor(QString::fromLatin1(field));
    m_functionsGrid->setToggleChecks(false); // the page's click handler toggles
    // The focused cell switches the grid's own cell editing on in the pulse columns only.
    m_functionsGrid->setEditingColumns({QStringLiteral("_PulseDuration"), QStringLiteral("_PulseDelay")});
    m_functionsGrid->setCellPainter([this](GridCell &c) { paintOutputs(*m_functionsGrid, c); });
    w->layout()->addWidget(m_functionsGrid);

    m_optionCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_functionsGrid->viewport());
    m_optionCombo->setObjectName(QStringLiteral("DBComboBox3"));
    m_dispatch->bindChange(m_optionCombo, m_functionsGrid);
    new GridOptionController(*m_functionsGrid, m_optionCombo, m_dispatch);
    connect(m_functionsGrid, &DBGrid::currentCellChanged, this,
            [this](int row, int column) { outputFocus(*m_functionsGrid, row, column); });
    // This connection is what makes the _AutoReset checks work, since the grid's own toggling is
    // off.
    connect(m_functionsGrid, &DBGrid::cellClicked, this,
            [this](int column) { DBGridUsciteCellClick(*m_functionsGrid, column); });
    return w;
}

QWidget *OutputsPage::buildPhones()
{
    QWidget *w = sheetContent("Panel_Uscite_Telefoni");
    m_phonesGroup = new QGroupBox(w);
    m_phonesGroup->setObjectName(QStringLiteral("GroupBox64"));
    auto *gl = new QVBoxLayout(m_phonesGroup);
    m_phonesGrid = new DBGrid(m_phonesGroup);
    m_phonesGrid->setObjectName(QStringLiteral("DBGrid29"));
    m_phonesGrid->setDataSource(&m_dm.DataSource_Uscite);
    std::vector<GridColumn> cols = {MakeColumn("_ID", "", 20, GridColumnKind::Text, true),
                                    MakeColumn("_Nome", "", 126, GridColumnKind::Text, true)};
    for (int k = 1; k <= 8; ++k) {
        // The lambdas set on this column copy k, so each keeps its own phone number after the
        // loop. Whether a check is enabled is decided per row from that row's own function, so
        // linkable and refused outputs can stand side by side in one column.
        GridColumn c = MakeColumn("", "", 110, GridColumnKind::Check);
        c.fieldName = QStringLiteral("_AssociaTel%1").arg(k);
        // The title of phone column k is the name of phone book entry k (empty when there is none).
        c.dynamicTitle = [this, k] { return Get_Name_Table(m_dm.CDSet_Phone, QStringLiteral("_Nome"), k); };
        c.cellEnabled = [](const GridRow &row) {
            return PhoneLinksAllowed(row.text(QStringLiteral("_FunzioneUscita")));
        };
        cols.push_back(c);
    }
    m_phonesGrid->setColumns(std::move(cols));
    m_phonesGrid->setMultiSelect(true);
    m_phonesGrid->setAllowInsert(false);
    // Clicks are handled by DBGridUsciteCellClick() instead, which first checks the dataset and
    // the column.
    m_phonesGrid->setToggleChecks(false);
    m_phonesGrid->setCellPainter([this](GridCell &c) { paintOutputs(*m_phonesGrid, c); });
    gl->addWidget(m_phonesGrid);
    w->layout()->addWidget(m_phonesGroup);
    connect(m_phonesGrid, &DBGrid::currentCellChanged, this,
            [this](int row, int column) { outputFocus(*m_phonesGrid, row, column); });
    connect(m_phonesGrid, &DBGrid::cellClicked, this,
            [this](int column) { DBGridUsciteCellClick(*m_phonesGrid, column); });
    return w;
}

// Builds the common shape of the zone and user groups: a toolbar above a source grid and a links
// grid. The two grids come back through the reference parameters; the caller still has to give
// them names, data sources, columns and painters.
QGroupBox *OutputsPage::buildLinkGroup(const char *name, const char *toolBar, const char *splitter,
                                       DBGrid *&source, DBGrid *&links)
{
    auto *group = new QGroupBox;
    group->setObjectName(QString::fromLatin1(name));
    auto *gl = new QVBoxLayout(group);
    auto *tools = new QToolBar(group);
    tools->setObjectName(QString::fromLatin1(toolBar));
    tools->setIconSize(QSize(16, 16));
    // The order of the two actions matters: setLinkCommands() reaches them by position, Add at 0
    // and Remove at 1.
    auto *add = tools->addAction(style()->standardIcon(QStyle::SP_ArrowRight), QString());
    add->setObjectName(QString::fromLatin1(toolBar) + QStringLiteral("_Add"));
    add->setToolTip(QStringLiteral("Agregar"));
    auto *remove = tools->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QString());
    remove->setObjectName(QString::fromLatin1(toolBar) + QStringLiteral("_Remove"));
    remove->setToolTip(QStringLiteral("Quitar"));
    connect(add, &QAction::triggered, this, &OutputsPage::addLinks);
    connect(remove, &QAction::triggered, this, &OutputsPage::removeLinks);
    gl->addWidget(tools);

    auto *split = new QSplitter(Qt::Horizontal, group);
    split->setObjectName(QString::fromLatin1(splitter));
    gl->addWidget(split);
    source = new DBGrid(split);
    links = new DBGrid(split);
    split->addWidget(source);
    split->addWidget(links);
    for (DBGrid *g : {source, links}) {
        g->setAllowInsert(false);
        g->setGridReadOnly(true);
        // A click (or Space) toggles the row in the grid's selection; the link commands follow.
        g->setMultiSelect(true);
        g->setToggleSelect(true);
        // Mouse presses are delivered to the viewport of a scrolling view, so the filter has to
        // sit there for eventFilter() to see them.
        g->viewport()->installEventFilter(this);
        connect(g, &DBGrid::selectedRowsChanged, this, &OutputsPage::recomputeLinkCommands);
    }
    // Although source and links are reference parameters, capturing them by value copies the
    // pointers they hold at this moment. The lambda therefore has to be made after both grids
    // exist, and stays valid once this method has returned.
    connect(split, &QSplitter::splitterMoved, this, [source, links] {
        FixDBGridColumnsWidth(source);
        FixDBGridColumnsWidth(links);
    });
    return group;
}

QWidget *OutputsPage::buildAssociation()
{
    QWidget *w = sheetContent("Panel_Uscite_Associazione");
    auto *split = new QSplitter(Qt::Horizontal, w);
    split->setObjectName(QStringLiteral("Splitter13"));
    w->layout()->addWidget(split);

    auto *outputsBox = new QGroupBox(split);
    outputsBox->setObjectName(QStringLiteral("GroupBox73"));
    auto *ol = new QVBoxLayout(outputsBox);
    m_outputsGrid = new DBGrid(outputsBox);
    m_outputsGrid->setObjectName(QStringLiteral("DBGrid45"));
    m_outputsGrid->setDataSource(&m_dm.DataSource_Uscite);
    m_outputsGrid->setColumns({MakeColumn("_ID", "", 20, GridColumnKind::Text, true),
                               MakeColumn("_Nome", "", 200, GridColumnKind::Text, true)});
    m_outputsGrid->setAllowInsert(false);
    m_outputsGrid->setGridReadOnly(true);
    m_outputsGrid->setRowSelect(true); // the current output stands out as a whole row
    m_outputsGrid->setCellPainter([this](GridCell &c) { paintOutputs(*m_outputsGrid, c); });
    ol->addWidget(m_outputsGrid);
    connect(m_outputsGrid, &DBGrid::currentCellChanged, this,
            [this](int row, int column) { outputFocus(*m_outputsGrid, row, column); });
    split->addWidget(outputsBox);

    m_associationGroup = new QGroupBox(split);
    m_associationGroup->setObjectName(QStringLiteral("GroupBox26"));
    auto *al = new QVBoxLayout(m_associationGroup);
    m_zonesGroup = buildLinkGroup("GroupBox10", "ActionToolBar6", "Splitter9", m_zonesGrid, m_zoneLinksGrid);
    // buildLinkGroup() returns only the group and its grids, so the toolbar is found by the object
    // name passed one line above; the two names must stay equal.
    m_zoneTools = m_zonesGroup->findChild<QToolBar *>(QStringLiteral("ActionToolBar6"));
    m_zonesGrid->setObjectName(QStringLiteral("DBGrid19"));
    m_zonesGrid->setDataSource(&m_dm.DataSource_Ingressi);
    m_zonesGrid->setColumns({MakeColumn("_ID", "", 20, GridColumnKind::Text, true),
                             MakeColumn("_Nome", "", 200, GridColumnKind::Text, true)});
    m_zonesGrid->setCellPainter([this](GridCell &c) { paintLinkGrid(*m_zonesGrid, c); });
    m_zoneLinksGrid->setObjectName(QStringLiteral("DBGrid20"));
    // The links grids list link records, whose texts paintLinkGrid() looks up by _ID in the zones
    // or users.
    m_zoneLinksGrid->setDataSource(&m_dm.DataSource_InLink);
    m_zoneLinksGrid->setColumns({MakeColumn("_ID", "", 20, GridColumnKind::Text, true),
                                 MakeColumn("_Nome", "", 200, GridColumnKind::Text, true)});
    m_zoneLinksGrid->setCellPainter([this](GridCell &c) { paintLinkGrid(*m_zoneLinksGrid, c); });
    al->addWidget(m_zonesGroup);

    m_usersGroup = buildLinkGroup("GroupBox61", "ActionToolBar8", "Splitter17", m_usersGrid, m_userLinksGrid);
    m_userTools = m_usersGroup->findChild<QToolBar *>(QStringLiteral("ActionToolBar8"));
    m_usersGrid->setObjectName(QStringLiteral("DBGrid23"));
    m_usersGrid->setDataSource(&m_dm.DataSource_Utenti);
    m_usersGrid->setColumns({MakeColumn("_ID", "", 20, GridColumnKind::Text, true),
                             MakeColumn("_Nome", "", 210, GridColumnKind::Text, true)});
    m_usersGrid->setCellPainter([this](GridCell &c) { paintLinkGrid(*m_usersGrid, c); });
    m_userLinksGrid->setObjectName(QStringLiteral("DBGrid24"));
    m_userLinksGrid->setDataSource(&m_dm.DataSource_UserLink);
    m_userLinksGrid->setColumns({MakeColumn("_ID", "", 20, GridColumnKind::Text, true),
                                 MakeColumn("_Nome", "", 210, GridColumnKind::Text, true)});
    m_userLinksGrid->setCellPainter([this](GridCell &c) { paintLinkGrid(*m_userLinksGrid, c); });
    al->addWidget(m_usersGroup);
    al->addStretch(1);
    split->addWidget(m_associationGroup);
    // Extra width is shared one to two between the outputs list and the association group.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    // The grid pointers are read when the splitter moves, not now. Grids on the other sub-pages
    // are refitted along with those beside this splitter.
    connect(split, &QSplitter::splitterMoved, this, [this] {
        for (DBGrid *g :
             {m_messagesGrid, m_functionsGrid, m_zoneLinksGrid, m_userLinksGrid, m_phonesGrid, m_outputsGrid})
            FixDBGridColumnsWidth(g);
    });
    // Neither group shows until updateAssociation() has read the current output's function. The
    // explicit hide also makes visibleSource() and visibleLinks() return null until then.
    m_zonesGroup->hide();
    m_usersGroup->hide();
    return w;
}

// ---------------------------------------------------------------------------------------------
// Lookups

QString OutputsPage::FunctionCode(const QString &function)
{
    // The names and the codes are two parallel lists joined by position: the name at index 4 has
    // the code at index 4. An unknown name, or an index past the end of the code list, gives an
    // empty string, which matches none of the codes tested by the callers.
    const int i = OutputFunctionList().indexOf(function);
    if (i < 0 || i >= OutputFunctionCodeList().count()) return {};
    return OutputFunctionCodeList().at(i);
}

// Decides both how the phone checks are painted and whether they accept a toggle. Code "W" appears
// here and in association(), so such an output takes phone links and user links alike.
bool OutputsPage::PhoneLinksAllowed(const QString &function)
{
    const QString code = FunctionCode(function);
    return code == QLatin1String("P") || code == QLatin1String("W");
}

OutputsPage::Association OutputsPage::association() const
{
    ds::Dataset &o = m_dm.CDSet_Uscite;
    // Reading the function field needs a current record, so a closed or empty dataset is answered
    // before that.
    if (!o.active() || o.isEmpty()) return Association::None;
    const QString code = FunctionCode(o.fieldByName(QStringLiteral("_FunzioneUscita")).asString());
    if (code == QLatin1String("I")) return Association::Zones;
    if (code == QLatin1String("U") || code == QLatin1String("W")) return Association::Users;
    return Association::None;
}

QString OutputsPage::messageWords(int recNo) const
{
    // Record numbers start at 1 and model rows at 0, so recNo 1 reads row 0. The functions grid's
    // model serves because it runs over the outputs.
    return joinedWords(GridRow(m_functionsGrid->tableModel(), recNo - 1));
}

int OutputsPage::namePicture(int n, const QString &name) const
{
    // The keypad test comes first, so a name that matches a keypad key gets the key picture even
    // when its number lies in the board's range.
    if (GetM1M2Key(m_dm.CDSet_Tastiere, name) > 0) return kPictureKeypadKey;
    if (n <= NumUsciteCentrale) return kPictureBoardOutput;
    if (n - NumUsciteCentrale <= 3 * NumExpUscite) {
        // Each expansion covers three outputs. Counted from the first one after the board's,
        // numbers 1 to 3 give e = 1 and number 4 gives (4 - 1) / 3 + 1 = 2, by integer division.
        const int e = (n - NumUsciteCentrale - 1) / 3 + 1;
        ds::Dataset &exp = m_dm.CDSet_ExpUscite;
        // Checked before setRecNo(), so an expansion without a record gets its own picture instead
        // of a move to a record that does not exist.
        if (!exp.active() || exp.recordCount() < e) return kPictureMissingExpansion;
        // Read on a clone: the expansions' shown record stays where it is.
        std::unique_ptr<ds::Dataset> c = exp.clone(true);
        c->setRecNo(e);
        // An expansion that has a record but is not enabled shows its outputs as unavailable.
        return c->fieldByName(QStringLiteral("_Enable")).asBoolean() ? kPictureExpansionOutput
                                                                     : kPictureUnavailable;
    }
    // Numbers beyond the last expansion end here.
    return kPictureUnavailable;
}

QString OutputsPage::zoneText(int recNo) const
{
    ds::Dataset &zones = m_dm.CDSet_Ingressi;
    // Out-of-range numbers give an empty text, so a link to a zone that is not there paints blank.
    if (!zones.active() || recNo < 1 || recNo > zones.recordCount()) return {};
    // The order and position are changed on a clone, so painting a cell never moves the zones
    // grid's current record.
    std::unique_ptr<ds::Dataset> c = zones.clone(false);
    // paintLinkGrid() passes a link's _ID as recNo. Sorting by _ID makes the two agree as long as
    // the ids run from 1 without gaps.
    c->setIndexFieldNames(QStringLiteral("_ID"));
    c->setRecNo(recNo);
    QStringList pieces{c->fieldByName(QStringLiteral("_Nome")).asString()};
    for (int k = 1; k <= 4; ++k)
        pieces << c->fieldByName(QStringLiteral("_Msg%1").arg(k)).asString();
    return pieces.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------------------------------------
// Painting

void OutputsPage::paintOutputs(DBGrid &grid, GridCell &cell)
{
    // The common colouring goes first and the branches below paint over it. Several can apply to
    // one cell: a phone check is framed first and gets its box afterwards, so the order of the
    // branches matters.
    ColoraGriglia(cell);
    const QString field = cell.fieldName();
    const int n = cell.recNo();
    const bool active = m_dm.CDSet_Uscite.active();
    // In this grid the name cell shows the four message words, not the _Nome text, and nothing
    // further is drawn on it.
    if (&grid == m_outputsGrid && field == QLatin1String("_Nome")) {
        cell.fill();
        cell.textOut(5, 2, joinedWords(cell.record));
        return;
    }
    // Columns 0 and 1 are the number and the name, which have their own look; framing starts with
    // the columns after them.
    if ((&grid == m_functionsGrid || &grid == m_phonesGrid) && cell.column >= 2)
        DrawFramedCell(cell, cell.text);
    // While the message combo is open, the message cells of every row keep the common look; the
    // frames return with the first repaint after it is hidden.
    if (&grid == m_messagesGrid && isMessageColumn(field) && !m_messageCombo->isVisible())
        DrawFramedCell(cell, cell.text);
    if (&grid == m_phonesGrid && field == QLatin1String("_Nome")) {
        cell.fill();
        cell.textOut(32, 2, joinedWords(cell.record));
    }
    if (&grid == m_functionsGrid && field == QLatin1String("_Nome") && active) {
        // The picture depends on the output's number and its stored name, while the text beside
        // it, starting at 32, comes from the message words.
        const QPixmap picture =
            GridPictureOf(GridPicture(namePicture(n, cell.record.text(QStringLiteral("_Nome")))));
        cell.fill();
        cell.textOut(32, 2, joinedWords(cell.record));
        DrawCellPicture(cell, picture);
    }
    if (&grid == m_functionsGrid && field == QLatin1String("_AutoReset") && active)
        DrawCheckBoxes(cell, true);
    // The box is drawn as enabled or disabled by the same rule that cellEnabled applies to clicks,
    // so the look and the behaviour agree.
    if (&grid == m_phonesGrid && isPhoneColumn(field) && active)
        DrawCheckBoxes(cell, PhoneLinksAllowed(cell.record.text(QStringLiteral("_FunzioneUscita"))));
}

void OutputsPage::paintLinkGrid(DBGrid &grid, GridCell &cell)
{
    QString text;
    // In the two links grids this is the id of the linked zone or user; the source grids describe
    // their own record and do not use it.
    const int id = cell.record.integer(QStringLiteral("_ID"));
    // Both zone grids give the same form of text, name first and then four words: here the name is
    // put before the joined words of the record, while zoneText() joins the five pieces itself.
    // The user grids show the name alone.
    if (&grid == m_zonesGrid)
        text = joinedWords(cell.record).prepend(cell.record.text(QStringLiteral("_Nome")) + QLatin1Char(' '));
    else if (&grid == m_zoneLinksGrid)
        text = zoneText(id);
    else if (&grid == m_usersGrid)
        text = cell.record.text(QStringLiteral("_Nome"));
    else
        text = Get_Name_Table(m_dm.CDSet_Utenti, QStringLiteral("_Nome"), id);
    PaintLinkGridCell(
        cell, &grid == m_zonesGrid || &grid == m_usersGrid ? LinkGridRole::Source : LinkGridRole::Links,
        text);
}

// ---------------------------------------------------------------------------------------------
// The focused cell prepares the in-place combos (shown by a click) and switches the cell editing.

void OutputsPage::outputFocus(DBGrid &grid, int row, int column)
{
    (void)grid;
    (void)column;
    // A negative row means no current cell, and the titles then stay as they are.
    if (m_dm.CDSet_Uscite.active() && row >= 0) setCaptions();
}

void OutputsPage::setCaptions()
{
    ds::Dataset &o = m_dm.CDSet_Uscite;
    // With no current output both group titles become empty instead of keeping the name of the
    // last one.
    const QString name =
        o.active() && !o.isEmpty() ? o.fieldByName(QStringLiteral("_Nome")).asString() : QString();
    m_associationGroup->setTitle(name);
    m_phonesGroup->setTitle(name);
}

// ---------------------------------------------------------------------------------------------
// Clicks

void OutputsPage::DBGridUsciteCellClick(DBGrid &grid, int column)
{
    // With the dataset closed there is no record to toggle, so the click is dropped.
    if (!m_dm.CDSet_Uscite.active()) return;
    const QString field = grid.fieldNameOf(column);
    if (&grid == m_functionsGrid && field == QLatin1String("_AutoReset")) {
        ToggleCheckCell(grid, column);
    } else if (&grid == m_phonesGrid && isPhoneColumn(field)) {
        ToggleCheckCell(grid, column); // refused where the function allows no phone links
    }
    // Message and option cells: the grids' option controllers show their combos.
}

// A right press enables Add when the pressed grid has selected rows, and any other press disables
// it; Remove keeps its state. The event filter runs before the grid handles the press, so if the
// click then changes the selection, recomputeLinkCommands() sets both commands anew.
void OutputsPage::DBGridSelMouseDown(DBGrid &grid, Qt::MouseButton button)
{
    const bool add = button == Qt::RightButton && grid.selectedCount() > 0;
    setLinkCommands(add, m_removeEnabled);
}

bool OutputsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (DBGrid *g : {m_zonesGrid, m_zoneLinksGrid, m_usersGrid, m_userLinksGrid}) {
            if (g && watched == g->viewport())
                DBGridSelMouseDown(*g, static_cast<QMouseEvent *>(event)->button());
        }
    }
    // The base class returns false, so the press still reaches the grid and can toggle the row.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Association groups and the link commands

void OutputsPage::updateAssociation()
{
    // The association has a single value, so at most one group is visible. The rest of the page
    // asks the groups' visibility and does not work the association out again.
    const Association a = association();
    m_zonesGroup->setVisible(a == Association::Zones);
    m_usersGroup->setVisible(a == Association::Users);
}

void OutputsPage::currentOutputChanged()
{
    ds::Dataset &o = m_dm.CDSet_Uscite;
    // The bookmark identifies the record itself, so an edit of the same output keeps the
    // selections and only a move to another record, or to none, drops them.
    const ds::RecordId current = o.active() && !o.isEmpty() ? o.bookmark() : ds::NoRecord;
    if (current != m_lastOutput) {
        // The link selections belong to the output they were made on.
        m_zoneLinksGrid->clearSelectedRows();
        m_userLinksGrid->clearSelectedRows();
        m_lastOutput = current;
    }
    // The visible group has to be settled first, because recomputeLinkCommands() counts the
    // selected rows of whichever group is shown.
    updateAssociation();
    setCaptions();
    recomputeLinkCommands();
}

DBGrid *OutputsPage::visibleSource() const
{
    // isHidden() tells whether the group itself was hidden. isVisible() would also be false while
    // another tab covers the page, and the commands would then lose their source grid.
    if (!m_zonesGroup->isHidden()) return m_zonesGrid;
    if (!m_usersGroup->isHidden()) return m_usersGrid;
    return nullptr;
}

DBGrid *OutputsPage::visibleLinks() const
{
    // Tests the groups in the same order as visibleSource(), so the two methods always answer with
    // grids of the same group.
    if (!m_zonesGroup->isHidden()) return m_zoneLinksGrid;
    if (!m_usersGroup->isHidden()) return m_userLinksGrid;
    return nullptr;
}

void OutputsPage::setLinkCommands(bool add, bool remove)
{
    // The states are kept so that a caller changing one command can pass the other on unchanged,
    // as addLinks() and removeLinks() do.
    m_addEnabled = add;
    m_removeEnabled = remove;
    // Both toolbars are set, the hidden one too, so a group already has the right state when it
    // comes into view.
    for (QToolBar *tools : {m_zoneTools, m_userTools}) {
        const QList<QAction *> actions = tools->actions();
        if (actions.size() >= 2) {
            actions.at(0)->setEnabled(add);
            actions.at(1)->setEnabled(remove);
        }
    }
    // The host's actions are touched only while this page is current, so dataset events arriving
    // in the background cannot change them under another page.
    if (m_host && m_host->currentPage() == kOutputsPage) {
        m_host->setAddLinksEnabled(add);
        m_host->setRemoveLinksEnabled(remove);
    }
}

void OutputsPage::recomputeLinkCommands()
{
    const DBGrid *source = visibleSource();
    const DBGrid *links = visibleLinks();
    // With no group visible both pointers are null and both commands go off.
    setLinkCommands(source && source->selectedCount() > 0, links && links->selectedCount() > 0);
}

void OutputsPage::shown(int pageIndex)
{
    if (pageIndex != kOutputsPage) return;
    // A combo left open when the page was last in view would otherwise still lie over its old
    // cell.
    if (m_messageCombo->isVisible()) m_messageCombo->hide();
    if (m_optionCombo->isVisible()) m_optionCombo->hide();
    updateAssociation();
    // Changes made while another page was current did not reach the host's actions; this call
    // brings them up to date, provided the host already reports this page as current.
    recomputeLinkCommands();
}

void OutputsPage::addLinks()
{
    // The visible group decides, zones first.
    DBGrid *source = visibleSource();
    if (source) {
        // The source grid decides the target: zones are linked in one dataset, users in the other.
        ds::Dataset &links = source == m_zonesGrid ? m_dm.CDSet_InLink : m_dm.CDSet_UserLink;
        // Links belong to the current output, so without one nothing is added, though the
        // selection is still cleared below.
        if (m_dm.CDSet_Uscite.active() && !m_dm.CDSet_Uscite.isEmpty()) AddLinks(*source, links);
        source->clearSelectedRows();
    }
    // m_removeEnabled is read after the clearing, which may itself have recomputed both commands
    // through selectedRowsChanged, so the value passed on is the latest one.
    setLinkCommands(false, m_removeEnabled);
}

void OutputsPage::removeLinks()
{
    DBGrid *links = visibleLinks();
    if (!links) return;
    // RemoveLinks() gets nothing but the grid, so the selection must still be in place here and is
    // cleared only afterwards.
    RemoveLinks(*links);
    links->clearSelectedRows();
    // The selection is gone, so Remove goes off, while Add keeps the state that the source grid
    // gave it.
    setLinkCommands(m_addEnabled, false);
}
