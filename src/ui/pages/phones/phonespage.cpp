/*
 * Builds the phone book grid and the call parameter fields on two sub-sheets supplied by the host,
 * and shows more of them once an installation is opened. The constructor creates every widget up
 * front and hides the prefix and option columns and the reset code group; installationOpened
 * reveals them. Text is edited in the grid or in the DBEdit fields, while check cells are toggled
 * and posted by DBGrid3CellClick. Painting, hiding and the character filters all address columns
 * by position, so the column order in the constructor is shared knowledge.
 */
#include "ui/pages/phones/phonespage.h"

#include "store/datamodule.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridops.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// These names serve both the column definitions and the list of editing columns, so the two cannot
// drift apart.
const QString Nome = QStringLiteral("_Nome");
const QString PrefixPstn = QStringLiteral("_PrefixPSTN");
const QString PrefixGsm = QStringLiteral("_PrefixGSM");
const QString Tel = QStringLiteral("_Tel");

// Columns shown only for an opened installation: the prefixes and the options.
constexpr int kOpenedColumns[] = {2, 3, 5, 6, 7, 8};

// With a null sheet nothing happens, and the content stays on the hidden page widget that the
// constructor gave it as a fallback parent. A layout already on the sheet is reused.
void AddLayout(QWidget *sheet, QWidget *content)
{
    if (!sheet) return;
    if (!sheet->layout()) new QVBoxLayout(sheet);
    sheet->layout()->addWidget(content);
}

} // namespace

// Keeps references to the data module and the host, so both must outlive the page; the host is
// used again when an installation opens and when sub-pages change.
PhonesPage::PhonesPage(TDM &dm, PageHost &host) : QWidget(host.tabSheet(4)), m_dm(dm), m_host(host)
{
    setObjectName(QStringLiteral("PhonesPage"));
    hide(); // the page's widgets live on its sub-sheets

    // ---- TELEFONOS
    QWidget *bookSheet = host.sheet(QStringLiteral("TabSheet29"));
    m_grid = new DBGrid(bookSheet ? bookSheet : this);
    m_grid->setObjectName(QStringLiteral("DBGrid3"));
    m_grid->setDataSource(&dm.DataSource_Phone);
    std::vector<GridColumn> cols = {
        // Titles come with the main window's texts.
        MakeColumn(QStringLiteral("_ID"), QString(), 34, GridColumnKind::Text, true),
        MakeColumn(Nome, QString(), 150),
        MakeColumn(PrefixPstn, QString(), 90),
        MakeColumn(PrefixGsm, QString(), 90),
        MakeColumn(Tel, QString(), 150),
        MakeColumn(QStringLiteral("_ConfermaRisposta"), QString(), 130, GridColumnKind::Check),
        MakeColumn(QStringLiteral("_AccessoDiretto"), QString(), 150, GridColumnKind::Check),
        MakeColumn(QStringLiteral("_ResetAutomatico"), QString(), 100, GridColumnKind::Check),
        MakeColumn(QStringLiteral("_TelProg"), QString(), 150, GridColumnKind::Check),
    };
    // Positions 2 and 3 are the two prefixes, 4 the phone number, which may also hold a plus sign.
    // Inserting a column before them means shifting these indexes, kOpenedColumns and the range in
    // paintPhones.
    cols[2].allowedChars = QStringLiteral("[0-9]");
    cols[3].allowedChars = QStringLiteral("[0-9]");
    cols[4].allowedChars = QStringLiteral("[0-9+]");
    m_grid->setColumns(std::move(cols));
    m_grid->setRowNumbering(true);
    m_grid->setAllowInsert(false);
    m_grid->setToggleChecks(false); // the page's click handler toggles the current row only
    m_grid->setEditingColumns({Tel, Nome, PrefixPstn, PrefixGsm});
    m_grid->setCellPainter([this](GridCell &c) { paintPhones(c); });
    for (int c : kOpenedColumns)
        m_grid->setColumnHidden(c, true);
    connect(m_grid, &DBGrid::cellClicked, this, &PhonesPage::DBGrid3CellClick);
    AddLayout(bookSheet, m_grid);

    // ---- PARAMETROS DE LLAMADA
    QWidget *callSheet = host.sheet(QStringLiteral("TabSheet30"));
    auto *panel = new QWidget(callSheet ? callSheet : this);
    panel->setObjectName(QStringLiteral("Panel_ParametriChiamata"));
    auto *grid = new QGridLayout(panel);
    // Ties each group box and edit to a field of the same dataset. The order of the rows decides
    // both the place in the layout and the index in m_callEdits.
    const struct
    {
        const char *group;
        const char *edit;
        const char *field;
    } params[] = {
        {"GroupBox69", "DBEdit_NumTentativi", "_NumTentativiChiamate"},
        {"GroupBox107", "DBEdit_TempoTentativi", "_TempoTentativiChiamate"},
        {"GroupBox109", "DBEdit_RipetizioneMsg", "_RipetizioneMessaggio"},
        {"GroupBox108", "DBEdit_AttesaRisposta", "_AttesaRisposta"},
    };
    int i = 0;
    for (const auto &p : params) {
        auto *g = new QGroupBox(panel);
        g->setObjectName(QString::fromLatin1(p.group));
        auto *l = new QVBoxLayout(g);
        auto *e = new DBEdit(g);
        e->setObjectName(QString::fromLatin1(p.edit));
        e->setDataSource(&dm.DataSource_ParVari);
        e->setDataField(QString::fromLatin1(p.field));
        // The range is that of one byte. The character limit alone would not do: 300 fits in three
        // characters but lies outside the validator's range.
        e->setValidator(new QIntValidator(0, 255, e));
        e->setMaxChars(3);
        // updateRecord runs before the post so that the text just typed is part of what gets
        // posted.
        connect(e, &DBEdit::enterPressed, e, [e] {
            e->updateRecord();
            PostWhenEditing(e->dataSet());
        });
        l->addWidget(e);
        // Fills two columns row by row: index 0 goes to (0,0), 1 to (0,1), 2 to (1,0) and 3 to
        // (1,1). That leaves row 2 for the reset code group. The index advances only on the next
        // line, after both uses here.
        grid->addWidget(g, i / 2, i % 2);
        m_callEdits[i++] = e;
    }
    m_resetGroup = new QGroupBox(panel);
    m_resetGroup->setObjectName(QStringLiteral("GroupBox67"));
    auto *rl = new QVBoxLayout(m_resetGroup);
    m_resetCode = new DBEdit(m_resetGroup);
    m_resetCode->setObjectName(QStringLiteral("DBEdit14"));
    m_resetCode->setDataSource(&dm.DataSource_Tarnovelle);
    m_resetCode->setDataField(QStringLiteral("_PswReset"));
    m_resetCode->setSecret(true, true);
    connect(m_resetCode, &DBEdit::enterPressed, this, [this] { DBEditKeyDownPost(*m_resetCode); });
    rl->addWidget(m_resetCode);
    grid->addWidget(m_resetGroup, 2, 0);
    m_resetGroup->hide(); // shown once an installation is opened
    // Row 3 and column 2 hold no widget; giving them the stretch makes them take the spare space
    // and keeps the groups together at the top left.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    AddLayout(callSheet, panel);
}

PhonesPage::~PhonesPage() = default;

// The sheet names listed here are the ones the constructor asks the host for, and TabSheet30 in
// second place is what makes index 1 the call parameters tab in installationOpened.
PageEntry PhonesPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("phones");
    e.pages = {4};
    e.subSheets = {{4,
                    QStringLiteral("PageControl_telefoni"),
                    {QStringLiteral("TabSheet29"), QStringLiteral("TabSheet30")}}};
    e.make = [](PageHost &host) -> MainWindowPage * { return new PhonesPage(*host.dataModule(), host); };
    return e;
}

// The columns are shown before the widths are fitted, so that the fit takes them into account. A
// missing page control or one with a single tab is tolerated. Nothing here hides anything again,
// so repeated calls are harmless.
void PhonesPage::installationOpened()
{
    if (QTabWidget *tabs = m_host.subSheets(QStringLiteral("PageControl_telefoni")))
        if (tabs->count() > 1) tabs->setTabVisible(1, true);
    m_resetGroup->setVisible(true);
    for (int c : kOpenedColumns)
        m_grid->setColumnHidden(c, false);
    FixDBGridColumnsWidth(m_grid);
}

// The panel is looked up by name on each call, and nothing happens when it does not exist.
void PhonesPage::subPageChanged(QTabWidget *, int)
{
    // The radio page's empty panel comes to the front when the phone sub-pages change.
    if (auto *blank = m_host.pageRoot()->findChild<QWidget *>(QStringLiteral("Panel_Blank"))) blank->raise();
}

// Each cell gets its colouring first. The number column, and every cell while the phone book is
// closed, stops there. Check columns then get their box, and columns 2 to 4 (prefixes and number)
// a frame, while the name in column 1 keeps just the colouring.
void PhonesPage::paintPhones(GridCell &cell)
{
    ColoraGriglia(cell);
    ds::Dataset &phones = m_dm.CDSet_Phone;
    if (cell.column == 0 || !phones.active()) return;
    if (cell.col->kind == GridColumnKind::Check) {
        DrawCheckBoxes(cell, true);
        return;
    }
    if (cell.column >= 2 && cell.column <= 4) DrawFramedCell(cell, cell.text);
}

// Acts on the current record of the phone book, not on a row number, since the signal passes only
// the column. Out-of-range columns, a closed or empty dataset and columns without check boxes are
// turned away before the record enters edit mode.
void PhonesPage::DBGrid3CellClick(int column)
{
    ds::Dataset &phones = m_dm.CDSet_Phone;
    if (column < 0 || column >= m_grid->columnDefCount() || !phones.active() || phones.isEmpty()) return;
    if (m_grid->columnDef(column).kind != GridColumnKind::Check) return;
    const QString field = m_grid->fieldNameOf(column);
    // The position is noted before the edit begins and then stored as _ID, so a toggle on the
    // fifth row also writes 5 there.
    const int recNo = phones.recNo();
    phones.edit();
    phones.fieldByName(field).setBoolean(!phones.fieldByName(field).asBoolean());
    try {
        phones.fieldByName(QStringLiteral("_ID")).setInteger(recNo);
    } catch (const ds::DatasetError &) {
        // A row past the phone book's numbers keeps its _ID.
    }
    // Reached even when writing _ID raised a dataset error, because that error is caught above;
    // the toggled option is posted either way.
    phones.post();
}
