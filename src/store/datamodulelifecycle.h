// The data module's creation and destruction: opening or making the catalogue file, creating the
// program's other windows, and saving the catalogue at the end.
//
//   DataModuleLifecycle life(dm, shell);      or (root dataset, shell, program directory) for any tree
//   if (!life.DataModuleCreate()) return DataModuleFailedExitCode;   // the error has been shown
//   ... the program runs; "Guardar" calls life.SaveCatalogue() ...
//   CatalogueResult r = life.DataModuleDestroy(); // posts pending edits, saves to DBPath, closes the root
//   if (!CatalogueReport(r).isEmpty()) show it;  // the caller shows save failures
//
// DataModuleCreate:
//   1. RegDatabase_load: DBPath := the catalogue path of the settings file.
//   2. No path, or no such file: a new empty catalogue "LT560DBTemp" + n + ".cds" in the program
//      directory (never the name of an existing file), no message.
//   3. Otherwise the file is opened; when it cannot be (unreadable, not a catalogue, another structure)
//      the message IncompatibleCatalogueMessage is shown once and a new catalogue is made; the file
//      that failed is left as it was. In every case the settings file then points to DBPath.
//   4..9. The windows are created in their fixed order (catalogue window, connection form, frame trace,
//      transfer progress, panel type dialog, main window); the main window is shown only when the
//      catalogue holds an installation; the catalogue window is shown at every start; the status bar
//      shows DBPath.
//   When the new catalogue cannot be written, or anything else fails, the error is shown, the remaining
//   steps do not run and the result is false: the program then ends with DataModuleFailedExitCode.
//
// SaveCatalogue / DataModuleDestroy post the pending edit of every dataset first; a failing post does
// not stop the save. They show nothing: the caller (the main window) shows CatalogueReport(result)
// whenever it is not empty, so that no failed save or post goes unseen. Destroy clears DBPath.
//
// The store shows nothing itself: boxes and windows go through DataModuleShell, which src/ui implements
// (tests record the calls).
#pragma once

#include "dataset/dataset.h"
#include "store/catalogue.h"

#include <QString>

#include <functional>

class TDM;

// Full path of the open catalogue file; empty at start and after the data module is destroyed.
extern QString DBPath;

// The message of a catalogue file that cannot be opened.
extern const QString IncompatibleCatalogueMessage;

// Exit code of the program when the data module cannot be created.
constexpr int DataModuleFailedExitCode = 1;

// What the data module's creation and destruction need from the windows.
class DataModuleShell
{
  public:
    virtual ~DataModuleShell() = default;

    // A message box with one OK button; lines are separated by "\r\n". Returns when it is closed.
    virtual void ShowMessage(const QString &text) = 0;
    // An error box (the data module cannot be created, a save failed). Returns when it is closed.
    virtual void ShowError(const QString &text) = 0;

    // The windows, created in this order.
    virtual void CreateCatalogueWindow() {}  // Form_Anagrafica
    virtual void CreateConnectionForm() {}   // ComSet
    virtual void CreateFrameTraceWindow() {} // Form1
    virtual void CreateProgressDialog() {}   // SendingDlg
    virtual void CreatePanelTypeDialog() {}  // TypeCentral
    virtual void CreateMainWindow() {}       // Form6

    virtual void HideTaskbarWindow() {} // nothing to do on this platform
    virtual void SetMainWindowVisible(bool visible) { (void)visible; }
    virtual void ShowCatalogueWindow() {}
    virtual void ShowCataloguePath(const QString &path) { (void)path; } // status bar panel 7
};

// The text to show after a save: the write failure and the posts that failed, one per line ("\r\n");
// empty when everything was saved.
QString CatalogueReport(const CatalogueResult &result);

class DataModuleLifecycle
{
  public:
    // The settings file and new catalogues live in programDirectory.
    DataModuleLifecycle(ds::Dataset &root, DataModuleShell &shell, QString programDirectory);
    DataModuleLifecycle(TDM &dm, DataModuleShell &shell, QString programDirectory);
    DataModuleLifecycle(TDM &dm, DataModuleShell &shell); // the program directory

    // DBPath := the settings file's catalogue path / the settings file's catalogue path := DBPath.
    void RegDatabase_load();
    void RegDatabase_save();

    // False when the data module cannot be created; the error has been shown (ShowError).
    bool DataModuleCreate();
    // Saves to DBPath (when a catalogue was opened), closes the root and clears DBPath.
    [[nodiscard]] CatalogueResult DataModuleDestroy();

    // "Guardar": posts every pending edit and writes the catalogue to DBPath.
    [[nodiscard]] CatalogueResult SaveCatalogue();

    const QString &programDirectory() const { return m_directory; }
    CatalogueFile &catalogue() { return m_catalogue; }

    // The settings link; by default the settings file (TIni) of the program directory. Tests may
    // replace them.
    std::function<QString()> readCataloguePath;
    std::function<void(const QString &)> writeCataloguePath;

  private:
    void openOrMakeCatalogue();
    void makeNewCatalogue();

    ds::Dataset &m_root;
    DataModuleShell &m_shell;
    QString m_directory;
    CatalogueFile m_catalogue;
    bool m_created = false;
};
