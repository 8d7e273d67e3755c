// The catalogue window `Form_Anagrafica`: the installations of the open catalogue file.
//
// The grid `DBGrid1` lists CDSet_Tarnovelle (customer, remote-management phone and code, model index
// and name); below it the customer's edits (DBEdit1 `_NomeCliente`, DBEdit3 `_TelTelegestione`,
// DBEdit2 `_PswTeleGestione`, masked), the address and note memos and the buttons "Nuevo"
// (Button_Crea), "Borrar" (Button_Elimina) and "OK" (Button_Ok). Menu "File": "Import DB"
// (Action2), "Export DB" (Action4), "New Conf." (Action3).
//
// Catalogue files are never lost by a command: importing or starting a new catalogue first saves the
// open one (and stops when that fails); a load is all or nothing; an export or a new catalogue asks
// before it replaces a file that exists, and never replaces the open catalogue.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>

class DBEdit;
class DBGrid;
class MainWindowLink;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class TDM;
class TForm6;
class TTypeCentral;

class TForm_Anagrafica : public QMainWindow
{
    Q_OBJECT
  public:
    struct Env
    {
        TDM *dm = nullptr;
        QString directory;               // the program folder
        MainWindowLink *link = nullptr;  // not owned
        std::function<QString()> dbPath; // DBPath
        std::function<void(const QString &)> setDbPath;
        std::function<void(int)> endProcess; // "Desea salir?" with no main window to close
    };

    explicit TForm_Anagrafica(Env env, QWidget *parent = nullptr);
    ~TForm_Anagrafica() override;

    void SetMainWindow(TForm6 *mainWindow);
    void SetTypeCentral(TTypeCentral *dialog);
    void SetLink(MainWindowLink *link) { m_env.link = link; }
    TForm6 *MainWindow() const;

    DBGrid *DBGrid1() const { return m_grid; }
    bool HasInstallations() const;
    bool CatalogueOpen() const;
    // "Nuevo", "Borrar" and "OK" enabled states; Borrar/OK also carry the customer and memo groups.
    void SetButtons(bool crea, bool elimina, bool ok);

    // Handlers.
    void FormShow();
    void FormHide();
    void FormResize();
    void Button_CreaClick();
    void Button_EliminaClick();
    void Button_OkClick();
    void DBGrid1DblClick();
    void Action2ExecuteImport();
    void Action4ExecuteExport();
    void Action3ExecuteNewConfig();
    bool FormCloseQuery();

  Q_SIGNALS:
    // "OK": the current installation is opened (the main window adapts itself to it).
    void installationOpened();

  protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildUi();
    void setEmptyState();
    void setFilledState();
    void setBusyState();
    void setRest(bool on);
    void postPending();
    QString dbPath() const;
    void setDbPath(const QString &path);
    void storeDbPathInSettings();
    void showDbPathInStatus();
    void report(const QString &text);

    Env m_env;
    QPointer<TForm6> m_main;
    QPointer<TTypeCentral> m_typeCentral;
    DBGrid *m_grid = nullptr;
    DBEdit *m_nome = nullptr;
    DBEdit *m_tel = nullptr;
    DBEdit *m_psw = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QGroupBox *m_customer = nullptr; // GroupBox6
    QGroupBox *m_memos = nullptr;    // GroupBox5
    QPushButton *m_crea = nullptr;
    QPushButton *m_elimina = nullptr;
    QPushButton *m_ok = nullptr;
    QSplitter *m_splitter2 = nullptr;
    QString m_mainCaption;
};

extern TForm_Anagrafica *Form_Anagrafica;
