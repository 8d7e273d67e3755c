/*
 * Shows modal Qt boxes behind the Dialogs interface and decides which service callers get.
 * CurrentDialogs returns the service held in one global pointer, or a shared QtDialogs when none
 * is installed; DialogsOverride swaps that pointer for a scope. Each box is built on the stack,
 * run with exec() and its result translated back, so callers see the program's own button values,
 * an optional text or a file name. The pointer has no lock.
 */
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QtDialogs &RealDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}

// Null stands for the real dialogs. The pointer does not own its target, so an installed service
// must outlive its override.
Dialogs *g_current = nullptr;

QString TitleOrProgram(const QString &title)
{
    if (!title.isEmpty()) return title;
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Tarnovelle") : name;
}

QMessageBox::StandardButton ToStandard(DialogButton b)
{
    switch (b) {
    case DialogButton::Ok:
        return QMessageBox::Ok;
    case DialogButton::Cancel:
        return QMessageBox::Cancel;
    case DialogButton::Yes:
        return QMessageBox::Yes;
    case DialogButton::No:
        return QMessageBox::No;
    case DialogButton::None:
        break;
    }
    return QMessageBox::NoButton;
}

DialogButton FromStandard(int b)
{
    switch (b) {
    case QMessageBox::Ok:
        return DialogButton::Ok;
    case QMessageBox::Cancel:
        return DialogButton::Cancel;
    case QMessageBox::Yes:
        return DialogButton::Yes;
    case QMessageBox::No:
        return DialogButton::No;
    default:
        // Gives None for a result outside the four known buttons; Ask then replaces it with the
        // escape answer.
        return DialogButton::None;
    }
}

QMessageBox::Icon ToIcon(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Information:
        return QMessageBox::Information;
    case DialogIcon::Warning:
        return QMessageBox::Warning;
    case DialogIcon::Error:
        return QMessageBox::Critical;
    case DialogIcon::Question:
        return QMessageBox::Question;
    case DialogIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString QtFilter(const QString &pattern)
{
    if (pattern.isEmpty()) return {};
    // Qt takes the patterns from the parentheses, so "*.cds" becomes "*.cds (*.cds)": the first
    // part is the label, the second the filter.
    return pattern + QStringLiteral(" (") + pattern + QStringLiteral(")");
}

void PrepareFileDialog(QFileDialog &dialog, const FileDialogOptions &options)
{
    if (!options.title.isEmpty()) dialog.setWindowTitle(options.title);
    if (!options.directory.isEmpty()) dialog.setDirectory(options.directory);
    if (!options.filter.isEmpty()) dialog.setNameFilter(QtFilter(options.filter));
    // A pattern such as "*.cds" is no name to preset; the filter already shows it.
    if (!options.fileName.isEmpty() && !options.fileName.contains(QLatin1Char('*')))
        dialog.selectFile(options.fileName);
}

} // namespace

// The result is a button of the set unless the set is empty, which gives Ok. Yes|No gives No, and
// a lone Yes gives Yes because it is the only way out.
DialogButton EscapeAnswer(DialogButtons buttons)
{
    if (buttons.has(DialogButton::Cancel)) return DialogButton::Cancel;
    if (buttons.has(DialogButton::No)) return DialogButton::No;
    if (buttons.has(DialogButton::Ok)) return DialogButton::Ok;
    if (buttons.has(DialogButton::Yes)) return DialogButton::Yes;
    return DialogButton::Ok;
}

QString DisplayText(const QString &text)
{
    QString out = text;
    // Pairs go first: replacing lone "\r" before them would turn "a\r\nb" into "a\n\nb", with an
    // extra empty line.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

Dialogs &CurrentDialogs()
{
    return g_current ? *g_current : RealDialogs();
}

// The old pointer is saved before the body replaces it, so overrides can nest. They must end in
// reverse order, or a destructor restores the wrong service.
DialogsOverride::DialogsOverride(Dialogs &dialogs) : m_previous(g_current)
{
    g_current = &dialogs;
}

DialogsOverride::~DialogsOverride()
{
    g_current = m_previous;
}

void QtDialogs::ShowMessage(QWidget *parent, const QString &text)
{
    Ask(parent, text, DialogIcon::None, DialogButton::Ok);
}

DialogButton QtDialogs::Ask(QWidget *parent, const QString &text, DialogIcon icon, DialogButtons buttons,
                            DialogButton defaultButton, const QString &title)
{
    // An empty set would leave no button to set as default or escape, so it becomes a plain OK
    // box.
    if (buttons.bits() == 0) buttons = DialogButton::Ok;
    QMessageBox box(parent);
    box.setWindowTitle(TitleOrProgram(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(text));
    box.setIcon(ToIcon(icon));
    QMessageBox::StandardButtons standard;
    for (DialogButton b : {DialogButton::Yes, DialogButton::Ok, DialogButton::No, DialogButton::Cancel})
        if (buttons.has(b)) standard |= ToStandard(b);
    box.setStandardButtons(standard);
    DialogButton def = defaultButton;
    // A default that is not in the set counts as none given. For Yes|No with Cancel as default,
    // the search finds Yes first.
    if (def == DialogButton::None || !buttons.has(def)) {
        for (DialogButton b : {DialogButton::Yes, DialogButton::Ok, DialogButton::No, DialogButton::Cancel})
            if (buttons.has(b)) {
                def = b;
                break;
            }
    }
    box.setDefaultButton(ToStandard(def));
    const DialogButton escape = EscapeAnswer(buttons);
    // box.button() finds only buttons already added, so this must come after setStandardButtons.
    box.setEscapeButton(box.button(ToStandard(escape)));
    const int result = box.exec();
    const DialogButton chosen = FromStandard(result);
    return chosen == DialogButton::None ? escape : chosen;
}

std::optional<QString> QtDialogs::InputText(QWidget *parent, const QString &title, const QString &prompt,
                                            const QString &initial, const PromptOptions &options)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(TitleOrProgram(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(DisplayText(prompt));
    dialog.setTextEchoMode(options.masked ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(initial);
    // The labels exist only once the dialog has built its contents, so this follows the setters
    // above. Plain text keeps a prompt with "<b>" in it from being read as markup.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (QLineEdit *edit = dialog.findChild<QLineEdit *>()) {
        // The edit cuts a longer preset too: with a limit of 4, "123456" becomes "1234".
        if (options.maxLength > 0) edit->setMaxLength(options.maxLength);
        if (options.masked)
            edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    }
    // Accepting an empty line returns an empty string, which callers can tell apart from
    // cancelling.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString QtDialogs::OpenFileName(QWidget *parent, const FileDialogOptions &options)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    PrepareFileDialog(dialog, options);
    // The emptiness check guards constFirst(), which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::SaveFileName(QWidget *parent, const FileDialogOptions &options)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    PrepareFileDialog(dialog, options);
    // Dropping the first two characters turns "*.cds" into "cds", so a typed name "a" comes back
    // as "a.cds". Other filters set no suffix.
    if (options.filter.startsWith(QStringLiteral("*."))) dialog.setDefaultSuffix(options.filter.mid(2));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace platform
