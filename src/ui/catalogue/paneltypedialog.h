// The panel type dialog `TypeCentral`: asks for the model of a new installation.
//
// The catalogue window shows it (not modally) when "Nuevo" is pressed without a model chosen. "OK"
// with a model lets the catalogue create the installation (its Button_CreaClick runs again and now
// finds the model); "Cancel" or Escape puts the catalogue window back as it was. The close box does
// nothing: the dialog closes only through its two buttons.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class TForm_Anagrafica;

class TTypeCentral : public QDialog
{
    Q_OBJECT
  public:
    explicit TTypeCentral(QWidget *mainWindow, QWidget *parent = nullptr);
    ~TTypeCentral() override;

    void SetCatalogueWindow(TForm_Anagrafica *catalogue) { m_catalogue = catalogue; }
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

  protected:
    void closeEvent(QCloseEvent *event) override; // FormCloseQuery: always refused
    void showEvent(QShowEvent *event) override;   // centred on the main window

  private:
    QPointer<TForm_Anagrafica> m_catalogue;
    QPointer<QWidget> m_mainWindow;
    QComboBox *m_combo;
    QLabel *m_label;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

extern TTypeCentral *TypeCentral;
