/*
 * Keeps the operator informed while a transfer holds up the window thread. Whoever runs the
 * transfer calls the TransferProgress methods: ShowProgress brings the window up, AddProgressLine
 * and SetProgressBars change it and repaint at once, and HideProgress takes it away. Closing by
 * hand goes through reject or closeEvent, and both ask FormCloseQuery, which calls the busy test.
 * The two bars keep their own range rules and paint through DrawProgressBar.
 */
#include "ui/linkwindows/progressdialog.h"

#include "ui/linkwindows/progresspainter.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

TSendingDlg *SendingDlg = nullptr;

const QString TSendingDlg::kCaption = QStringLiteral("QJW for (LT560)");

// ---------------------------------------------------------------------------------------------
// TLinkProgressBar

TLinkProgressBar::TLinkProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void TLinkProgressBar::SetMax(int maximum)
{
    maximum = std::max(0, maximum);
    setRange(0, maximum);
    // QProgressBar::setRange resets a value that no longer fits to one below the minimum, hence
    // the test for a negative value: at 50 of 100, SetMax(20) turns the value into -1 and then
    // into 20.
    if (value() > maximum || value() < 0) setValue(maximum);
}

void TLinkProgressBar::SetPosition(int position)
{
    // QProgressBar::setValue ignores a value outside the range, which would leave the old position
    // standing.
    setValue(std::clamp(position, minimum(), maximum()));
}

float TLinkProgressBar::Percent() const
{
    if (maximum() <= 0) return 0.0f;
    return float(100.0 * double(std::max(0, value())) / double(maximum()));
}

void TLinkProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawProgressBar(painter, rect(), font(), Percent(), QString(), style(), this);
}

// ---------------------------------------------------------------------------------------------
// TSendingDlg

TSendingDlg::TSendingDlg(std::function<bool()> isBusy, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_isBusy(std::move(isBusy))
{
    setObjectName(QStringLiteral("SendingDlg"));
    setFixedSize(kClientWidth, kClientHeight);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setUndoRedoEnabled(false);

    m_parts = new TLinkProgressBar(this);
    m_parts->setObjectName(QStringLiteral("ProgressBar2"));
    m_parts->setFixedHeight(17);
    m_spacer = new QWidget(this);
    m_spacer->setObjectName(QStringLiteral("FlowPanel1"));
    m_spacer->setFixedHeight(9);
    m_steps = new TLinkProgressBar(this);
    m_steps->setObjectName(QStringLiteral("ProgressBar1"));
    m_steps->setFixedHeight(17);
    m_steps->SetMax(kStepMaximum);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_parts);
    layout->addWidget(m_spacer);
    layout->addWidget(m_steps);

    // FormCreate.
    setWindowTitle(kCaption);

    // Only the first dialog registers itself, and the destructor clears the pointer only when it
    // is its own.
    if (!SendingDlg) SendingDlg = this;
}

TSendingDlg::~TSendingDlg()
{
    if (SendingDlg == this) SendingDlg = nullptr;
}

QStringList TSendingDlg::Lines() const
{
    const QString text = m_memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TSendingDlg::ShowProgress()
{
    // A window already on screen stays where the user moved it and keeps its lines.
    if (!isVisible()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // The transfer blocks the window thread between parts: paint now.
    repaint();
}

void TSendingDlg::HideProgress()
{
    // Goes past FormCloseQuery, so the program can hide the dialog even while the busy test holds.
    hide();
}

void TSendingDlg::AddProgressLine(const QString &line)
{
    m_memo->appendPlainText(line);
    if (isVisible()) m_memo->viewport()->repaint();
}

void TSendingDlg::SetProgressBars(int stepMax, int stepPosition, int partMax, int partPosition)
{
    // Each maximum goes before its position, because SetPosition clamps to the maximum in force:
    // position 40 set under an old maximum of 20 would end as 20.
    m_steps->SetMax(stepMax);
    m_steps->SetPosition(stepPosition);
    m_parts->SetMax(partMax);
    m_parts->SetPosition(partPosition);
    if (isVisible()) {
        m_steps->repaint();
        m_parts->repaint();
    }
}

bool TSendingDlg::FormCloseQuery() const
{
    return !(m_isBusy && m_isBusy());
}

void TSendingDlg::reject()
{
    if (FormCloseQuery()) QDialog::reject();
}

void TSendingDlg::FormShow()
{
    m_memo->clear();
}

void TSendingDlg::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; clearing then would lose the lines of a running transfer.
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void TSendingDlg::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
