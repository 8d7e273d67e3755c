/*
 * Fills five main pages with group boxes of data-bound controls, and one further sheet with the
 * receivers' editors. Entry describes the nested sub-pages and builds the object; the constructor
 * finds the sheets by name and fills those that exist, so they must be made first. The build
 * methods lay out their groups through SheetGrid and bind the controls to DataSource_ParVari or
 * DataSource_Tarnovelle. On the network page three switches enable or disable other groups, on a
 * toggle as well as when a record is shown. Object names hold this together: the switches and the
 * adaptations for an opened installation find their targets by them.
 */
#include "ui/pages/parameters/parameterpages.h"

#include "store/datamodule.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/dataaware/editorbuilders.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/gridcombo.h"
#include "ui/pages/network/reportingeditors.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The cast is unchecked, so the group must carry a QFormLayout; with another layout the addRow
// calls would be undefined behaviour.
QFormLayout *form(QGroupBox *g)
{
    return static_cast<QFormLayout *>(g->layout());
}

// The object name is a lookup key: OpenedAdaptations reaches boxes such as DBCheckBox36 by it, so
// a box renamed here alone would no longer be adapted. An empty caption is the normal case.
DBCheckBox *box(QWidget *parent, const char *name, ds::DataSource *source, const char *field,
                const char *caption = "")
{
    auto *b = new DBCheckBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(utf8(caption));
    b->setDataSource(source);
    b->setDataField(QString::fromLatin1(field));
    return b;
}

DBCheckBox *onOffBox(QWidget *parent, const char *name, ds::DataSource *source, const char *field)
{
    DBCheckBox *b = box(parent, name, source, field, "OFF");
    b->setOnOffCaptions();
    return b;
}

// Items and the item shown first come with the main window's texts, unless given here.
DBRadioGroup *radioGroup(QWidget *parent, const char *name, ds::DataSource *source, const char *field,
                         const QStringList &items = {}, int shownFirst = -1, const char *title = "")
{
    auto *r = new DBRadioGroup(parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setTitle(utf8(title));
    // Without items neither the list nor the shown index is set, so shownFirst counts only
    // together with items, as for the battery group with its items 0 and 1 and index 0.
    if (!items.isEmpty()) {
        r->setItems(items);
        r->setItemIndex(shownFirst);
    }
    r->setDataSource(source);
    r->setDataField(QString::fromLatin1(field));
    // A choice is final at once (the group gives up the focus in the original design).
    QObject::connect(r, &DBRadioGroup::changed, r, [r] { PostWhenEditing(r->dataSet()); });
    return r;
}

// The content area of a sheet: group boxes in a grid of `columns`, then free space.
class SheetGrid
{
  public:
    // A sheet from MakeSheet already has a vertical layout; one without any gets the same margins
    // of 4 here. The grid lives in a widget of its own, so it goes into that layout as one block.
    SheetGrid(QWidget *sheet, int columns) : m_columns(columns)
    {
        if (!sheet->layout()) {
            auto *l = new QVBoxLayout(sheet);
            l->setContentsMargins(4, 4, 4, 4);
        }
        m_content = new QWidget(sheet);
        m_grid = new QGridLayout(m_content);
        m_grid->setContentsMargins(0, 0, 0, 0);
        // Inserting at 0 puts the content above anything already on the sheet, and the stretch
        // takes the free height so the groups stay at the top. A layout of another kind has no
        // stretch to add, so the content is just appended.
        if (auto *v = qobject_cast<QBoxLayout *>(sheet->layout())) {
            v->insertWidget(0, m_content);
            v->addStretch(1);
        } else {
            sheet->layout()->addWidget(m_content);
        }
    }
    QWidget *parent() const { return m_content; }
    // Fills the grid from left to right and does not go back. With three columns, the fourth group
    // of span 1 meets 3 + 1 > 3 and starts row 1 at column 0. A group hidden later keeps its cell,
    // so the groups after it are not renumbered.
    void add(QWidget *w, int span = 1)
    {
        if (m_column + span > m_columns) {
            ++m_row;
            m_column = 0;
        }
        m_grid->addWidget(w, m_row, m_column, 1, span, Qt::AlignTop);
        m_column += span;
    }

  private:
    QWidget *m_content;
    QGridLayout *m_grid;
    int m_columns;
    int m_row = 0;
    int m_column = 0;
};

// Works on the direct children and leaves the group box itself enabled; Qt passes a child's
// disabled state on to its own descendants. A null group is accepted because the callers hand over
// findChild results unchecked.
void setControlsEnabled(QWidget *group, bool on)
{
    if (!group) return;
    for (QWidget *w : group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(on);
}

} // namespace

// The last value is included: Numbers(23) gives the 24 texts from 0 to 23 and Numbers(59) gives
// 60. A negative last gives an empty list.
QStringList ParameterPages::Numbers(int last)
{
    QStringList out;
    for (int i = 0; i <= last; ++i)
        out << QString::number(i);
    return out;
}

ParameterPages::ParameterPages(TDM &dm, QWidget *form, ComboChangeDispatch *dispatch)
    : QObject(form), m_dm(dm), m_form(form), m_dispatch(dispatch), m_warning(new CloudParameterWarning(this))
{
    setObjectName(QStringLiteral("ParameterPages"));
    // A sheet that is not found is skipped, so the object can also be built on a form that holds
    // just some of the pages.
    if (QWidget *s = sheet("TabSheet_ParVari_Tamper")) buildTamper(s);
    if (QWidget *s = sheet("TabSheet_ParVari_Sirena")) buildSiren(s);
    if (QWidget *s = sheet("TabSheet_ParVari_EN50131")) buildEn50131(s);
    if (QWidget *s = sheet("TabSheet_ParVari_Dialer")) buildDialer(s);
    if (QWidget *s = sheet("TabSheet_ParVari_Radio")) buildRadio(s);
    if (QWidget *s = sheet("TabSheet_ParVari_DataOra")) buildDateTime(s);
    if (QWidget *s = sheet("TabSheet14")) buildArmingBlock(s);
    if (QWidget *s = sheet("TabSheet22")) buildPstn(s);
    if (QWidget *s = sheet("TabSheet27")) buildNetwork(s);
    if (QWidget *s = sheet("TabSheet43")) buildPriorities(s);
    // The Contact ID page's network sub-page: the receivers of the CMS sections.
    if (QWidget *s = sheet("TabSheet_FPT_Rete")) new ReportingEditors(m_dm, s);
    // Runs after the build calls because it needs the three switches and the groups they control.
    // Without it the groups would keep their initial enabled state until the first toggle or
    // record event.
    applyGroupStates();
}

ParameterPages::~ParameterPages() = default;

PageEntry ParameterPages::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("parameters");
    e.pages = {5, 12, 14, 16, 18};
    // Page 5 alone gets sub-pages; the other four are filled directly on their tab sheets. The
    // names must match those the constructor looks up, or that sub-page stays empty. The closing
    // false turns highlightFirst off, so AddSubSheets marks no tab at the start and the highlight
    // comes with the first move between sub-pages.
    e.subSheets = {{5,
                    QStringLiteral("PageControl_parametri_vari"),
                    {QStringLiteral("TabSheet_ParVari_Tamper"), QStringLiteral("TabSheet_ParVari_Sirena"),
                     QStringLiteral("TabSheet_ParVari_EN50131"), QStringLiteral("TabSheet_ParVari_Dialer"),
                     QStringLiteral("TabSheet_ParVari_Radio"), QStringLiteral("TabSheet_ParVari_DataOra")},
                    false}};
    e.make = [](PageHost &host) -> MainWindowPage * {
        // The page root becomes the QObject parent and so owns the page. The dereference relies on
        // the rule that make is called only for a host with a data module.
        auto *pages = new ParameterPages(*host.dataModule(), host.pageRoot(), &host.comboDispatch());
        // Set after construction, so the constructor and the build methods must not use m_host.
        pages->m_host = &host;
        return pages;
    };
    return e;
}

// The names are resolved below the page root, so one list reaches several pages: GroupBox55 is on
// page 12, GroupBox80 on page 14 and GroupBox121 on page 16. The list is built on the first call
// and shared afterwards. Hiding a group takes its contents along: GroupBox141 takes the three
// siren combos with it, while its sibling GroupBox142 stays.
const std::vector<Adaptation> &ParameterPages::OpenedAdaptations()
{
    static const std::vector<Adaptation> list = [] {
        std::vector<Adaptation> l = {
            {QStringLiteral("DBRadioGroup2"), Adaptation::Hide},
            {QStringLiteral("GroupBox121"), Adaptation::Show},
            {QStringLiteral("GroupBox37"), Adaptation::Show},
            {QStringLiteral("DBRadioGroup4"), Adaptation::Hide},
            {QStringLiteral("GroupBox11"), Adaptation::Hide},
            {QStringLiteral("GroupBox76"), Adaptation::Hide},
            {QStringLiteral("DBCheckBox36"), Adaptation::Disable},
            {QStringLiteral("DBCheckBox37"), Adaptation::Disable},
            {QStringLiteral("GroupBox55"), Adaptation::Show},
            {QStringLiteral("DBCheckBox10"), Adaptation::Enable},
            {QStringLiteral("GroupBox99"), Adaptation::Show},
            {QStringLiteral("GroupBox98"), Adaptation::Show},
            {QStringLiteral("GroupBox141"), Adaptation::Hide},
            {QStringLiteral("GroupBox45"), Adaptation::Hide},
            {QStringLiteral("GroupBox80"), Adaptation::Show},
            {QStringLiteral("GroupBox46"), Adaptation::Hide},
        };
        // These are the last four boxes of both squawk columns, which buildSiren binds to the
        // fields ending in Pz5 to Pz8. With them hidden, Pz1 to Pz4 remain on each side.
        for (const char *name : {"DBCheckBox25", "DBCheckBox26", "DBCheckBox27", "DBCheckBox28",
                                 "DBCheckBox33", "DBCheckBox41", "DBCheckBox48", "DBCheckBox49"})
            l.push_back({QString::fromLatin1(name), Adaptation::Hide});
        return l;
    }();
    return list;
}

void ParameterPages::installationOpened()
{
    if (!m_form) return;
    // The returned names are not used here; an entry without a match simply does nothing.
    ApplyAdaptations(m_form, OpenedAdaptations());
    // The host is set by the make function in Entry. An object constructed directly has none, and
    // the tabs are then left as they are.
    if (m_host) {
        m_host->setPageVisible(18, true); // priority vectors
        m_host->setPageVisible(14, true); // PSTN
    }
}

// Gives null without a form as well as without a sheet of that name; the tests in the constructor
// rest on this.
QWidget *ParameterPages::sheet(const char *name) const
{
    return m_form ? m_form->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Page 5 "OTROS PARAMETROS"

void ParameterPages::buildTamper(QWidget *s)
{
    ds::DataSource *src = &m_dm.DataSource_ParVari;
    SheetGrid grid(s, 3);
    QWidget *p = grid.parent();

    // GroupBox76 starts visible and is hidden by OpenedAdaptations when an installation is opened;
    // its cell at row 0, column 0 then stays empty. In these forms a row with one widget spans
    // both columns, while a row with two puts the first in the label column.
    QGroupBox *g76 = FormGroup(p, "GroupBox76");
    form(g76)->addRow(PostingCombo(g76, "DBComboBox18", src, "_TipoTamperLinea", {}));
    form(g76)->addRow(PlainLabel(g76, "Label8"), onOffBox(g76, "DBCheckBox35", src, "_TamperLinea"));
    grid.add(g76);

    QGroupBox *g68 = FormGroup(p, "GroupBox68");
    form(g68)->addRow(onOffBox(g68, "DBCheckBox16", src, "_InserimentoRapido"));
    grid.add(g68);

    QGroupBox *g37 = FormGroup(p, "GroupBox37");
    form(g37)->addRow(onOffBox(g37, "DBCheckBox38", src, "_VivaVoce"));
    grid.add(g37);

    QGroupBox *g9 = FormGroup(p, "GroupBox9");
    form(g9)->addRow(onOffBox(g9, "DBCheckBox6", src, "_Manutenzione"));
    grid.add(g9);

    QGroupBox *g135 = FormGroup(p, "GroupBox135");
    form(g135)->addRow(PlainLabel(g135, "Label15"), onOffBox(g135, "DBCheckBox34", src, "_TampeCentrale"));
    form(g135)->addRow(PlainLabel(g135, "Label20"),
                       onOffBox(g135, "DBCheckBox17", src, "_TamperPeriferiche"));
    grid.add(g135);
}

void ParameterPages::buildSiren(QWidget *s)
{
    ds::DataSource *src = &m_dm.DataSource_ParVari;
    SheetGrid grid(s, 3);
    QWidget *p = grid.parent();

    QGroupBox *g126 = FormGroup(p, "GroupBox126");
    form(g126)->addRow(onOffBox(g126, "DBCheckBox19", src, "_SirenaInTastiera"));
    grid.add(g126);

    // GroupBox140 holds GroupBox141 and GroupBox142, and GroupBox141 holds GroupBox134 with the
    // timing combos. This nesting lets OpenedAdaptations hide the timing part by one name and
    // leave GroupBox142 on the sheet.
    QGroupBox *g140 = FormGroup(p, "GroupBox140");
    QGroupBox *g141 = FormGroup(g140, "GroupBox141");
    QGroupBox *g134 = FormGroup(g141, "GroupBox134");
    // The bounds are inclusive, so the two lists up to 240 have 241 entries and the cycle list has
    // 33, with 0 as a choice in all three.
    form(g134)->addRow(PlainLabel(g134, "Label7"),
                       PostingCombo(g134, "DBComboBox17", src, "_TempoSirena", Numbers(240)));
    form(g134)->addRow(PlainLabel(g134, "Label4"),
                       PostingCombo(g134, "DBComboBox16", src, "_CicliSirena", Numbers(32)));
    form(g134)->addRow(PlainLabel(g134, "Label3"),
                       PostingCombo(g134, "DBComboBox15", src, "_PausaSirena", Numbers(240)));
    form(g141)->addRow(g134);
    QGroupBox *g142 = FormGroup(g140, "GroupBox142");
    form(g142)->addRow(box(g142, "DBCheckBox114", src, "_InsVisivo"));
    form(g142)->addRow(box(g142, "DBCheckBox115", src, "_InsSonoro"));
    form(g142)->addRow(box(g142, "DBCheckBox116", src, "_MemVisiva"));
    // This box stays bound to _MemSonora although it is not shown. OpenedAdaptations has no entry
    // for it, so opening an installation does not bring it back.
    DBCheckBox *hidden = box(g142, "DBCheckBox117", src, "_MemSonora");
    form(g142)->addRow(hidden);
    hidden->hide();
    form(g140)->addRow(g141);
    form(g140)->addRow(g142);
    grid.add(g140);

    QGroupBox *g131 = FormGroup(p, "GroupBox131");
    QGroupBox *g103 = FormGroup(g131, "GroupBox103");
    // Position k belongs to field number k + 1, so the order matters. The names are listed because
    // they cannot be counted up: the remote column jumps from DBCheckBox33 to DBCheckBox41. For k
    // = 4 the pair is DBCheckBox25 on _Sqk_Local_Pz5 and DBCheckBox33 on _Sqk_Remote_Pz5.
    const char *const local[8] = {"DBCheckBox21", "DBCheckBox22", "DBCheckBox23", "DBCheckBox24",
                                  "DBCheckBox25", "DBCheckBox26", "DBCheckBox27", "DBCheckBox28"};
    const char *const remote[8] = {"DBCheckBox29", "DBCheckBox30", "DBCheckBox31", "DBCheckBox32",
                                   "DBCheckBox33", "DBCheckBox41", "DBCheckBox48", "DBCheckBox49"};
    QGroupBox *g133 = FormGroup(g131, "GroupBox133");
    for (int k = 0; k < 8; ++k) {
        // The named byte arrays keep the characters alive while box reads the pointers. It makes
        // its own strings from them, so they may go at the end of the round.
        const QByteArray lf = QStringLiteral("_Sqk_Local_Pz%1").arg(k + 1).toLatin1();
        const QByteArray rf = QStringLiteral("_Sqk_Remote_Pz%1").arg(k + 1).toLatin1();
        form(g103)->addRow(box(g103, local[k], src, lf.constData()));
        form(g133)->addRow(box(g133, remote[k], src, rf.constData()));
    }
    // A carrier widget sets the two columns side by side in a single form row. Its grid becomes
    // the way they are parented, in place of GroupBox131; the adaptations still reach the boxes
    // because findChildren searches every level.
    auto *squawkRow = new QWidget(g131);
    auto *sl = new QGridLayout(squawkRow);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(g103, 0, 0);
    sl->addWidget(g133, 0, 1);
    form(g131)->addRow(squawkRow);
    QGroupBox *g136 = FormGroup(g131, "GroupBox136");
    form(g136)->addRow(PostingCombo(g136, "DBComboBox39", src, "_Sqk_Time", SquawkTimeTexts().items()));
    form(g131)->addRow(g136);
    grid.add(g131);
}

void ParameterPages::buildEn50131(QWidget *s)
{
    ds::DataSource *src = &m_dm.DataSource_ParVari;
    SheetGrid grid(s, 3);
    QWidget *p = grid.parent();

    QGroupBox *en = FormGroup(p, "GroupBox_EN50131", "EN50131");
    form(en)->addRow(onOffBox(en, "DBCheckBox39", src, "_EN50131"));
    grid.add(en);

    QGroupBox *g50 = FormGroup(p, "GroupBox50");
    form(g50)->addRow(PostingCombo(g50, "DBComboBox23", src, "_CicliAutoesc", Numbers(10)));
    grid.add(g50);

    QGroupBox *g53 = FormGroup(p, "GroupBox53");
    form(g53)->addRow(onOffBox(g53, "DBCheckBox11", src, "_VisualizzaStatoImp"));
    grid.add(g53);

    QGroupBox *g106 = FormGroup(p, "GroupBox106");
    form(g106)->addRow(onOffBox(g106, "DBCheckBox10", src, "_VisualizzaZone"));
    grid.add(g106);

    QGroupBox *g101 = FormGroup(p, "GroupBox101");
    form(g101)->addRow(PostingCombo(g101, "DBComboBox22", src, "_TimeNo220", Numbers(240)));
    grid.add(g101);

    // The group gets its items here and is hidden at once, and OpenedAdaptations hides it again on
    // each opening. It takes the last cell, so no other group is left standing behind a gap.
    DBRadioGroup *battery = radioGroup(p, "DBRadioGroup2", src, "_RicaricaBatteria", {"0", "1"}, 0);
    grid.add(battery);
    battery->hide();
}

void ParameterPages::buildDialer(QWidget *s)
{
    ds::DataSource *src = &m_dm.DataSource_ParVari;
    SheetGrid grid(s, 3);
    QWidget *p = grid.parent();

    QGroupBox *g100 = FormGroup(p, "GroupBox100");
    form(g100)->addRow(PlainLabel(g100, "Label44"),
                       PostingCombo(g100, "DBComboBox19", src, "_LifeTestHourStart", Numbers(23)));
    form(g100)->addRow(PlainLabel(g100, "Label48"),
                       PostingCombo(g100, "DBComboBox51", src, "_LifeTestMinStart", Numbers(59)));
    grid.add(g100);

    QGroupBox *g1 = FormGroup(p, "GroupBox1");
    form(g1)->addRow(PlainLabel(g1, "Label45"),
                     PostingCombo(g1, "DBComboBox48", src, "_LifeTestDay", Numbers(10)));
    form(g1)->addRow(PlainLabel(g1, "Label46"),
                     PostingCombo(g1, "DBComboBox49", src, "_LifeTestHour", Numbers(23)));
    // The field name is spelled unlike its neighbours _LifeTestDay and _LifeTestHour. It is the
    // key that binds the combo to its field, so it cannot be changed here alone.
    form(g1)->addRow(PlainLabel(g1, "Label47"),
                     PostingCombo(g1, "DBComboBox50", src, "_LifeTesMin", Numbers(59)));
    grid.add(g1);

    QGroupBox *g99 = FormGroup(p, "GroupBox99");
    form(g99)->addRow(PostingCombo(g99, "DBComboBox20", src, "_SquilliRisposta", Numbers(10)));
    grid.add(g99);

    QGroupBox *g98 = FormGroup(p, "GroupBox98");
    form(g98)->addRow(PostingCombo(g98, "DBComboBox21", src, "_DelayEventi", Numbers(240)));
    grid.add(g98);

    // GroupBox86 and GroupBox94 are placed last, so hiding them leaves no gap before another
    // group. Their boxes stay bound to their fields, and OpenedAdaptations also disables both.
    QGroupBox *g86 = FormGroup(p, "GroupBox86");
    form(g86)->addRow(onOffBox(g86, "DBCheckBox37", src, "_SquilloPassante"));
    grid.add(g86);
    g86->hide();
    QGroupBox *g94 = FormGroup(p, "GroupBox94");
    form(g94)->addRow(onOffBox(g94, "DBCheckBox36", src, "_AccettaChiamate"));
    grid.add(g94);
    g94->hide();
}

void ParameterPages::buildRadio(QWidget *s)
{
    ds::DataSource *src = &m_dm.DataSource_ParVari;
    SheetGrid grid(s, 3);
    QWidget *p = grid.parent();
    // No items are passed, so radioGroup sets neither the list nor a shown index. Once an
    // installation is opened this group and GroupBox11 are hidden, which leaves GroupBox77 alone
    // on the sub-page.
    grid.add(radioGroup(p, "DBRadioGroup4", src, "_TipoApprendimento"));
    QGroupBox *g77 = FormGroup(p, "GroupBox77");
    form(g77)->addRow(onOffBox(g77, "DBCheckBox40", src, "_SaturazioneRadio"));
    grid.add(g77);
    QGroupBox *g11 = FormGroup(p, "GroupBox11");
    form(g11)->addRow(onOffBox(g11, "DBCheckBox2", src, "_DisturboRadio"));
    grid.add(g11);
}

void ParameterPages::buildDateTime(QWidget *s)
{
    SheetGrid grid(s, 3);
    QGroupBox *g156 = FormGroup(grid.parent(), "GroupBox156");
    form(g156)->addRow(box(g156, "DBCheckBox82", &m_dm.DataSource_ParVari, "_Ora_legale"));
    grid.add(g156);
}

// ---------------------------------------------------------------------------------------------
// Page 12 "BLOQUEO DEL ARMADO"

void ParameterPages::buildArmingBlock(QWidget *s)
{
    ds::DataSource *src = &m_dm.DataSource_ParVari;
    SheetGrid grid(s, 3);
    QWidget *p = grid.parent();
    // One table row makes one group with one box and its field. The nine rows fill a square of
    // three by three in this order, so a row inserted in the middle shifts the groups after it.
    const struct
    {
        const char *group;
        const char *box;
        const char *field;
    } blocks[] = {
        {"GroupBox91", "DBCheckBox42", "_BLKNO220"},
        {"GroupBox92", "DBCheckBox43", "_BLKbatteria"},
        {"GroupBox97", "DBCheckBox47", "_BLKGSM"},
        {"GroupBox55", "DBCheckBox7", "_BLKPSTN"},
        {"GroupBox102", "DBCheckBox107", "_BLKNORadioActiv"},
        {"GroupBox119", "DBCheckBox12", "_BLKGuastoInterconnessione"},
        {"GroupBox96", "DBCheckBox46", "_BLKTamperPeriferica"},
        {"GroupBox95", "DBCheckBox45", "_BLKTamperLinea"},
        {"GroupBox93", "DBCheckBox44", "_BLKTamper"},
    };
    for (const auto &b : blocks) {
        QGroupBox *g = FormGroup(p, b.group);
        form(g)->addRow(onOffBox(g, b.box, src, b.field));
        grid.add(g);
    }
}

// ---------------------------------------------------------------------------------------------
// Page 14 "PSTN"

void ParameterPages::buildPstn(QWidget *s)
{
    // Pages 14, 16 and 18 bind to DataSource_Tarnovelle, pages 5 and 12 to DataSource_ParVari. A
    // control moved between these two sets of pages must keep its own source, not take the local
    // src.
    ds::DataSource *src = &m_dm.DataSource_Tarnovelle;
    SheetGrid grid(s, 3);
    QWidget *p = grid.parent();

    QGroupBox *g56 = FormGroup(p, "GroupBox56");
    form(g56)->addRow(onOffBox(g56, "DBCheckBox8", src, "_PSTN_LineControl"));
    grid.add(g56);

    QGroupBox *g36 = FormGroup(p, "GroupBox36");
    form(g36)->addRow(onOffBox(g36, "DBCheckBox4", src, "_PSTN_DialtoneControl"));
    form(g36)->addRow(PlainLabel(g36, "Label43"),
                      PostingCombo(g36, "DBComboBox41", src, "_PSTN_CallDelay", CallDelayTexts().items()));
    grid.add(g36);

    QGroupBox *g29 = FormGroup(p, "GroupBox29");
    form(g29)->addRow(onOffBox(g29, "DBCheckBox3", src, "_PSTN_Notify"));
    grid.add(g29);

    QGroupBox *g46 = FormGroup(p, "GroupBox46");
    form(g46)->addRow(PostingCombo(g46, "DBComboBox8", src, "_PSTN_ContactIdPriority", {}));
    grid.add(g46);

    QGroupBox *g45 = FormGroup(p, "GroupBox45");
    form(g45)->addRow(PostingCombo(g45, "DBComboBox4", src, "_PSTN_VoicePriority", {}));
    grid.add(g45);
    // Hidden from the start, whereas GroupBox46 before it is hidden only when an installation is
    // opened. Both combos stay bound to their priority fields.
    g45->hide();

    QGroupBox *g80 = FormGroup(p, "GroupBox80");
    form(g80)->addRow(
        PostingCombo(g80, "DBComboBox27", src, "_PSTN_SkypSegretery", AnswerMachineSkipTexts().items()));
    grid.add(g80);

    QGroupBox *g105 = FormGroup(p, "GroupBox105");
    form(g105)->addRow(PostingCombo(g105, "DBComboBox26", src, "_PSTN_AmpDTMF", {"0", "1"}));
    grid.add(g105);

    QGroupBox *g52 = FormGroup(p, "GroupBox52");
    form(g52)->addRow(
        PostingCombo(g52, "DBComboBox25", src, "_PSTN_PauseRingB", RingbackPauseTexts().items()));
    grid.add(g52);

    QGroupBox *g47 = FormGroup(p, "GroupBox47");
    form(g47)->addRow(onOffBox(g47, "DBCheckBox5", src, "_PSTN_CtrlRingB"));
    grid.add(g47);
}

// ---------------------------------------------------------------------------------------------
// Page 16 "CONFIGURACION DE RED"

void ParameterPages::buildNetwork(QWidget *s)
{
    ds::DataSource *src = &m_dm.DataSource_Tarnovelle;
    SheetGrid grid(s, 3);
    QWidget *p = grid.parent();

    QGroupBox *g116 = FormGroup(p, "GroupBox116");
    // The switches are kept as members because their handlers also run without a click, from the
    // constructor and from the record watch, and then need the box itself rather than a signal's
    // sender.
    m_dhcp = box(g116, "DBCheckBox13", src, "_Net_DHCP", "DHCP");
    m_gprs = onOffBox(g116, "DBCheckBox20", src, "_Net_GPRS_Enable");
    form(g116)->addRow(m_dhcp);
    form(g116)->addRow(QStringLiteral("GPRS"), m_gprs);
    grid.add(g116);

    QGroupBox *g121 = FormGroup(p, "GroupBox121");
    const struct
    {
        const char *label;
        const char *edit;
        const char *field;
    } lan[] = {{"Label6", "DBEdit3", "_Net_LocalIPAddress"},
               {"Label9", "DBEdit4", "_Net_LocalSubAddress"},
               {"Label10", "DBEdit5", "_Net_LocalGwAddress"},
               {"Label11", "DBEdit6", "_Net_DNS1"},
               {"Label12", "DBEdit7", "_Net_DNS2"}};
    for (const auto &l : lan) {
        DBEdit *e = FieldEdit(g121, l.edit, src, l.field);
        // A dotted IPv4 address has at most 15 characters, four groups of three digits and three
        // dots, so it fits the limit of 16.
        e->setMaxChars(16);
        form(g121)->addRow(PlainLabel(g121, l.label), e);
    }
    grid.add(g121);

    QGroupBox *g120 = FormGroup(p, "GroupBox120");
    form(g120)->addRow(PlainLabel(g120, "Label1"), FieldEdit(g120, "DBEdit1", src, "_Net_UserName"));
    DBEdit *secret = FieldEdit(g120, "DBEdit2", src, "_Net_PSW");
    secret->setSecret(true, true);
    form(g120)->addRow(PlainLabel(g120, "Label5"), secret);
    form(g120)->addRow(PlainLabel(g120, "Label40"), FieldEdit(g120, "DBEdit33", src, "_NomeSistema"));
    DBEdit *token = FieldEdit(g120, "DBEdit34", src, "_Net_Token");
    token->setSecret(true, true);
    form(g120)->addRow(QStringLiteral("TOKEN"), token);
    grid.add(g120);

    QGroupBox *g2 = FormGroup(p, "GroupBox2");
    // The cloud switch has a group of its own, outside the three groups it controls. Inside one of
    // them, switching it off would disable the switch itself and it could not be switched on
    // again.
    m_cloud = box(g2, "DBCheckBox50", src, "_Net_Cloud_Enable");
    form(g2)->addRow(m_cloud);
    grid.add(g2);

    QGroupBox *g122 = FormGroup(p, "GroupBox122");
    DBEdit *cloudName = FieldEdit(g122, "DBEdit8", src, "_Net_CloudName");
    DBEdit *url1 = FieldEdit(g122, "DBEdit9", src, "_Net_URL1");
    // The panel keeps 63 characters of each.
    cloudName->setMaxChars(63);
    url1->setMaxChars(63);
    form(g122)->addRow(PlainLabel(g122, "Label13"), cloudName);
    form(g122)->addRow(PlainLabel(g122, "Label14"), url1);
    QLabel *l16 = PlainLabel(g122, "Label16");
    DBEdit *url2 = FieldEdit(g122, "DBEdit10", src, "_Net_URL2");
    QLabel *l17 = PlainLabel(g122, "Label17");
    DBEdit *url3 = FieldEdit(g122, "DBEdit11", src, "_Net_URL3");
    form(g122)->addRow(l16, url2);
    form(g122)->addRow(l17, url3);
    // Rows count from 0 in the order of the addRow calls: 0 is the cloud name, 1 the first URL, 2
    // and 3 the second and third URL. A row added above these two would shift the numbers and hide
    // the wrong ones. The edits remain bound while hidden.
    form(g122)->setRowVisible(2, false);
    form(g122)->setRowVisible(3, false);
    m_warning->guard(cloudName);
    m_warning->guard(url1);
    grid.add(g122);

    QGroupBox *g115 = FormGroup(p, "GroupBox115");
    form(g115)->addRow(box(g115, "DBCheckBox14", src, "_NET_Notify_Ins"));
    form(g115)->addRow(box(g115, "DBCheckBox15", src, "_Net_Notify_Utenti"));
    form(g115)->addRow(box(g115, "DBCheckBox18", src, "_Net_Notify_Allarmi"));
    grid.add(g115);

    QGroupBox *g72 = FormGroup(p, "GroupBox72");
    form(g72)->addRow(PlainLabel(g72, "Label18"), FieldEdit(g72, "DBEdit12", src, "_Net_GPRS_APN"));
    form(g72)->addRow(PlainLabel(g72, "Label19"), FieldEdit(g72, "DBEdit15", src, "_Net_GPRS_UserName"));
    DBEdit *gprsSecret = FieldEdit(g72, "DBEdit16", src, "_Net_GPRS_PSW");
    gprsSecret->setSecret(true, true);
    form(g72)->addRow(PlainLabel(g72, "Label21"), gprsSecret);
    form(g72)->addRow(
        PlainLabel(g72, "Label49"),
        PostingCombo(g72, "DBComboBox40", src, "_Net_GPRS_SetNetwork", GprsNetworkTexts().items()));
    grid.add(g72);

    // The signal is toggled and not clicked because toggled also comes when code changes the check
    // state, so a state set from a record can reach the handlers too. They are connected after the
    // boxes and groups of this page exist.
    connect(m_dhcp, &QCheckBox::toggled, this, &ParameterPages::DBCheckBox13Click);
    connect(m_gprs, &QCheckBox::toggled, this, &ParameterPages::DBCheckBox20Click);
    connect(m_cloud, &QCheckBox::toggled, this, &ParameterPages::DBCheckBox50Click);
    // The groups follow their boxes whenever a record is shown or closed, not only on a change of
    // the boxes' state: a shown record never leaves them out of step with its own switches.
    m_recordWatch = std::make_unique<DatasetWatch>(src->dataSet(), [this](const ds::DatasetEvent &e) {
        // Moving between two records that both have DHCP on changes no box state and so emits no
        // toggled; these two event kinds cover that case. Other kinds are ignored, since a change
        // made on a box arrives through its own signal.
        if (e.kind == ds::DatasetEventKind::Reset || e.kind == ds::DatasetEventKind::Scrolled)
            applyGroupStates();
    });
}

// ---------------------------------------------------------------------------------------------
// Page 18 "VECTORES DE PRIORIDAD"

void ParameterPages::buildPriorities(QWidget *s)
{
    ds::DataSource *src = &m_dm.DataSource_Tarnovelle;
    // One column is enough for the single group of this page; the four radio groups stand side by
    // side in a grid inside it.
    SheetGrid grid(s, 1);
    QGroupBox *g117 = FormGroup(grid.parent(), "GroupBox117");
    auto *row = new QWidget(g117);
    auto *rl = new QGridLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    // The names are listed because DBRadioGroup4 is already taken by the radio sub-page. For k = 0
    // the group is DBRadioGroup3 with the field _Net_Priority1 and the title 1, and k = 3 ends at
    // DBRadioGroup7 with _Net_Priority4.
    const char *const names[4] = {"DBRadioGroup3", "DBRadioGroup5", "DBRadioGroup6", "DBRadioGroup7"};
    for (int k = 0; k < 4; ++k) {
        const QByteArray field = QStringLiteral("_Net_Priority%1").arg(k + 1).toLatin1();
        const QByteArray title = QString::number(k + 1).toLatin1();
        rl->addWidget(radioGroup(row, names[k], src, field.constData(), {}, -1, title.constData()), 0, k);
    }
    form(g117)->addRow(row);
    grid.add(g117);
}

// ---------------------------------------------------------------------------------------------
// Boxes that enable groups

void ParameterPages::applyGroupStates()
{
    // The three handlers enable different groups, so none undoes the work of another. They may run
    // with no box built, and each returns early when its box is null.
    DBCheckBox13Click();
    DBCheckBox20Click();
    DBCheckBox50Click();
}

// The address edits are usable only with a record present and DHCP off. With DHCP on, or with a
// closed or empty dataset, the contents of GroupBox121 are disabled, while the switch in
// GroupBox116 is not touched.
void ParameterPages::DBCheckBox13Click()
{
    if (!m_dhcp) return;
    ds::Dataset *d = m_dhcp->dataSet();
    // The order of the tests matters: a box without a dataset gives false before d is used, and
    // isEmpty is asked only of an active dataset.
    const bool open = d && d->active() && !d->isEmpty();
    setControlsEnabled(m_form->findChild<QGroupBox *>(QStringLiteral("GroupBox121")),
                       open && !m_dhcp->isChecked());
}

// The sense is the reverse of the DHCP handler: the contents of GroupBox72 are usable when the box
// is checked. Without a record they are disabled whatever the box shows.
void ParameterPages::DBCheckBox20Click()
{
    if (!m_gprs) return;
    ds::Dataset *d = m_gprs->dataSet();
    const bool open = d && d->active() && !d->isEmpty();
    // Skipped without a record, so the shared click handling never runs for a closed or empty
    // dataset.
    if (open) DBCheckBoxClick(*m_gprs);
    setControlsEnabled(m_form->findChild<QGroupBox *>(QStringLiteral("GroupBox72")),
                       open && m_gprs->isChecked());
}

// One switch drives three groups. Their labels, edits and boxes are direct children of the groups,
// which is what setControlsEnabled needs to reach them. A group that is not found is passed on as
// null and skipped.
void ParameterPages::DBCheckBox50Click()
{
    if (!m_cloud) return;
    const bool on = m_cloud->isChecked();
    for (const char *name : {"GroupBox115", "GroupBox120", "GroupBox122"})
        setControlsEnabled(m_form->findChild<QGroupBox *>(QString::fromLatin1(name)), on);
}
