// The login window `PW`: the program's login word, and a change of it.
//
//   TPW pw(directory);
//   pw.OnLoggedIn = [&] { ...create the data module and the windows... };
//   pw.show();
//
// OK (or Enter in the word, with or without Shift or Ctrl) compares the typed word with the settings
// file's login word (the file is created with the defaults when missing). A wrong word gives
// "Clave erronea" and the window stays. With "Cambiar contraseña" ticked the new word is asked for
// twice, masked; it must not be empty and may have at most 64 characters. Then the window hides, the
// waiting window shows "Espere por favor..." while OnLoggedIn runs, and the login window releases
// itself. Cancel, Escape or the close box end the process with exit code 0.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TPW : public QDialog
{
    Q_OBJECT
  public:
    explicit TPW(QString directory, QWidget *parent = nullptr);

    std::function<void()> OnLoggedIn;
    std::function<void(int)> endProcess; // default: end at once

    const QString &VersionTag() const { return m_versionTag; }
    const QString &SettingsFileName() const { return m_settingsFileName; }

    QLineEdit *Password() const { return m_password; }
    QCheckBox *CheckBox1() const { return m_change; }

    // Handlers.
    void OKBtnClick();
    void CancelBtnClick();
    void reject() override; // Escape

    // Asks for a new login word twice; nothing when the installer cancels the confirmation.
    static std::optional<QString> AskNewWord(QWidget *parent);

  protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QString m_directory;
    QString m_versionTag;
    QString m_settingsFileName;
    QLabel *m_label;
    QLineEdit *m_password;
    QCheckBox *m_change;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_done = false;
};
