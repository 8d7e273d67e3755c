/*
 * Lets the user pick a panel model from the SupportedPanelModels list and reports the outcome
 * through signals, not a return value. OK without a valid choice shows a message and keeps the
 * dialog open; with one it hides, emits modelAccepted and then closed(true). Cancel and Escape
 * share one path that clears the choice and emits closed(false). The dialog is hidden, not
 * destroyed, so the same instance can be shown again.
 */
#include "ui/catalogue/paneltypedialog.h"

#include "platform/ui/dialogs.h"
#include "store/capacities.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

TTypeCentral *TypeCentral = nullptr;

TTypeCentral::TTypeCentral(QWidget *mainWindow, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TypeCentral"));
    setModal(false);
    setFixedSize(311, 119);
    // The caption is the main window's, which is still empty when this dialog is made.
    setWindowTitle(mainWindow ? mainWindow->windowTitle() : QString());

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 8, 295, 73);

    m_label = new QLabel(QStringLiteral("Tipo de central"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(24, 34, 130, 20);

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("ComboBox1"));
    m_combo->setGeometry(160, 32, 126, 24);
    m_combo->addItems(SupportedPanelModels());
    // Filling an empty combo selects its first entry, so the selection is taken back to none.
    m_combo->setCurrentIndex(-1);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setGeometry(8, 88, 75, 25);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_cancel->setGeometry(228, 88, 75, 25);

    connect(m_ok, &QPushButton::clicked, this, &TTypeCentral::OKBtnClick);
    connect(m_cancel, &QPushButton::clicked, this, &TTypeCentral::CancelBtnClick);
    // The first instance made becomes the global one; the destructor clears the pointer only for
    // that instance.
    if (!TypeCentral) TypeCentral = this;
}

TTypeCentral::~TTypeCentral()
{
    if (TypeCentral == this) TypeCentral = nullptr;
}

bool TTypeCentral::ModelChosen() const
{
    return m_combo->currentIndex() >= 1;
}

QString TTypeCentral::ChosenModel() const
{
    return ModelChosen() ? m_combo->currentText() : QString();
}

void TTypeCentral::ClearSelection()
{
    m_combo->setCurrentIndex(-1);
}

void TTypeCentral::OKBtnClick()
{
    if (!ModelChosen()) {
        platform::CurrentDialogs().ShowMessage(this, QStringLiteral("Seleccione el tipo de sistema"));
        return;
    }
    // The choice stays in the combo, so a directly connected modelAccepted slot can still read
    // ChosenModel.
    hide();
    Q_EMIT modelAccepted();
    if (m_mainWindow) m_mainWindow->show();
    Q_EMIT closed(true);
}

void TTypeCentral::CancelBtnClick()
{
    ClearSelection();
    Q_EMIT closed(false);
    hide();
}

void TTypeCentral::reject()
{
    CancelBtnClick();
}

void TTypeCentral::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QWidget *over = m_mainWindow && m_mainWindow->isVisible() ? m_mainWindow.data() : nullptr;
    if (!over && m_catalogue && m_catalogue->isVisible()) over = m_catalogue;
    // For a centre at (600, 400) the 311 x 119 dialog moves to (445, 341). With neither window
    // visible its position is left alone.
    if (over) move(over->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TTypeCentral::closeEvent(QCloseEvent *event)
{
    // hide() sends no close event, so both buttons still work.
    event->ignore();
}
