/*
 * Shows the events of `CDSet_Log` in a read-only grid and lets the user filter, sort, export and
 * follow them. The constructor takes its actions from the host, or makes its own where the host
 * has none, and wires tool bar, pop-up and grid to the handlers. The handlers keep no state of
 * their own: they work on the log's current row, filter and index and on the grid's current
 * column. A click on an event can also move the current row of another dataset and switch the main
 * tab. The CSV functions do not depend on the page; they get dataset, titles and fields as
 * arguments.
 */
#include "ui/pages/eventlog/eventlogpage.h"

#include "dataset/dataset.h"
#include "platform/safefile.h"
#include "platform/ui/dialogs.h"
#include "store/datamodule.h"
#include "store/texttables.h"
#include "ui/grid/grid.h"
#include "ui/grid/sortdataset.h"
#include "ui/widgets/tabhighlight.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

// Grid column, filter key and the order that Action12Execute returns to all use this one name.
const QString kDateField = QStringLiteral("_DataOra1");

// Columns 1, 2, 3, 4, 6, 5: the fields of the CSV, in the dataset's field order.
const QStringList &CsvFields()
{
    // The date comes last here although the grid shows it before _Reading1. ExportTableCvs picks
    // its titles in this same order, so both lists have to change together.
    static const QStringList fields{QStringLiteral("_ID"),        QStringLiteral("_Categoria1"),
                                    QStringLiteral("_IDEvento1"), QStringLiteral("_Arg1"),
                                    QStringLiteral("_Reading1"),  QStringLiteral("_DataOra1")};
    return fields;
}

// The colour of column _ColorEvent by category; invalid for a category without one.
QColor CategoryColour(int category)
{
    switch (category) {
    case 1:
        return QColor(0x00, 0xFF, 0x00); // green
    case 2:
        return QColor(0xFF, 0x2B, 0x2B); // red
    case 3:
        return QColor(0xFF, 0xFF, 0x00); // yellow
    case 4:
        return QColor(0x00, 0x80, 0xC0); // blue
    default:
        // The invalid colour makes paintCell keep the band colour of the row.
        return {};
    }
}

// Where a click on an event goes: the dataset whose row it shows (none: the page only), the row's
// offset from the argument, and the page.
struct Jump
{
    // A pointer to member, so the static table can name a dataset without having a TDM;
    // DBGrid1CellClick applies it to the page's own.
    ds::Dataset TDM::*dataset = nullptr;
    int offset = 0;
    int page = -1;
};

// Looks up the numeric event id; an id outside the table gives nullopt. For example id 36 gives
// CDSet_Parziali, offset 1 and page 6, so argument 0 selects record 1; id 3 gives CDSet_Ingressi
// with offset 0, so argument 5 selects record 5.
std::optional<Jump> JumpOf(int id)
{
    // Built once, on the first call. An id must stand in one group only, because put overwrites an
    // earlier entry without notice.
    static const std::map<int, Jump> jumps = [] {
        std::map<int, Jump> m;
        const auto put = [&m](Jump j, std::initializer_list<int> ids) {
            for (int id : ids)
                m[id] = j;
        };
        put({&TDM::CDSet_Parziali, 1, 6}, {1, 2, 36});
        put({&TDM::CDSet_Ingressi, 0, 1}, {3, 10, 14, 17, 18, 20, 24, 35});
        put({&TDM::CDSet_Utenti, 0, 0}, {9, 21, 22, 28, 29, 30, 38});
        put({nullptr, 0, 5}, {13, 23});
        put({nullptr, 0, 3}, {15, 16, 19, 25, 26, 27, 31, 32, 33, 34, 46, 47});
        put({&TDM::CDSet_DeviceRadio, 0, 8}, {48, 49, 50, 51});
        return m;
    }();
    const auto it = jumps.find(id);
    if (it == jumps.end()) return std::nullopt;
    return it->second;
}

} // namespace

// The apostrophe goes in before the quoting, so it ends up inside the quotes: =A;B becomes
// "'=A;B". Negative numbers get it too: -5 is written as '-5.
QString CsvValue(const QString &text)
{
    QString v = text;
    if (!v.isEmpty() && QStringLiteral("=+-@").contains(v.front())) v.prepend(QLatin1Char('\''));
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
        v.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would
        // be doubled as well: A"B becomes "A""B".
        v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        v = QLatin1Char('"') + v + QLatin1Char('"');
    }
    return v;
}

// Titles and fields must come in the same order, as nothing here pairs them. Since the last value
// also has its separator, a reader sees one empty field more at the end of each line. Without rows
// the result is the header line alone.
QByteArray EventLogCsv(ds::Dataset &dataset, const QStringList &titles, const QStringList &fields)
{
    QString text;
    for (const QString &t : titles)
        text += CsvValue(t) + QLatin1Char(';');
    text += QStringLiteral("\r\n");
    // A cursor of its own in the dataset's order, filter and range: the shown row stays.
    std::unique_ptr<ds::Dataset> cursor = dataset.clone(true);
    for (cursor->first(); !cursor->eof(); cursor->next()) {
        for (const QString &f : fields)
            text += CsvValue(cursor->fieldByName(f).asString()) + QLatin1Char(';');
        text += QStringLiteral("\r\n");
    }
    // toUtf8 puts no byte order mark in front.
    return text.toUtf8();
}

PageEntry EventLogPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("eventlog");
    e.pages = {kPage};
    e.make = [](PageHost &host) -> MainWindowPage * { return new EventLogPage(host, host.tabSheet(kPage)); };
    return e;
}

// The page's own action carries the requested name as its object name, which is how action() finds
// it later. A second call for a name the host lacks would make a second action, so the constructor
// asks once per name and keeps the pointer.
QAction *EventLogPage::hostAction(const char *name)
{
    const QString n = QString::fromLatin1(name);
    if (QAction *a = m_host.action(n)) return a;
    auto *a = new QAction(this);
    a->setObjectName(n);
    return a;
}

// Searches in the same order as hostAction: the host first, then the page's direct children. The
// menu entries are not direct children and are not found. The result is null when neither has the
// name, so callers check it.
QAction *EventLogPage::action(const QString &name) const
{
    if (QAction *a = m_host.action(name)) return a;
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

// The host must have its data module by now, because the pointer is dereferenced here.
EventLogPage::EventLogPage(PageHost &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_dm(*host.dataModule())
{
    setObjectName(QStringLiteral("EventLogPage"));
    if (parent && parent->layout()) parent->layout()->addWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox_Log"));
    layout->addWidget(box);
    auto *boxLayout = new QVBoxLayout(box);

    QAction *a11 = hostAction("Action11");
    QAction *a12 = hostAction("Action12");
    QAction *a13 = hostAction("Action13");
    QAction *a16 = hostAction("Action16");
    QAction *a19 = hostAction("Action19");
    QAction *a22 = hostAction("Action22");
    const auto caption = [](QAction *a, const char *text) {
        // A caption the host has already set stays.
        if (a->text().isEmpty()) a->setText(QString::fromUtf8(text));
    };
    caption(a11, "FILTRAR POR...");
    caption(a12, "BORRAR FILTRO");
    caption(a13, "Acualizar Eventos");
    caption(a16, "Activar/Seleccion");
    caption(a19, "Mostrar Logs");
    caption(a22, "Guardar eventos en ur arhivo csv");
    a16->setCheckable(true);
    a16->setChecked(false);
    a19->setCheckable(true);
    // Checked stands for a visible grid, which is the state at the start.
    a19->setChecked(true);

    m_toolBar = new QToolBar(box);
    m_toolBar->setObjectName(QStringLiteral("ActionToolBar11"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : {a11, a12, a16, a13, a22}) {
        if (!m_toolBar->actions().isEmpty()) m_toolBar->addSeparator();
        m_toolBar->addAction(a);
    }
    boxLayout->addWidget(m_toolBar);

    m_grid = new DBGrid(box);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setDataSource(&m_dm.DataSource_Log);
    // Titles come with the main window's texts.
    std::vector<GridColumn> columns{
        {QStringLiteral("_ColorEvent"), QString(), 15, true},
        {QStringLiteral("_ID"), QString(), 25},
        {QStringLiteral("_Categoria1"), QString(), 200},
        {QStringLiteral("_IDEvento1"), QString(), 200},
        {QStringLiteral("_Arg1"), QString(), 200},
        {kDateField, QString(), 200},
        {QStringLiteral("_Reading1"), QString(), 200},
    };
    for (GridColumn &c : columns)
        c.alignment = Qt::AlignHCenter;
    // Other code relies on these positions: PopupMenu1Popup offers the filter from column 2 on,
    // and ExportTableCvs takes its titles by index.
    m_grid->setColumns(std::move(columns));
    m_grid->setGridReadOnly(true);
    m_grid->setAllowInsert(false);
    m_grid->setToggleChecks(false);
    m_grid->setCellPainter([this](GridCell &c) { paintCell(c); });
    boxLayout->addWidget(m_grid, 1);

    // The event texts by event id (item n is the text of event n; the main window's texts fill it),
    // kept hidden.
    auto *texts = new QComboBox(box);
    texts->setObjectName(QStringLiteral("ComboBox1"));
    texts->hide();

    m_popup = new QMenu(m_grid);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_filters = m_popup->addMenu(QStringLiteral("FILTRI"));
    m_filters->setObjectName(QStringLiteral("FILTRI"));
    // An action separate from Action11, because PopupMenu1Popup rewrites this text for the current
    // cell while the tool bar button keeps its own. The caption is copied here, so it has to be
    // set before.
    m_filterBy = m_filters->addAction(a11->text());
    m_filterBy->setObjectName(QStringLiteral("FILTRAPER1"));
    m_clearFilter = m_filters->addAction(a12->text());
    m_clearFilter->setObjectName(QStringLiteral("CANCELLAFILTRO1"));
    m_popup->addAction(a16);
    m_popup->addAction(a13);
    m_popup->addAction(a22);
    QAction *print = m_popup->addAction(QStringLiteral("Imprimir"));
    print->setObjectName(QStringLiteral("Imprimir1"));
    print->setVisible(false);

    connect(a11, &QAction::triggered, this, &EventLogPage::Action11Execute);
    connect(m_filterBy, &QAction::triggered, this, &EventLogPage::Action11Execute);
    connect(a12, &QAction::triggered, this, &EventLogPage::Action12Execute);
    connect(m_clearFilter, &QAction::triggered, this, &EventLogPage::Action12Execute);
    // toggled also fires when the state is changed by code, so the text follows in that case too.
    connect(a16, &QAction::toggled, this, [a16](bool on) {
        a16->setText(on ? QStringLiteral("Deactivar/Seleccion") : QStringLiteral("Activar/Seleccion"));
    });
    // The state before the click goes to the setter; the click has inverted it already.
    connect(a19, &QAction::triggered, this, [this](bool checked) { SetShowLogs(!checked); });
    connect(a22, &QAction::triggered, this, &EventLogPage::Action22Execute);
    connect(m_grid, &DBGrid::cellClicked, this, [this](int) { DBGrid1CellClick(); });
    connect(m_grid, &DBGrid::titleClicked, this, &EventLogPage::DBGrid1TitleClick);
    connect(m_grid, &DBGrid::rightPressed, this, [this](int row, int column) {
        // The pressed cell becomes current first, because the menu text and the filter are both
        // taken from the current cell.
        if (row >= 0 && column >= 0) m_grid->setCurrentCell(row, column);
        PopupMenu1Popup();
        m_popup->popup(QCursor::pos());
    });
}

// The background goes by precedence: green for a selected or focused cell, then the category
// colour in _ColorEvent, then the grey or white band of the row. ColoraGriglia runs first, so the
// brush and pen set here win.
void EventLogPage::paintCell(GridCell &cell)
{
    ColoraGriglia(cell);
    cell.font.setBold(true);
    if (cell.selectedState || cell.focused) {
        cell.brush = QColor(0x00, 0xFF, 0x00);
        cell.pen = Qt::black;
        cell.defaultDraw();
        return;
    }
    const QVariant band = cell.record.value(QStringLiteral("_Log_ColorRowDate"));
    cell.brush = band.toBool() ? QColor(0xD1, 0xD1, 0xD1) : QColor(Qt::white);
    cell.pen = Qt::black;
    if (cell.fieldName() == QStringLiteral("_ColorEvent")) {
        // The colour depends on the number in _Categoria, not on the text shown from _Categoria1.
        const QColor colour = CategoryColour(cell.record.value(QStringLiteral("_Categoria")).toInt());
        if (colour.isValid()) cell.brush = colour;
        cell.text.clear();
    }
    cell.defaultDraw();
}

// The current column decides the test: an equal date for the date column, contained text for the
// four text columns. On _ColorEvent and _ID the method returns and the log keeps the filter it
// had.
void EventLogPage::Action11Execute()
{
    ds::Dataset &log = m_dm.CDSet_Log;
    if (log.isEmpty()) return;
    const QString field = m_grid->currentFieldName();
    if (field == kDateField) {
        const QVariant when = log.fieldByName(field).value();
        if (when.isNull()) return; // the end-of-memory row has no date
        const QDateTime at = when.toDateTime();
        // The value is captured by copy because the dataset runs the test after this method has
        // returned. The second argument states the same condition as text.
        log.setFilter([at](const ds::RecordView &r) { return r.value(kDateField).toDateTime() == at; },
                      field + QStringLiteral(" = '") + log.fieldByName(field).asString() + QLatin1Char('\''));
    } else if (field == QStringLiteral("_Categoria1") || field == QStringLiteral("_IDEvento1") ||
               field == QStringLiteral("_Arg1") || field == QStringLiteral("_Reading1")) {
        // The comparison is case-sensitive and also matches inside longer texts: "Zona 1" keeps
        // "Zona 12" as well. An empty cell is contained in every text, so it keeps all rows.
        const QString text = log.fieldByName(field).asString();
        // The cell's text found as it is: no character of it is a wildcard.
        log.setFilter(
            [field, text](const ds::RecordView &r) { return r.value(field).toString().contains(text); },
            field + QStringLiteral(" like '%") +
                QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("%'"));
    } else {
        return;
    }
    // Reached only after a condition was set; the early returns leave the filter switch alone.
    log.setFiltered(true);
}

void EventLogPage::Action12Execute()
{
    ds::Dataset &log = m_dm.CDSet_Log;
    log.setIndexFieldNames(kDateField);
    log.cancelRange();
    // This switches the condition off without replacing it; Action11Execute sets a new one before
    // switching it on again.
    log.setFiltered(false);
}

void EventLogPage::DBGrid1TitleClick(int column)
{
    SortClientDataSet(m_dm.CDSet_Log, m_grid->fieldNameOf(column));
}

// Has to run before the menu is shown. The first two columns, _ColorEvent and _ID, disable the
// submenu because Action11Execute has no test for them; an empty log disables it too.
void EventLogPage::PopupMenu1Popup()
{
    ds::Dataset &log = m_dm.CDSet_Log;
    const int column = m_grid->currentColumnIndex();
    if (log.isEmpty() || column < 2) {
        m_filters->setEnabled(false);
        return;
    }
    m_filters->setEnabled(true);
    QString text = log.fieldByName(m_grid->fieldNameOf(column)).asString();
    // A menu takes a single & as the mark of a shortcut letter, so A&B is passed as A&&B to appear
    // as A&B.
    m_filterBy->setText(QStringLiteral("FILTRAR POR... ") +
                        text.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

// Does nothing unless Action16 is checked and the link is idle. The old highlights are removed
// before the event is looked up, so an event without a target leaves no tab highlighted.
void EventLogPage::DBGrid1CellClick()
{
    QAction *select = action(QStringLiteral("Action16"));
    if (!select || !select->isChecked() || m_host.linkBusy()) return;
    ds::Dataset &log = m_dm.CDSet_Log;
    if (log.isEmpty()) return;
    // If the page root is not a tab widget, the target dataset still moves and only the page
    // switch is left out.
    auto *pages = qobject_cast<QTabWidget *>(m_host.pageRoot());
    if (pages)
        for (int i = 0; i < pages->count(); ++i)
            SetTabHighlighted(pages, i, false);
    const auto jump = JumpOf(log.fieldByName(QStringLiteral("_IDEvento")).asInteger());
    if (!jump) return;
    if (jump->dataset) {
        ds::Dataset &d = m_dm.*(jump->dataset);
        // Record numbers start at 1, hence the offset for arguments that count from 0.
        const int row = log.fieldByName(QStringLiteral("_Arg")).asInteger() + jump->offset;
        // A row outside the table moves nothing; the page is shown all the same.
        if (d.active() && row >= 1 && row <= d.recordCount()) d.setRecNo(row);
    }
    if (pages) {
        pages->setCurrentIndex(jump->page);
        HighlightOnly(pages, jump->page);
    }
}

// The argument is the state before the click: true hides the grid and disables the four actions,
// false brings both back. Action22 is not in the list, so the export stays available while the
// grid is hidden.
void EventLogPage::SetShowLogs(bool on)
{
    m_grid->setVisible(!on);
    for (const char *name : {"Action13", "Action11", "Action12", "Action16"})
        if (QAction *a = action(QString::fromLatin1(name))) a->setEnabled(!on);
    if (!on) m_grid->refreshGrid();
    if (QWidget *w = window()) w->update();
}

void EventLogPage::Action22Execute()
{
    ExportTableCvs(m_dm.CDSet_Log);
}

bool EventLogPage::ExportTableCvs(ds::Dataset &dataset)
{
    platform::Dialogs &dialogs = platform::CurrentDialogs();
    platform::FileDialogOptions options;
    options.directory = QDir::currentPath();
    options.filter = QStringLiteral("*.csv");
    QString path = dialogs.SaveFileName(this, options);
    if (path.isEmpty()) return true;
    // Only a name without a suffix is completed: "log" becomes "log.csv", "log.txt" stays.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");

    QStringList titles;
    // The order of CsvFields: 6 is _Reading1 and 5 the date. Column 0 is left out because it shows
    // a colour and no text.
    for (int column : {1, 2, 3, 4, 6, 5})
        titles << m_grid->columnTitle(column);
    const QByteArray bytes = EventLogCsv(dataset, titles, CsvFields());
    QString error;
    if (!WriteFileAtomically(path, bytes, &error)) {
        dialogs.ShowMessage(this, QStringLiteral("EFCreateError error raised, with message : ") + error);
        return false;
    }
    return true;
}
