// The panel type dialog `TypeCentral`: asks for the model of a new installation.
//
// The catalogue window shows it (not modally) when "Nuevo" is pressed without a model chosen. "OK"
// with a model announces modelAccepted (the catalogue creates the installation: its Button_CreaClick
// runs again and now finds the model), shows the main window and announces closed(true); "Cancel"
// or Escape announces closed(false) and the catalogue window puts itself back as it was. The close box
// does nothing: the dialog closes only through its two buttons.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;

class TTypeCentral : public QDialog
{
    Q_OBJECT
  public:
    explicit TTypeCentral(QWidget *mainWindow, QWidget *parent = nullptr);
    ~TTypeCentral() override;

    // The window the dialog is centred on when the main window is hidden.
    void SetCatalogueWindow(QWidget *catalogue) { m_catalogue = catalogue; }
    void SetMainWindow(QWidget *mainWindow) { m_mainWindow = mainWindow; }

    QComboBox *ComboBox1() const { return m_combo; }
    // A model is chosen when the list index is 1 or more.
    bool ModelChosen() const;
    QString ChosenModel() const;
    void ClearSelection();

    // Handlers.
    void OKBtnClick();
    void CancelBtnClick();

    void reject() override; // Escape: the Cancel logic

  Q_SIGNALS:
    void modelAccepted();
    void closed(bool accepted);

  protected:
    void closeEvent(QCloseEvent *event) override; // FormCloseQuery: always refused
    void showEvent(QShowEvent *event) override;   // centred on the main window

  private:
    QPointer<QWidget> m_catalogue;
    QPointer<QWidget> m_mainWindow;
    QComboBox *m_combo;
    QLabel *m_label;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

extern TTypeCentral *TypeCentral;
