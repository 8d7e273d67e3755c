/*
 * Collects trace lines from the link in a list that fills a window of its own. The link reaches it
 * through the TraceSink methods, and the lines pile up in order until a double click, caught by
 * the event filter, clears them.
 */
#include "ui/linkwindows/tracewindow.h"

#include <QEvent>
#include <QListWidget>
#include <QVBoxLayout>

TForm1 *Form1 = nullptr;

const QString TForm1::kCaption = QStringLiteral("Form1");

TForm1::TForm1(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    resize(kClientWidth, kClientHeight);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTextElideMode(Qt::ElideNone);
    // Mouse events of an item view arrive at its viewport, so the filter sits there and not on the
    // list itself.
    m_list->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    if (!Form1) Form1 = this;
}

TForm1::~TForm1()
{
    if (Form1 == this) Form1 = nullptr;
}

QStringList TForm1::Lines() const
{
    QStringList lines;
    lines.reserve(m_list->count());
    for (int i = 0; i < m_list->count(); ++i)
        lines << m_list->item(i)->text();
    return lines;
}

bool TForm1::IsTraceVisible() const
{
    return isVisible();
}

void TForm1::ShowTrace()
{
    show();
    raise();
    // The exchange blocks the window thread: paint the list now.
    m_list->viewport()->repaint();
}

void TForm1::AddTraceLine(const QString &line)
{
    m_list->addItem(line);
}

void TForm1::ListBox1DblClick()
{
    m_list->clear();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ListBox1DblClick();
        // Swallows the double click, so the list does not go on to handle it for an item just
        // deleted.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
