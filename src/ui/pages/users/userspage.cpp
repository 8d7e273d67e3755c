/*
 * Edits the users in a grid and the installer's code below it, both following the code length held
 * in CDSet_ParVari. A change of that length runs applyCodeMasks and a repaint, so that typing and
 * display use the new length. Watches on the datasets also catch changes made outside this page,
 * and codeChanged puts dashes in an emptied code. usersFocus switches the grid between typing in
 * one row and acting on several. The combo dispatch must be settled before the privilege combo is
 * bound to it.
 */
#include "ui/pages/users/userspage.h"

#include "store/datamodule.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString Codice = QStringLiteral("_Codice");
const QString Nome = QStringLiteral("_Nome");
const QString TipolUtenti = QStringLiteral("_TipolUtenti");
const QString Lunghezza = QStringLiteral("_Lunghezza_codici");

} // namespace

UsersPage::UsersPage(TDM &dm, QWidget *sheet, ComboChangeDispatch *dispatch)
    : QWidget(sheet), m_dm(dm), m_dispatch(dispatch)
{
    setObjectName(QStringLiteral("UsersPage"));
    // Without a dispatch from the caller the page makes and owns one, rooted at itself, so the
    // code below can use m_dispatch without a null case.
    if (!m_dispatch) {
        m_ownDispatch = std::make_unique<ComboChangeDispatch>();
        m_ownDispatch->setRoot(this);
        m_dispatch = m_ownDispatch.get();
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Captions and titles the main window's texts give are left to them.
    m_usersGroup = new QGroupBox(this);
    m_usersGroup->setObjectName(QStringLiteral("GroupBox14"));
    auto *usersLayout = new QVBoxLayout(m_usersGroup);
    m_grid = new DBGrid(m_usersGroup);
    m_grid->setObjectName(QStringLiteral("DBGrid6"));
    m_grid->setDataSource(&dm.DataSource_Utenti);
    std::vector<GridColumn> cols = {
        MakeColumn(QStringLiteral("_ID"), QStringLiteral("N°"), 34, GridColumnKind::Text, true),
        MakeColumn(Nome, QString(), 150),
        MakeColumn(Codice, QString(), 80),
        MakeColumn(TipolUtenti, QString(), 220, GridColumnKind::Option),
    };
    // Positions 2 and 3 are _Codice and _TipolUtenti in the list above; a column put before them
    // shifts both. The check columns follow, _Pz1 to _Pz4 at 4 to 7 and _Grp1 to _Grp4 at 8 to 11.
    cols[2].secret = true;
    // The privilege combo: its choice goes to the selected users through the combo dispatch.
    cols[3].option = std::make_shared<GridOptionEditor>();
    cols[3].option->items = [](const GridRow &) { return UserPrivilegeList().items(); };
    for (int k = 1; k <= 4; ++k)
        cols.push_back(MakeColumn(QStringLiteral("_Pz%1").arg(k), QString(), 72, GridColumnKind::Check));
    for (int k = 1; k <= 4; ++k)
        cols.push_back(MakeColumn(QStringLiteral("_Grp%1").arg(k), QString(), 58, GridColumnKind::Check));
    m_grid->setColumns(std::move(cols));
    m_grid->setMultiSelect(true);
    m_grid->setRowNumbering(true);
    // The same two fields make up the typing test in usersFocus; change both together.
    m_grid->setEditingColumns({Nome, Codice});
    m_grid->setAllowInsert(false);
    m_grid->setCellPainter([this](GridCell &c) { paintUsers(c); });
    usersLayout->addWidget(m_grid);
    layout->addWidget(m_usersGroup, 1);

    m_privilegeCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_grid->viewport());
    m_privilegeCombo->setObjectName(QStringLiteral("DBComboBox14"));
    m_privilegeCombo->setItems(UserPrivilegeList().items());
    m_privilegeCombo->hide();
    m_dispatch->bindChange(m_privilegeCombo);
    new GridOptionController(*m_grid, m_privilegeCombo, m_dispatch);
    connect(m_grid, &DBGrid::currentCellChanged, this, &UsersPage::usersFocus);

    auto *bottom = new QHBoxLayout;
    m_installerGroup = new QGroupBox(this);
    m_installerGroup->setObjectName(QStringLiteral("GroupBox66"));
    auto *installerLayout = new QVBoxLayout(m_installerGroup);
    m_installerCode = new DBEdit(m_installerGroup);
    m_installerCode->setObjectName(QStringLiteral("DBEdit13"));
    m_installerCode->setDataSource(&dm.DataSource_Tarnovelle);
    m_installerCode->setDataField(QStringLiteral("_PswInstallatore"));
    m_installerCode->setSecret(true, true);
    connect(m_installerCode, &DBEdit::enterPressed, this, [this] { DBEditKeyDownPost(*m_installerCode); });
    installerLayout->addWidget(m_installerCode);
    bottom->addWidget(m_installerGroup);

    m_codeLength = new DBRadioGroup(this);
    m_codeLength->setObjectName(QStringLiteral("DBRadioGroup1"));
    // The second list holds the stored values: "0" for six places and "1" for four, as CodeDigits
    // and CodeCellText read them.
    m_codeLength->setItems({QStringLiteral("xxxxxx"), QStringLiteral("xxxx")},
                           {QStringLiteral("0"), QStringLiteral("1")});
    m_codeLength->setColumns(2);
    m_codeLength->setDataSource(&dm.DataSource_ParVari);
    m_codeLength->setDataField(Lunghezza);
    m_codeLength->hide(); // shown once an installation is opened
    connect(m_codeLength, &DBRadioGroup::changed, this, &UsersPage::DBRadioGroup1Click);
    bottom->addWidget(m_codeLength);

    m_showCodes = new QCheckBox(QStringLiteral("Mostrar códigos"), this);
    m_showCodes->setObjectName(QStringLiteral("CheckBox_MostrarCodigos"));
    connect(m_showCodes, &QCheckBox::toggled, this, &UsersPage::setCodesShown);
    bottom->addWidget(m_showCodes);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    if (sheet && sheet->layout()) sheet->layout()->addWidget(this);
    // Comes after the grid columns and m_installerCode exist, since it sets a mask on both.
    applyCodeMasks();

    // A read of the codes changes the code length: the code column follows.
    m_parVariWatch.watch(&dm.CDSet_ParVari, [this](const ds::DatasetEvent &) {
        applyCodeMasks();
        m_grid->refreshGrid();
    });
    m_usersWatch.watch(&dm.CDSet_Utenti,
                       [this](const ds::DatasetEvent &e) { codeChanged(m_dm.CDSet_Utenti, Codice, e); });
    m_installationWatch.watch(&dm.CDSet_Tarnovelle, [this](const ds::DatasetEvent &e) {
        codeChanged(m_dm.CDSet_Tarnovelle, QStringLiteral("_PswInstallatore"), e);
    });
}

UsersPage::~UsersPage() = default;

PageEntry UsersPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("users");
    e.pages = {0};
    e.make = [](PageHost &host) -> MainWindowPage * {
        auto *page = new UsersPage(*host.dataModule(), host.tabSheet(0), &host.comboDispatch());
        PageHost *h = &host;
        // The page has no host pointer of its own; made without Entry, it has no callback here,
        // and shown tests for that.
        page->setLinkCommandsEnabled = [h](bool on) {
            h->setAddLinksEnabled(on);
            h->setRemoveLinksEnabled(on);
        };
        return page;
    };
    return e;
}

void UsersPage::shown(int)
{
    // Both link commands go off on this page; PartitionsPage::updateActions does not touch them
    // while a page other than its own two is current.
    if (setLinkCommandsEnabled) setLinkCommandsEnabled(false);
}

void UsersPage::installationOpened()
{
    m_codeLength->setVisible(true);
}

QString UsersPage::MaskedCode(const QString &code)
{
    QString masked = code;
    // Dashes stay visible, so an unset code can be told from a hidden one: "1234" becomes "****"
    // and "----" stays as it is.
    for (QChar &c : masked)
        if (c != u'-') c = u'*';
    return masked;
}

QString UsersPage::CodeCellText(const QString &code, const QVariant &lengthMode, bool shown)
{
    bool ok = false;
    // A null length leaves ok false and the cell empty, as does any mode but 0 and 1. Mode 0 takes
    // "123456" whole; mode 1 cuts it to "1234" and turns a shorter code such as "12" into "----".
    // Masking comes last, on the text already cut.
    const int mode = lengthMode.isNull() ? -1 : lengthMode.toInt(&ok);
    QString text;
    if (ok && mode == 0)
        text = code;
    else if (ok && mode == 1)
        text = code.size() < 4 ? QStringLiteral("----") : code.left(4);
    else
        return QString();
    return shown ? text : MaskedCode(text);
}

int UsersPage::CodeDigits() const
{
    ds::Dataset &p = m_dm.CDSet_ParVari;
    // Six digits is the default: it holds without a record and for any stored value but 1.
    if (!p.active() || p.isEmpty()) return 6;
    return p.fieldByName(Lunghezza).asInteger() == 1 ? 4 : 6;
}

QString UsersPage::CodeMask() const
{
    return CodeDigits() == 4 ? QStringLiteral("9999;1;_") : QStringLiteral("999999;1;_");
}

void UsersPage::applyCodeMasks()
{
    const QString mask = CodeMask();
    const int column = m_grid->columnOfField(Codice);
    // usersFocus comes here each time the code column is entered, so the column mask is set just
    // when it differs.
    if (m_grid->columnDef(column).editMask != mask) m_grid->setColumnEditMask(column, mask);
    m_installerCode->setEditMask(mask);
    m_installerCode->update();
}

QString UsersPage::NoCodeText() const
{
    return QString(CodeDigits(), QLatin1Char('-'));
}

void UsersPage::codeChanged(ds::Dataset &dataset, const QString &field, const ds::DatasetEvent &event)
{
    // Other fields and other kinds of event are ignored. The write at the end may raise this event
    // again; that second pass stops at the empty test, because NoCodeText gives "------" or
    // "----".
    if (event.kind != ds::DatasetEventKind::FieldChanged || event.fieldIndex != dataset.fieldIndex(field))
        return;
    ds::Field &f = dataset.fieldByName(field);
    if (!f.asString().isEmpty()) return;
    if (dataset.state() != ds::DatasetState::Edit && dataset.state() != ds::DatasetState::Insert) return;
    f.setString(NoCodeText());
}

void UsersPage::setCodesShown(bool shown)
{
    // Called from code, setChecked emits toggled and enters this method once more; the box then
    // agrees with shown, so it goes no deeper.
    if (m_showCodes->isChecked() != shown) m_showCodes->setChecked(shown);
    m_grid->setShowCodes(shown);
    m_installerCode->setRevealed(shown);
    m_grid->refreshGrid();
}

void UsersPage::paintUsers(GridCell &cell)
{
    ColoraGriglia(cell);
    ds::Dataset &users = m_dm.CDSet_Utenti;
    if (cell.column == 0 || !users.active()) return;
    if (cell.col->kind == GridColumnKind::Check) {
        DrawCheckBoxes(cell, true);
        return;
    }
    QString text = cell.text;
    if (cell.fieldName() == Codice) {
        ds::Dataset &p = m_dm.CDSet_ParVari;
        // Without a record the mode is a null QVariant, for which CodeCellText returns an empty
        // text. The code is taken from the record, so cutting and masking happen there.
        const QVariant mode = p.active() && !p.isEmpty() ? p.fieldByName(Lunghezza).value() : QVariant();
        text = CodeCellText(cell.record.text(Codice), mode, m_grid->showCodes());
    }
    DrawFramedCell(cell, text);
}

void UsersPage::usersFocus(int row, int column)
{
    const QString field = m_grid->fieldNameOf(column);
    // Names and codes are typed in place, one row at a time; the other columns act on every
    // selected row. Each switch settles a pending edit first.
    const bool typing = field == Nome || field == Codice;
    // Equality means the grid is in the wrong mode, as typing needs multi-select off. From
    // _TipolUtenti to _Nome both are true, so a pending edit is posted and multi-select goes off;
    // from _Nome to _Codice they differ and nothing changes.
    if (m_grid->multiSelect() == typing) {
        PostWhenEditing(m_grid->dataSet());
        m_grid->setMultiSelect(!typing);
    }
    if (row >= 0 && m_dm.CDSet_Utenti.active() && field == Codice) applyCodeMasks();
}

void UsersPage::DBRadioGroup1Click()
{
    // The mask governs what can be typed from now on; the repaint cuts the codes already shown to
    // the new length.
    applyCodeMasks();
    m_grid->refreshGrid();
}
