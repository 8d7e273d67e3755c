// Message boxes, input prompts and file choosers: one small service that every window uses.
//
//   platform::Dialogs &d = platform::CurrentDialogs();
//   d.ShowMessage(this, "Clave erronea");                                   // OK box, no icon
//   if (d.Ask(this, "Desea salir?", DialogIcon::None, DialogButton::Yes | DialogButton::No)
//           == DialogButton::Yes) ...
//   std::optional<QString> word = d.InputText(this, title, prompt, "", {.masked = true, .maxLength = 64});
//   QString name = d.OpenFileName(this, {.directory = dir, .fileName = "*.cds", .filter = "*.cds"});
//
// Texts keep the system's "\r\n" (and lone "\r"); DisplayText turns them into line breaks when a box
// is shown. Every text is shown as plain text, never as rich text. Escape in a box gives the box's
// cancel answer: Cancel when the box has it, otherwise No, otherwise OK.
//
// The program runs with QtDialogs; a test installs a ScriptedDialogs (scripteddialogs.h) for the
// duration of a scope with DialogsOverride, and every window then talks to the script instead.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace platform {

enum class DialogIcon { None, Information, Warning, Error, Question };

enum class DialogButton : int { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };

// A set of buttons (bit mask of DialogButton values).
class DialogButtons
{
  public:
    constexpr DialogButtons() = default;
    constexpr DialogButtons(DialogButton b) : m_bits(int(b)) {}
    constexpr explicit DialogButtons(int bits) : m_bits(bits) {}
    constexpr bool has(DialogButton b) const { return (m_bits & int(b)) != 0; }
    constexpr int bits() const { return m_bits; }
    constexpr bool operator==(const DialogButtons &) const = default;

  private:
    int m_bits = 0;
};

constexpr DialogButtons operator|(DialogButton a, DialogButton b)
{
    return DialogButtons(int(a) | int(b));
}
constexpr DialogButtons operator|(DialogButtons a, DialogButton b)
{
    return DialogButtons(a.bits() | int(b));
}

// The answer a box gives to Escape or to its close box: Cancel, else No, else OK.
DialogButton EscapeAnswer(DialogButtons buttons);

// The text as a box shows it: "\r\n" and lone "\r" become "\n".
QString DisplayText(const QString &text);

struct PromptOptions
{
    bool masked = false; // password echo
    int maxLength = 0;   // 0: no limit
};

struct FileDialogOptions
{
    QString title;     // empty: the platform's own title
    QString directory; // initial folder
    QString fileName;  // preset name (may be a pattern such as "*.cds")
    QString filter;    // a pattern such as "*.cds"; empty: every file
};

class Dialogs
{
  public:
    virtual ~Dialogs() = default;

    // A plain message: OK button, no icon, the program's title.
    virtual void ShowMessage(QWidget *parent, const QString &text) = 0;

    // A message with an icon and a set of buttons; gives the button chosen (the escape answer when
    // the box is closed otherwise). The first button of the set that is in `Yes, Ok, No, Cancel`
    // order is the default unless `defaultButton` names one.
    virtual DialogButton Ask(QWidget *parent, const QString &text, DialogIcon icon, DialogButtons buttons,
                             DialogButton defaultButton = DialogButton::None, const QString &title = {}) = 0;

    // One line of text; nothing when the prompt is cancelled.
    virtual std::optional<QString> InputText(QWidget *parent, const QString &title, const QString &prompt,
                                             const QString &initial, const PromptOptions &options = {}) = 0;

    // A file to open / a file name to save to; the empty text when cancelled. The save chooser asks
    // before it names a file that exists.
    virtual QString OpenFileName(QWidget *parent, const FileDialogOptions &options) = 0;
    virtual QString SaveFileName(QWidget *parent, const FileDialogOptions &options) = 0;
};

// The service the windows use; QtDialogs unless a test installed another one.
Dialogs &CurrentDialogs();

// Installs `dialogs` for the lifetime of this object (the previous service comes back after).
class DialogsOverride
{
  public:
    explicit DialogsOverride(Dialogs &dialogs);
    ~DialogsOverride();
    DialogsOverride(const DialogsOverride &) = delete;
    DialogsOverride &operator=(const DialogsOverride &) = delete;

  private:
    Dialogs *m_previous;
};

// The real boxes (QMessageBox, QInputDialog, QFileDialog), all with plain-text labels.
class QtDialogs : public Dialogs
{
  public:
    void ShowMessage(QWidget *parent, const QString &text) override;
    DialogButton Ask(QWidget *parent, const QString &text, DialogIcon icon, DialogButtons buttons,
                     DialogButton defaultButton = DialogButton::None, const QString &title = {}) override;
    std::optional<QString> InputText(QWidget *parent, const QString &title, const QString &prompt,
                                     const QString &initial, const PromptOptions &options = {}) override;
    QString OpenFileName(QWidget *parent, const FileDialogOptions &options) override;
    QString SaveFileName(QWidget *parent, const FileDialogOptions &options) override;
};

} // namespace platform
