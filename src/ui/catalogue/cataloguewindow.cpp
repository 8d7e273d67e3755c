/*
 * Lets the user browse, edit, create, delete and open the installations of a catalogue, and
 * import, export or restart the catalogue file itself. The grid, the edits and the memos are bound
 * to one data source, so they follow the same current record. While the window is shown the main
 * window is disabled; OK, or closing with an installation present, posts the record, emits
 * installationOpened and hands control back. Creating takes two passes through Button_CreaClick,
 * with the type dialog in between. SetMainWindow and SetTypeCentral connect the two partner
 * windows, and the code copes with either being absent.
 */
#include "ui/catalogue/cataloguewindow.h"

#include "platform/safefile.h"
#include "platform/ui/dialogs.h"
#include "platform/version.h"
#include "store/catalogue.h"
#include "store/datamodule.h"
#include "store/settings.h"
#include "ui/catalogue/paneltypedialog.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridops.h"
#include "ui/mainwindow/images.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/mainwindowlink.h"
#include "ui/mainwindow/mainwindowpages.h"
#include "ui/widgets/waitingwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// Set by the first window constructed and cleared when that same window is destroyed; null at
// other times.
TForm_Anagrafica *Form_Anagrafica = nullptr;

namespace {

using platform::CurrentDialogs;
using platform::DialogButton;
using platform::DialogIcon;

// The trailing number is the same colour in blue-green-red order: FC is blue, F2 green and ED red,
// so the bytes stand reversed in the QColor call.
const QColor kGridBackground(0xED, 0xF2, 0xFC); // $FCF2ED

// A memo bound to a text field of the current record.
class DBMemo : public QPlainTextEdit
{
  public:
    explicit DBMemo(QWidget *parent) : QPlainTextEdit(parent), m_link([this] { refresh(); })
    {
        setTabChangesFocus(true); // Tab moves on; a tab character has no place in an address
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            // setPlainText() in refresh() emits textChanged too. Without the m_refreshing test,
            // merely moving to another record would write its text back and start an edit.
            if (m_refreshing || !m_link.active()) return;
            // The write puts the record in edit mode, which tells every view of it (this one too):
            // the text being typed must not be set back while it is written.
            m_writing = true;
            m_link.write(toPlainText(), this);
            m_writing = false;
        });
    }
    void bind(ds::DataSource *source, const QString &field)
    {
        m_link.setDataSource(source);
        m_link.setFieldName(field);
        refresh();
    }
    void refresh()
    {
        // Reached while the handler above is writing: the record's notification comes back here
        // before write() has returned.
        if (m_writing) return;
        const ds::Field *f = m_link.field();
        // Without a field the memo shows an empty text rather than keeping that of an earlier
        // record.
        const QString text = f ? f->asString() : QString();
        // Setting equal text would still move the cursor to the start and clear the undo history,
        // so an unchanged text is left alone.
        if (text == toPlainText()) return;
        m_refreshing = true;
        setPlainText(text);
        m_refreshing = false;
    }

  private:
    FieldLink m_link;
    bool m_refreshing = false;
    bool m_writing = false;
};

bool EndsWithCds(const QString &name)
{
    return name.endsWith(QStringLiteral(".cds"), Qt::CaseInsensitive);
}

// The ending is tested without regard to case and is added, not exchanged: "casa" gives
// "casa.cds", "casa.CDS" stays as it is, and "casa.bak" gives "casa.bak.cds".
QString WithCds(const QString &name)
{
    return EndsWithCds(name) ? name : name + QStringLiteral(".cds");
}

// canonicalFilePath() resolves links but is empty for a file that does not exist. If either side
// is missing, the cleaned absolute paths are compared instead, so "/data/a/../x.cds" and
// "/data/x.cds" still match before the file is created.
bool SamePath(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// Sets the whole permission set, so rights of group and others are dropped and not just left
// unchanged. The file has to exist by then.
void OwnerOnly(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

TForm_Anagrafica::TForm_Anagrafica(Env env, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_env(std::move(env))
{
    setObjectName(QStringLiteral("Form_Anagrafica"));
    setWindowIcon(ProgramIcon());
    // A second window leaves the pointer with the first one; the destructor makes the same test,
    // so destroying the second does not clear it.
    if (!Form_Anagrafica) Form_Anagrafica = this;
    buildUi();
    // FormCreate: the buttons follow what the catalogue holds.
    if (CatalogueOpen() && HasInstallations())
        setFilledState();
    else
        setEmptyState();
}

TForm_Anagrafica::~TForm_Anagrafica()
{
    if (Form_Anagrafica == this) Form_Anagrafica = nullptr;
}

// Creates and connects all widgets first and binds them to data last. The constructor sets the
// button states afterwards, which needs the widgets made here.
void TForm_Anagrafica::buildUi()
{
    // The window is still hidden, so Qt holds the resize event back until it is shown.
    // resizeEvent() uses m_grid, which does not exist yet at this point.
    resize(669, 513);
    setMinimumHeight(240);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    m_splitter2 = new QSplitter(Qt::Vertical, central);
    m_splitter2->setObjectName(QStringLiteral("Splitter2"));
    m_splitter2->setHandleWidth(8);
    m_splitter2->setChildrenCollapsible(false);
    layout->addWidget(m_splitter2);
    setCentralWidget(central);

    // Upper part: the grid of installations.
    auto *gridGroup = new QGroupBox(m_splitter2);
    gridGroup->setObjectName(QStringLiteral("GroupBox4"));
    QFont bold = gridGroup->font();
    bold.setBold(true);
    gridGroup->setFont(bold);
    auto *gridLayout = new QVBoxLayout(gridGroup);
    m_grid = new DBGrid(gridGroup);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    QFont gridFont(QStringLiteral("Tahoma"));
    gridFont.setPixelSize(13);
    gridFont.setBold(false);
    m_grid->setFont(gridFont);
    {
        QPalette pal = m_grid->palette();
        pal.setColor(QPalette::Base, kGridBackground);
        pal.setColor(QPalette::Window, kGridBackground);
        m_grid->setPalette(pal);
    }
    gridLayout->addWidget(m_grid);

    // Lower part: customer, buttons and memos in a scroll box.
    auto *scroll = new QScrollArea(m_splitter2);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    // Made without a parent because the scroll area takes ownership in setWidget() below.
    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("GroupBox_Bottom"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(2, 2, 2, 2);
    bottomLayout->setSpacing(4);
    scroll->setWidget(bottom);
    scroll->setMinimumHeight(120);

    m_customer = new QGroupBox(bottom);
    m_customer->setObjectName(QStringLiteral("GroupBox6"));
    m_customer->setMinimumWidth(180);
    auto *customerLayout = new QGridLayout(m_customer);
    customerLayout->setContentsMargins(6, 6, 6, 6);
    customerLayout->setVerticalSpacing(2);
    customerLayout->setColumnStretch(1, 1);
    int customerRow = 0;
    // Each call fills two layout rows: picture and caption in the first, the edit across both
    // columns in the second. Three calls therefore use rows 0 to 5.
    auto addField = [&](const QString &labelName, const QString &caption, DBEdit *edit) {
        auto *picture = new QLabel(m_customer);
        picture->setObjectName(labelName);
        picture->setPixmap(ProgramIcon().pixmap(16, 16));
        auto *label = new QLabel(caption, m_customer);
        label->setTextFormat(Qt::PlainText);
        customerLayout->addWidget(picture, customerRow, 0);
        customerLayout->addWidget(label, customerRow, 1);
        customerLayout->addWidget(edit, customerRow + 1, 0, 1, 2);
        customerRow += 2;
    };
    m_nome = new DBEdit(m_customer);
    m_nome->setObjectName(QStringLiteral("DBEdit1"));
    m_tel = new DBEdit(m_customer);
    m_tel->setObjectName(QStringLiteral("DBEdit3"));
    m_psw = new DBEdit(m_customer);
    m_psw->setObjectName(QStringLiteral("DBEdit2"));
    m_psw->setSecret(true, true);
    addField(QStringLiteral("Image1"), QStringLiteral("N°"), m_nome);
    addField(QStringLiteral("Image2"), QStringLiteral("Telefono Administracion Remota"), m_tel);
    addField(QStringLiteral("Image3"), QStringLiteral("Constraseña"), m_psw);

    auto *buttons = new QGroupBox(bottom);
    buttons->setObjectName(QStringLiteral("GroupBox1"));
    auto *buttonLayout = new QVBoxLayout(buttons);
    m_crea = new QPushButton(QStringLiteral("Nuevo"), buttons);
    m_crea->setObjectName(QStringLiteral("Button_Crea"));
    m_elimina = new QPushButton(QStringLiteral("Borrar"), buttons);
    m_elimina->setObjectName(QStringLiteral("Button_Elimina"));
    m_ok = new QPushButton(QStringLiteral("OK"), buttons);
    m_ok->setObjectName(QStringLiteral("Button_Ok"));
    for (QPushButton *b : {m_crea, m_elimina, m_ok})
        buttonLayout->addWidget(b);
    buttonLayout->addStretch(1);

    m_memos = new QGroupBox(bottom);
    m_memos->setObjectName(QStringLiteral("GroupBox5"));
    m_memos->setFixedSize(350, 218);
    auto *memoLayout = new QVBoxLayout(m_memos);
    auto *splitter1 = new QSplitter(Qt::Vertical, m_memos);
    splitter1->setObjectName(QStringLiteral("Splitter1"));
    auto *addressGroup = new QGroupBox(QStringLiteral("Direccion Cliente"), splitter1);
    addressGroup->setObjectName(QStringLiteral("GroupBox3"));
    auto *noteGroup = new QGroupBox(QStringLiteral("Nota"), splitter1);
    noteGroup->setObjectName(QStringLiteral("GroupBox2"));
    // Kept in local DBMemo pointers because bind() is called on them at the end of this function,
    // once the data module is known to be there.
    auto *address = new DBMemo(addressGroup);
    address->setObjectName(QStringLiteral("DBMemo1"));
    auto *note = new DBMemo(noteGroup);
    note->setObjectName(QStringLiteral("DBMemo2"));
    (new QVBoxLayout(addressGroup))->addWidget(address);
    (new QVBoxLayout(noteGroup))->addWidget(note);
    memoLayout->addWidget(splitter1);
    m_address = address;
    m_note = note;

    bottomLayout->addWidget(m_customer, 1);
    bottomLayout->addWidget(buttons);
    bottomLayout->addWidget(m_memos);
    // The order of these two calls decides which part is on top, and setSizes() gives its numbers
    // out in that same order.
    m_splitter2->addWidget(gridGroup);
    m_splitter2->addWidget(scroll);
    // Gives 270 pixels to the grid and 243 to the lower part, from the height of 513 set above.
    // QSplitter treats them as proportions when the real space differs.
    m_splitter2->setSizes({513 - 243, 243});

    // Menu "File".
    QMenuBar *menu = menuBar();
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = menu->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    // The menu creates the action and goes on showing it, but setParent() makes the window its
    // owner, so it is found by name as a direct child of the window.
    auto addAction = [&](const QString &name, const QString &text, void (TForm_Anagrafica::*handler)()) {
        QAction *a = file->addAction(text);
        a->setObjectName(name);
        a->setParent(this);
        connect(a, &QAction::triggered, this, handler);
    };
    addAction(QStringLiteral("Action2"), QStringLiteral("Import DB"),
              &TForm_Anagrafica::Action2ExecuteImport);
    addAction(QStringLiteral("Action4"), QStringLiteral("Export DB"),
              &TForm_Anagrafica::Action4ExecuteExport);
    addAction(QStringLiteral("Action3"), QStringLiteral("New Conf."),
              &TForm_Anagrafica::Action3ExecuteNewConfig);

    connect(m_crea, &QPushButton::clicked, this, &TForm_Anagrafica::Button_CreaClick);
    connect(m_elimina, &QPushButton::clicked, this, &TForm_Anagrafica::Button_EliminaClick);
    connect(m_ok, &QPushButton::clicked, this, &TForm_Anagrafica::Button_OkClick);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // Enter in one of the three edits posts the record at once, without leaving the window.
    for (DBEdit *edit : {m_nome, m_tel, m_psw})
        connect(edit, &DBEdit::enterPressed, this, [this] { postPending(); });
    // Moving either splitter can change the room the grid has, so the column widths are fitted
    // again.
    connect(m_splitter2, &QSplitter::splitterMoved, this, [this] { FormResize(); });
    connect(splitter1, &QSplitter::splitterMoved, this, [this] { FormResize(); });

    // Without a data module the window still has all its widgets and connections, but no columns
    // and no bound fields. CatalogueOpen() is then false, which keeps the handlers away from the
    // missing module.
    if (!m_env.dm) return;
    TDM &dm = *m_env.dm;
    m_grid->setIndicator(true);
    const QFontMetrics fm(font());
    // The cell painter below chooses bold type and centring by column number, so a change of order
    // here needs the same change there.
    std::vector<GridColumn> columns(5);
    columns[0] = {QStringLiteral("_NomeCliente"), QStringLiteral("N°"), 148};
    columns[0].minWidth = 40;
    columns[1] = {QStringLiteral("_TelTelegestione"), QStringLiteral("Telefono Administracion Remota"), 168,
                  true};
    // The smallest width is measured from the field name, not from the caption, in the window's
    // font, with 4 pixels added.
    columns[1].minWidth = fm.horizontalAdvance(QStringLiteral("_TelTelegestione")) + 4;
    columns[2] = {QStringLiteral("_PswTeleGestione"), QStringLiteral("Constraseña"), 109, true};
    columns[2].minWidth = fm.horizontalAdvance(QStringLiteral("_PswTeleGestione")) + 4;
    columns[2].secret = true;
    columns[3] = {QStringLiteral("_IDCentrale"), QStringLiteral("Sistema"), 104, true};
    columns[3].minWidth = 16;
    columns[4] = {QStringLiteral("_TipoCentrale"), QStringLiteral("Tipo"), 94, true};
    columns[4].minWidth = 16;
    m_grid->setDataSource(&dm.DataSource_Tarnovelle);
    m_grid->setColumns(std::move(columns));
    // The read-only test comes first, so a selected read-only cell stays grey and does not get the
    // colours of a selected one.
    m_grid->setCellPainter([](GridCell &cell) {
        // ColoraGriglia of this window: read-only columns grey, the selected editable cell in yellow.
        if (cell.readOnly()) {
            cell.brush = GridColors::InactiveBorder;
            cell.pen = Qt::black;
        } else if (cell.selectedState) {
            cell.brush = Qt::white;
            cell.pen = QColor(0xFF, 0xFF, 0x00); // $00FFFF
        } else {
            cell.brush = Qt::white;
            cell.pen = Qt::black;
        }
        // Overrides the pen chosen above: from column 2 on the text is bold and black whatever the
        // state of the cell. The background keeps its colour.
        if (cell.column >= 2) {
            cell.font.setBold(true);
            cell.pen = Qt::black;
        }
        // Fills the background before the text is drawn; in the opposite order it would cover the
        // text.
        cell.fill();
        const bool centred = cell.column == 3 || cell.column == 4;
        // Pen and font are put back by restore(), so the settings of one cell do not carry over to
        // whatever the same painter draws next.
        cell.painter->save();
        cell.painter->setPen(cell.pen);
        cell.painter->setFont(cell.font);
        cell.painter->drawText(
            cell.rect.adjusted(2, 0, -2, 0),
            (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, cell.text);
        cell.painter->restore();
    });
    m_nome->setDataSource(&dm.DataSource_Tarnovelle);
    m_nome->setDataField(QStringLiteral("_NomeCliente"));
    m_tel->setDataSource(&dm.DataSource_Tarnovelle);
    m_tel->setDataField(QStringLiteral("_TelTelegestione"));
    m_psw->setDataSource(&dm.DataSource_Tarnovelle);
    m_psw->setDataField(QStringLiteral("_PswTeleGestione"));
    address->bind(&dm.DataSource_Tarnovelle, QStringLiteral("_IndirizzoCliente"));
    note->bind(&dm.DataSource_Tarnovelle, QStringLiteral("_Nota"));
}

// The old connection is removed first, so passing the same window twice does not make
// OpenInstallation run twice for one signal. Null just detaches the main window.
void TForm_Anagrafica::SetMainWindow(TForm6 *mainWindow)
{
    if (m_main) disconnect(this, &TForm_Anagrafica::installationOpened, m_main, nullptr);
    m_main = mainWindow;
    if (m_main) connect(this, &TForm_Anagrafica::installationOpened, m_main, &TForm6::OpenInstallation);
}

// Connects the two ends of the creation. modelAccepted runs Button_CreaClick again, this time with
// a model chosen, and closed gives this window back its input, which Button_CreaClick took away
// when it showed the dialog.
void TForm_Anagrafica::SetTypeCentral(TTypeCentral *dialog)
{
    // Removes every connection from the old dialog to this window, the lambda below included,
    // since it was connected with this window as its context.
    if (m_typeCentral) m_typeCentral->disconnect(this);
    m_typeCentral = dialog;
    if (!dialog) return;
    connect(dialog, &TTypeCentral::modelAccepted, this, &TForm_Anagrafica::Button_CreaClick);
    connect(dialog, &TTypeCentral::closed, this, [this](bool accepted) {
        setEnabled(true);
        // An accepted dialog counts as having installations. After a cancel the catalogue decides:
        // with 0 records only "Nuevo" is enabled and the main window stays hidden, with 1 or more
        // all is enabled and the main window is shown again.
        const bool rows = accepted || HasInstallations();
        SetButtons(true, rows, rows);
        if (!accepted && m_main) m_main->setVisible(rows);
    });
}

TForm6 *TForm_Anagrafica::MainWindow() const
{
    return m_main;
}

// ---------------------------------------------------------------------------------------------------
// State

bool TForm_Anagrafica::CatalogueOpen() const
{
    return m_env.dm && m_env.dm->CDSet_Tarnovelle.active();
}

// False for a closed catalogue as well as for an empty one; the record count is read only from an
// open dataset.
bool TForm_Anagrafica::HasInstallations() const
{
    return CatalogueOpen() && m_env.dm->CDSet_Tarnovelle.recordCount() > 0;
}

// Covers everything that needs an installation to work on. "Nuevo" is left out because it must
// also work on an empty catalogue.
void TForm_Anagrafica::setRest(bool on)
{
    m_elimina->setEnabled(on);
    m_ok->setEnabled(on);
    m_memos->setEnabled(on);
    m_customer->setEnabled(on);
}

void TForm_Anagrafica::setEmptyState()
{
    m_crea->setEnabled(true);
    setRest(false);
}

// Does not touch "Nuevo". Code that comes from the busy state has to enable that button itself.
void TForm_Anagrafica::setFilledState()
{
    setRest(true);
}

// Switches off all buttons and editors so that no second action starts during the current one.
// Nothing here undoes it: the caller or the closed handler of the type dialog has to set the next
// state.
void TForm_Anagrafica::setBusyState()
{
    m_crea->setEnabled(false);
    setRest(false);
}

// The memo and customer groups have no flag of their own; they are enabled as soon as deleting or
// opening is.
void TForm_Anagrafica::SetButtons(bool crea, bool elimina, bool ok)
{
    m_crea->setEnabled(crea);
    m_elimina->setEnabled(elimina);
    m_ok->setEnabled(ok);
    m_memos->setEnabled(elimina || ok);
    m_customer->setEnabled(elimina || ok);
}

// A dataset error is shown here and not passed on, and there is no return value, so callers
// continue in either case.
void TForm_Anagrafica::postPending()
{
    if (!CatalogueOpen()) return;
    try {
        m_env.dm->CDSet_Tarnovelle.checkBrowseMode();
    } catch (const ds::DatasetError &e) {
        ShowDatasetError(this, e);
    }
}

// The path is kept outside the window and reached through two callbacks. Without a getter it reads
// as empty, which the callers take as no catalogue file; without a setter a new path is dropped.
QString TForm_Anagrafica::dbPath() const
{
    return m_env.dbPath ? m_env.dbPath() : QString();
}

void TForm_Anagrafica::setDbPath(const QString &path)
{
    if (m_env.setDbPath) m_env.setDbPath(path);
}

// Stores whatever dbPath() returns at this moment, so setDbPath() has to come first. Without a
// settings folder nothing is written.
void TForm_Anagrafica::storeDbPathInSettings()
{
    if (m_env.directory.isEmpty()) return;
    TIni ini(m_env.directory);
    if (!ini.SetPathDatabase(dbPath())) report(ini.LastError());
}

void TForm_Anagrafica::showDbPathInStatus()
{
    if (m_main) m_main->SetStatusText(7, dbPath());
}

void TForm_Anagrafica::report(const QString &text)
{
    CurrentDialogs().Ask(this, text, DialogIcon::Error, DialogButton::Ok);
}

// ---------------------------------------------------------------------------------------------------
// Showing and hiding

void TForm_Anagrafica::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TForm_Anagrafica::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous()) FormHide();
}

// Counterpart of FormHide(): the main window is disabled here and enabled there, so this window
// behaves like a modal one without a nested event loop.
void TForm_Anagrafica::FormShow()
{
    if (m_main) {
        setWindowTitle(m_main->windowTitle());
        m_main->setEnabled(false);
    }
    if (CatalogueOpen() && HasInstallations())
        setFilledState();
    else if (CatalogueOpen())
        setRest(false);
    else
        setEmptyState();
    FormResize();
}

// Runs inside hide(), before that call returns to Button_OkClick(). Besides giving the main window
// back, it puts the current installation into its title.
void TForm_Anagrafica::FormHide()
{
    if (!m_main) return;
    m_main->show();
    m_main->setEnabled(true);
    // Both stay empty when there is no installation, and the title then shows an empty pair of
    // parentheses.
    QString name, model;
    if (CatalogueOpen() && HasInstallations()) {
        name = m_env.dm->CDSet_Tarnovelle.fieldByName(QStringLiteral("_NomeCliente")).asString();
        model = m_env.dm->CDSet_Tarnovelle.fieldByName(QStringLiteral("_TipoCentrale")).asString();
    }
    m_main->setWindowTitle(QStringLiteral("QJW for (LT560) ") + GetFileVersionText() +
                           QStringLiteral("   (") + name + QStringLiteral(")  ") + model);
}

void TForm_Anagrafica::FormResize()
{
    // Data-bound edits placed directly in the grid's parent are hidden while the columns spread.
    if (QWidget *parent = m_grid->parentWidget())
        for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<DBEdit *>(w) || qobject_cast<DBComboBox *>(w)) w->hide();
    FixDBGridColumnsWidth(m_grid);
}

void TForm_Anagrafica::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void TForm_Anagrafica::Button_CreaClick()
{
    if (!CatalogueOpen()) return;
    if (m_main) m_main->hide();
    setBusyState();
    if (m_typeCentral && m_typeCentral->ModelChosen()) {
        // Paints the disabled buttons at once; the work that follows keeps the event loop from
        // doing so.
        repaint();
        TSplash::AvvioAttesa(nullptr, this, QStringLiteral("Espere\rCONFIGURACIÓN EN PROCESO..."));
        try {
            // Thousands of rows are posted: the views of every dataset wait for the end.
            const AllControlsDisabled viewsOff(m_env.dm->dataSets());
            m_env.dm->AddDataSet(TDM::GetSystemType(m_typeCentral->ChosenModel()));
        } catch (const ds::DatasetError &e) {
            TSplash::FineAttesa(this);
            ShowDatasetError(this, e);
        }
        TSplash::FineAttesa(this);
        // Forgets the model just used. Otherwise the next click on "Nuevo" would add another
        // installation of that type without asking.
        m_typeCentral->ClearSelection();
    } else if (m_typeCentral) {
        // Stays disabled while the dialog is open; the closed handler set in SetTypeCentral()
        // enables it again.
        setEnabled(false);
        m_typeCentral->show();
        m_typeCentral->raise();
        m_typeCentral->activateWindow();
        m_typeCentral->ComboBox1()->setFocus();
    }
    // Only the editing groups are brought back here. The buttons get their state from the closed
    // handler of the type dialog.
    if (!HasInstallations()) {
        setRest(false);
    } else {
        m_memos->setEnabled(true);
        m_customer->setEnabled(true);
    }
}

// Goes into the busy state before asking, so the buttons are off while the question is open. Both
// answers then reach the test at the end, which sets the state from what the catalogue still
// holds.
void TForm_Anagrafica::Button_EliminaClick()
{
    setBusyState();
    if (!HasInstallations()) {
        CurrentDialogs().ShowMessage(this, QStringLiteral("No hay configuraciones activas"));
        setEmptyState();
        activateWindow();
        return;
    }
    const DialogButton answer =
        CurrentDialogs().Ask(this, QStringLiteral("Eliminar la configuración seleccionada?"),
                             DialogIcon::None, DialogButton::Yes | DialogButton::Cancel);
    if (answer == DialogButton::Yes) {
        if (m_main) m_main->hide();
        TSplash::AvvioAttesa(nullptr, this,
                             QStringLiteral("Espere\rEliminación de configuración en proceso..."));
        try {
            m_env.dm->DeleteMasterRecord();
        } catch (const ds::DatasetError &e) {
            TSplash::FineAttesa(this);
            ShowDatasetError(this, e);
        }
        TSplash::FineAttesa(this);
        m_crea->setEnabled(true);
        setRest(true);
    }
    // Also reached after Cancel, where it takes back the busy state. After the last installation
    // is deleted, the main window is hidden and only "Nuevo" remains enabled.
    if (!HasInstallations()) {
        if (m_main) m_main->hide();
        setEmptyState();
    } else {
        if (m_main) m_main->show();
        m_crea->setEnabled(true);
        setRest(true);
    }
    // Showing the main window can take the activation, so it is asked back for this window.
    activateWindow();
}

// The order matters: the record is posted before installationOpened is emitted, so the main window
// adapts to posted values, and the grids are refitted only when their window is visible again.
void TForm_Anagrafica::Button_OkClick()
{
    postPending();
    // The main window adapts its pages to the installation and goes back to its first pages.
    Q_EMIT installationOpened();
    if (CatalogueOpen()) TDM::SelectSystem(m_env.dm->GetSystemType());
    hide();
    // hide() has normally done this already through FormHide(). If this window was hidden before,
    // no hide event arrives and the main window is shown and enabled here.
    if (m_main) {
        m_main->show();
        m_main->setEnabled(true);
        RefitPageGrids(*m_main);
    }
    if (m_env.link) {
        m_env.link->InvalidateMessages();
        m_env.link->DropCloudConnection();
    }
    m_crea->setEnabled(true);
}

void TForm_Anagrafica::DBGrid1DblClick()
{
    if (HasInstallations()) m_nome->setFocus();
}

// ---------------------------------------------------------------------------------------------------
// Closing

bool TForm_Anagrafica::FormCloseQuery()
{
    if (CatalogueOpen() && HasInstallations()) return true;
    const DialogButton answer = CurrentDialogs().Ask(this, QStringLiteral("Desea salir?"), DialogIcon::None,
                                                     DialogButton::Yes | DialogButton::No);
    if (answer == DialogButton::Yes) {
        if (m_main)
            m_main->close();
        else if (m_env.endProcess)
            m_env.endProcess(0);
    }
    return false;
}

// The event is ignored on both paths, so Qt never closes the window itself. It is hidden by
// Button_OkClick() or stays open, and the same object can be shown again.
void TForm_Anagrafica::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // FormClose: closing the window opens the current installation.
    event->ignore();
    Button_OkClick();
}

// ---------------------------------------------------------------------------------------------------
// File menu

void TForm_Anagrafica::Action2ExecuteImport()
{
    postPending();
    const QString folder = m_env.directory;
    const QString chosen = CurrentDialogs().OpenFileName(
        this, {QString(), folder, QStringLiteral("*.cds"), QStringLiteral("*.cds")});
    if (!chosen.isEmpty() && CatalogueOpen()) {
        CatalogueFile file(m_env.dm->CDSet_Tarnovelle);
        // The open catalogue is saved before another one is loaded over it.
        const QString previous = dbPath();
        CatalogueResult saved;
        if (!previous.isEmpty()) saved = file.Save(previous);
        if (!saved.ok()) {
            report(saved.error);
        } else {
            const CatalogueResult loaded = file.Load(chosen);
            if (!loaded.ok()) {
                // The tree and the settings stay on the previous catalogue.
                CurrentDialogs().ShowMessage(this, QStringLiteral("El catalogo no correspone a las tablas"));
            } else {
                setDbPath(chosen);
                // Same file name, but in the program's folder: with folder "/data",
                // "/usb/casa.cds" gives "/data/casa.cds". A file chosen from that folder gives its
                // own path, and the copy is skipped.
                const QString target = QDir(folder).filePath(QFileInfo(chosen).fileName());
                if (!folder.isEmpty() && !SamePath(target, chosen)) {
                    // The copy is complete and owner-only before it takes its name, and never
                    // replaces a file of that name.
                    QString why;
                    if (CopyFileAtomically(chosen, target, ExistingFile::KeepExisting, &why)) {
                        // The path moves to the copy only if the copy itself loads; otherwise it
                        // stays on the chosen file set above.
                        if (file.Load(target).ok()) setDbPath(target);
                    } else if (QFileInfo::exists(target)) {
                        CurrentDialogs().ShowMessage(this,
                                                     QStringLiteral("The file is already in the directory ") +
                                                         folder + QStringLiteral(" Will not be moved "));
                    } else {
                        CurrentDialogs().ShowMessage(
                            this, QStringLiteral("Error could not copy the file to the directory ") + folder +
                                      QStringLiteral("\r\n") + why);
                    }
                }
                // Comes after the copy so that the settings receive the final path, be it the copy
                // or the chosen file. A failed copy does not undo the import.
                storeDbPathInSettings();
                if (HasInstallations()) {
                    m_crea->setEnabled(true);
                    m_ok->setEnabled(true);
                    m_elimina->setEnabled(true);
                    m_customer->setEnabled(true);
                    m_memos->setEnabled(true);
                } else {
                    setEmptyState();
                    if (m_main) m_main->hide();
                }
            }
        }
    }
    showDbPathInStatus();
}

// Copies the catalogue file itself, so an empty path or a file missing on disk ends the export
// without a message.
void TForm_Anagrafica::Action4ExecuteExport()
{
    const QString source = dbPath();
    if (source.isEmpty() || !QFileInfo::exists(source)) return;
    const QString returned = CurrentDialogs().SaveFileName(
        this, {QString(), m_env.directory, QFileInfo(source).fileName(), QStringLiteral("*.cds")});
    if (returned.isEmpty()) return;
    // From here on the completed name counts. If the chooser returned "casa" and "casa.cds"
    // exists, the names differ and the question below is asked; if it returned "casa.cds" they are
    // equal and the user is not asked twice.
    const QString name = WithCds(returned);
    if (SamePath(name, source)) return; // the catalogue itself: nothing to copy
    // The chooser asked before naming a file that exists; a name that grew ".cds" is asked here.
    if (name != returned && QFileInfo::exists(name)) {
        if (CurrentDialogs().Ask(
                this,
                QStringLiteral("El archivo ") + name + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"),
                DialogIcon::Warning, DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
            return;
    }
    // The export is either the old file or the complete copy, never half of one.
    QString why;
    if (!CopyFileAtomically(source, name, ExistingFile::Replace, &why))
        report(QStringLiteral("Error could not copy the file to ") + name + QStringLiteral("\r\n") + why);
}

// All questions and refusals come before the first change. Then the open catalogue is saved under
// its old path, its installations are deleted from the dataset, and the emptied dataset is saved
// under the new name.
void TForm_Anagrafica::Action3ExecuteNewConfig()
{
    const QString returned =
        CurrentDialogs().SaveFileName(this, {QStringLiteral("Configuracion"), m_env.directory,
                                             QStringLiteral("*.cds"), QStringLiteral("*.cds")});
    // A name of blanks only is treated like a cancelled chooser; otherwise it would become a file
    // name made of blanks and ".cds".
    if (returned.trimmed().isEmpty() || !CatalogueOpen()) return;
    const QString name = WithCds(returned);
    const QString previous = dbPath();
    if (!previous.isEmpty() && SamePath(name, previous)) {
        // Starting a new catalogue under the open one's name would empty it.
        CurrentDialogs().ShowMessage(this, QStringLiteral("El archivo ") + name +
                                               QStringLiteral(" es el catalogo abierto. Elija otro nombre."));
        return;
    }
    if (name != returned && QFileInfo::exists(name)) {
        if (CurrentDialogs().Ask(
                this,
                QStringLiteral("El archivo ") + name + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"),
                DialogIcon::Warning, DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
            return;
    }
    if (m_main) m_main->hide();
    postPending();
    CatalogueFile file(m_env.dm->CDSet_Tarnovelle);
    // Must come before the deletion: this file is what the installations are loaded from again if
    // the new one cannot be written.
    if (!previous.isEmpty()) {
        const CatalogueResult saved = file.Save(previous);
        if (!saved.ok()) {
            report(saved.error);
            return;
        }
    }
    {
        setEnabled(false);
        ds::Dataset &root = m_env.dm->CDSet_Tarnovelle;
        // Bound views do not follow each single deletion. The matching enableControls() stands
        // after the catch block, so it also runs when a deletion throws a DatasetError.
        root.disableControls();
        try {
            while (root.recordCount() > 0) {
                const int before = root.recordCount();
                m_env.dm->DeleteMasterRecord();
                // Ends the loop when a deletion did not lower the count. Three records go 3, 2, 1,
                // 0; if the count stayed at 2, the loop condition would hold forever.
                if (root.recordCount() >= before) break;
            }
        } catch (const ds::DatasetError &e) {
            ShowDatasetError(this, e);
        }
        root.enableControls();
        setEnabled(true);
    }
    const CatalogueResult created = file.Save(name);
    if (!created.ok()) {
        report(created.error);
        // The installations come back from the catalogue just saved; nothing is lost.
        if (!previous.isEmpty()) file.Load(previous);
    } else {
        // Done after Save(), because permissions can only be set on a file that exists. The path
        // and the settings follow last, so a failed save leaves them on the previous catalogue.
        OwnerOnly(name);
        setDbPath(name);
        storeDbPathInSettings();
    }
    showDbPathInStatus();
    activateWindow();
}
