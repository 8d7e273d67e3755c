/*
 * Checks the typed word against the settings file, changes it on request and hands control to
 * OnLoggedIn, or ends the process. The OK button and Enter reach OKBtnClick; the Cancel button,
 * Escape and the close box reach CancelBtnClick. Both paths share m_done, which is set by
 * whichever finishes first and makes later calls of either return at once. A wrong word leaves it
 * unset, so the installer can try again.
 */
#include "ui/startup/login.h"

#include "platform/ui/dialogs.h"
#include "platform/version.h"
#include "store/loginword.h"
#include "store/settings.h"
#include "ui/mainwindow/images.h"
#include "ui/widgets/waitingwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kTitle = QStringLiteral("QJW for (LT560)");

// _Exit runs no destructors or atexit functions and need not write out open streams, so they are
// flushed first.
void EndAtOnce(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

TPW::TPW(QString directory, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_directory(std::move(directory))
{
    setObjectName(QStringLiteral("PW"));
    setWindowIcon(ProgramIcon());
    setFixedSize(300, 150);
    // The leading :: picks the free function; a plain VersionTag() would be the class's getter and
    // return the still empty member.
    m_versionTag = ::VersionTag();
    m_settingsFileName = m_versionTag + QStringLiteral("ES") + QStringLiteral("_QJW.ini");

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setGeometry(16, 14, 268, 18);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(MaxLoginWordLength);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    m_password->setGeometry(16, 36, 268, 24);
    m_password->installEventFilter(this);
    m_change = new QCheckBox(this);
    m_change->setObjectName(QStringLiteral("CheckBox1"));
    m_change->setGeometry(16, 70, 268, 20);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setGeometry(62, 108, 80, 28);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_cancel->setGeometry(158, 108, 80, 28);
    // Keeps Cancel from becoming the default button when it gets the focus.
    m_cancel->setAutoDefault(false);

    // FormCreate: captions.
    setWindowTitle(kTitle);
    m_label->setText(QStringLiteral("Ingrese contreseña"));
    m_ok->setText(QStringLiteral("OK"));
    m_cancel->setText(QStringLiteral("Cancelar"));
    m_change->setText(QStringLiteral("Cambiar contraseña"));

    connect(m_ok, &QPushButton::clicked, this, &TPW::OKBtnClick);
    connect(m_cancel, &QPushButton::clicked, this, &TPW::CancelBtnClick);

    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TPW::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_password->setFocus();
    update();
}

bool TPW::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the word logs in, with or without Shift or Ctrl, exactly once.
            OKBtnClick();
            // Swallows the key; passed on, it could reach the dialog and click the default OK
            // button as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Leaves the loop only with a word that CheckNewLoginWord accepts. Cancelling either box, or a
// mismatch, goes back to the first box, so both entries are made anew.
std::optional<QString> TPW::AskNewWord(QWidget *parent)
{
    platform::Dialogs &dialogs = platform::CurrentDialogs();
    const platform::PromptOptions masked{true, MaxLoginWordLength};
    for (;;) {
        // The box is asked again while it gives no word (cancelling included).
        const std::optional<QString> word =
            dialogs.InputText(parent, kTitle, QStringLiteral("Ingrese nueva contraseña"), QString(), masked);
        // Eight asterisks count as no word and ask again, while seven go on to the second box.
        if (!word || word->isEmpty() || *word == QLatin1String("********")) continue;
        const std::optional<QString> again =
            dialogs.InputText(parent, kTitle, QStringLiteral("Repita nueva contraseña"), QString(), masked);
        if (!again) continue;
        switch (CheckNewLoginWord(*word, *again)) {
        case NewLoginWordCheck::Ok:
            return *word;
        case NewLoginWordCheck::Mismatch:
            dialogs.ShowMessage(parent, QStringLiteral("Las contraseñas no coinciden"));
            break;
        case NewLoginWordCheck::TooLong:
            dialogs.ShowMessage(
                parent,
                QStringLiteral("La contraseña admite como máximo %1 caracteres").arg(MaxLoginWordLength));
            break;
        case NewLoginWordCheck::Empty:
            break;
        }
    }
}

void TPW::OKBtnClick()
{
    if (m_done) return;
    {
        // The inner block releases this reader before a second TIni is made on the same file for
        // the change.
        const TIni ini(m_directory, m_settingsFileName);
        if (!ini.CheckLogin(m_password->text())) {
            m_password->clear();
            platform::CurrentDialogs().ShowMessage(this, QStringLiteral("Clave erronea"));
            return;
        }
    }
    if (m_change->isChecked()) {
        if (const std::optional<QString> word = AskNewWord(this)) {
            TIni ini(m_directory, m_settingsFileName);
            if (!ini.SetLogin(*word)) {
                // The word in force stays the old one; the installer is told why.
                QString text = QStringLiteral("No se pudo guardar la nueva contraseña");
                if (!ini.LastError().isEmpty()) text += QStringLiteral("\r\n") + ini.LastError();
                platform::CurrentDialogs().Ask(this, text, platform::DialogIcon::Error,
                                               platform::DialogButton::Ok);
            }
        }
    }
    // Set before OnLoggedIn runs: from here a close or Escape no longer ends the process.
    m_done = true;
    m_password->clear();
    hide();
    TSplash::AvvioAttesa(nullptr, nullptr, QStringLiteral("Espere por favor..."));
    // The destructor closes the waiting window when the function is left, also by an exception
    // from OnLoggedIn.
    struct CloseWait
    {
        ~CloseWait() { TSplash::FineAttesa(nullptr); }
    } closeWait;
    if (OnLoggedIn) OnLoggedIn();
    // Deletion waits for the event loop, since this call comes from a child button's signal or
    // from the event filter, and both still use the window.
    deleteLater();
}

// When an endProcess set from outside returns, the window stays hidden and m_done keeps this from
// running again.
void TPW::CancelBtnClick()
{
    if (m_done) return;
    m_done = true;
    hide();
    (endProcess ? endProcess : EndAtOnce)(0);
}

// QDialog sends Escape here; the base version would only close the dialog.
void TPW::reject()
{
    CancelBtnClick();
}

void TPW::closeEvent(QCloseEvent *event)
{
    // Ignoring the event leaves the hiding to CancelBtnClick; once m_done is set, a close does
    // nothing.
    event->ignore();
    CancelBtnClick();
}
