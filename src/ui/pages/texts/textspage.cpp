/*
 * Lists the message words in a two-column grid where only the installer's own words can be typed
 * over. Both the edit rule and the painter go by the number stored in the row, not by its
 * position, so they hold after a title click has sorted the list. Sorting changes the order of the
 * dataset itself, which is why opening an installation puts the order by number back.
 */
#include "ui/pages/texts/textspage.h"

#include "store/datamodule.h"
#include "ui/grid/grid.h"
#include "ui/grid/sortdataset.h"

#include <QLayout>
#include <QVBoxLayout>

namespace {

const QString kNumber = QStringLiteral("_ID");
const QString kWord = QStringLiteral("_Messaggio");
// The fixed words are drawn on this grey.
const QColor kFixedWord{214, 214, 214};

} // namespace

bool TextsPage::OwnWord(const GridRow &row)
{
    const QVariant number = row.value(kNumber);
    if (number.isNull()) return false;
    const int n = number.toInt();
    return n >= kFirstOwnWord && n <= kLastOwnWord;
}

TextsPage::TextsPage(TDM &dm, PageHost &host) : QWidget(host.tabSheet(kPage)), m_dm(dm)
{
    setObjectName(QStringLiteral("TextsPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid43"));
    m_grid->setDataSource(&dm.DataSource_Messaggi);
    GridColumn number;
    number.fieldName = kNumber;
    number.title = QStringLiteral("N°");
    number.width = 40;
    GridColumn word;
    word.fieldName = kWord;
    word.width = 200;
    // Asked row by row, so the right words stay editable in whatever order the list is shown.
    word.rowEditable = [](const GridRow &r) { return OwnWord(r); };
    m_grid->setColumns({number, word});
    // The list has its 187 words: no row is added from the grid.
    m_grid->setAllowInsert(false);
    m_grid->setEditingColumns({kWord});
    m_grid->setCellPainter([this](GridCell &c) { paintVocabulary(c); });
    connect(m_grid, &DBGrid::titleClicked, this, &TextsPage::DBGrid43TitleClick);
    layout->addWidget(m_grid);

    if (QWidget *sheet = host.tabSheet(kPage); sheet && sheet->layout()) sheet->layout()->addWidget(this);
}

TextsPage::~TextsPage() = default;

PageEntry TextsPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("texts");
    e.pages = {kPage};
    e.make = [](PageHost &host) -> MainWindowPage * { return new TextsPage(*host.dataModule(), host); };
    return e;
}

void TextsPage::installationOpened()
{
    // An opened installation shows its words by number, whatever order the page was left in.
    ds::Dataset &messages = m_dm.CDSet_Messaggi;
    // Either a named index or a different index field means another order; a list already sorted
    // by number is left untouched.
    if (!messages.indexName().isEmpty() || messages.indexFieldNames() != kNumber)
        messages.setIndexFieldNames(kNumber);
}

void TextsPage::paintVocabulary(GridCell &cell)
{
    ColoraGriglia(cell);
    if (!m_dm.CDSet_Messaggi.active() || !cell.record.valid()) return;
    const QVariant number = cell.record.value(kNumber);
    if (cell.fieldName() == kWord) {
        DrawFramedCell(cell, cell.text);
        // Only the upper end is tested: 30 keeps the framed cell, 31 is the first to be drawn
        // again on grey.
        if (!number.isNull() && number.toInt() > kLastOwnWord) {
            cell.brush = kFixedWord;
            cell.defaultDraw();
        }
    }
    // The null test matters here, because a missing number converts to 0 and would be painted as
    // word 0. This applies to both columns, unlike the grey of the fixed words.
    if (!number.isNull() && number.toInt() == 0) {
        cell.brush = GridColors::GrayText;
        cell.defaultDraw();
    }
}

void TextsPage::DBGrid43TitleClick(int column)
{
    // The grid reports a column index, which has to be turned into its field name before sorting.
    SortClientDataSet(m_dm.CDSet_Messaggi, m_grid->fieldNameOf(column));
}
