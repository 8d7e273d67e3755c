/*
 * Brings the installation catalogue and the program's windows up at start, and saves and closes
 * the catalogue at the end. DataModuleCreate loads the file named in the settings or makes a new
 * one, then creates the windows through the shell; DataModuleDestroy undoes the data side. The
 * global DBPath carries the path between the steps, and a failed step travels as an exception to
 * DataModuleCreate, which shows it.
 */
#include "store/datamodulelifecycle.h"

#include "platform/appdir.h"
#include "store/datamodule.h"
#include "store/settings.h"

#include <QFileInfo>

#include <stdexcept>

QString DBPath;

const QString IncompatibleCatalogueMessage =
    QStringLiteral("Incompatible base de datos... eliminar or cambiar el nombre del archivo *.cds");

namespace {

// A step of the creation that cannot go on; its text is shown as the error.
class CreationFailed : public std::runtime_error
{
  public:
    explicit CreationFailed(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

  private:
    QString m_text;
};

} // namespace

// The error comes first, then the post errors, which can be present even when the file was
// written. A clean result gives an empty string.
QString CatalogueReport(const CatalogueResult &result)
{
    QStringList lines;
    if (!result.ok()) lines << result.error;
    lines << result.postErrors;
    return lines.join(QStringLiteral("\r\n"));
}

DataModuleLifecycle::DataModuleLifecycle(ds::Dataset &root, DataModuleShell &shell, QString programDirectory)
    : m_root(root), m_shell(shell), m_directory(std::move(programDirectory)), m_catalogue(root)
{
    // Both functions capture this, so they are valid only while this object stays in place.
    readCataloguePath = [this] { return TIni(m_directory).GetPathDatabase(); };
    writeCataloguePath = [this](const QString &path) {
        TIni ini(m_directory);
        // A failed write is shown but not thrown, so the start goes on.
        if (!ini.SetPathDatabase(path)) m_shell.ShowError(ini.LastError());
    };
}

DataModuleLifecycle::DataModuleLifecycle(TDM &dm, DataModuleShell &shell, QString programDirectory)
    : DataModuleLifecycle(dm.CDSet_Tarnovelle, shell, std::move(programDirectory))
{
}

DataModuleLifecycle::DataModuleLifecycle(TDM &dm, DataModuleShell &shell)
    : DataModuleLifecycle(dm.CDSet_Tarnovelle, shell, ProgramDirectory())
{
}

void DataModuleLifecycle::RegDatabase_load()
{
    DBPath = readCataloguePath ? readCataloguePath() : QString();
}

void DataModuleLifecycle::RegDatabase_save()
{
    if (writeCataloguePath) writeCataloguePath(DBPath);
}

void DataModuleLifecycle::makeNewCatalogue()
{
    QString path;
    const CatalogueResult r = m_catalogue.CreateNewIn(m_directory, &path);
    if (!r.ok()) throw CreationFailed(r.error);
    // Set only after success; a failure leaves DBPath as it was.
    DBPath = path;
}

void DataModuleLifecycle::openOrMakeCatalogue()
{
    RegDatabase_load();
    if (DBPath.isEmpty() || !QFileInfo::exists(DBPath)) {
        makeNewCatalogue();
    } else {
        const CatalogueResult r = m_catalogue.Load(DBPath);
        if (r.failure == CatalogueFailure::NotFound) {
            makeNewCatalogue(); // gone between the look and the read: a missing file, no message
        } else if (!r.ok()) {
            m_shell.ShowMessage(IncompatibleCatalogueMessage);
            // Cleared first, so that a failing creation does not leave the incompatible file as
            // the save target.
            DBPath.clear();
            makeNewCatalogue();
        }
    }
    RegDatabase_save();
}

bool DataModuleLifecycle::DataModuleCreate()
{
    try {
        openOrMakeCatalogue();
        if (!m_root.active()) m_root.open(); // the datasets keep no change log: nothing to switch off
        // Set before the windows are made: if one of them throws, DataModuleDestroy still saves
        // the loaded catalogue.
        m_created = true;

        m_shell.CreateCatalogueWindow();
        m_shell.CreateConnectionForm();
        m_shell.CreateFrameTraceWindow();
        m_shell.CreateProgressDialog();
        m_shell.CreatePanelTypeDialog();
        m_shell.CreateMainWindow();
        m_shell.HideTaskbarWindow();
        // With no installation in the catalogue the main window stays hidden.
        m_shell.SetMainWindowVisible(m_root.recordCount() > 0);
        m_shell.ShowCatalogueWindow();
        m_shell.ShowCataloguePath(DBPath);
        return true;
    } catch (const CreationFailed &e) {
        // This handler must precede the one for std::exception, its base class, to show the
        // original QString without conversion.
        m_shell.ShowError(e.text());
    } catch (const ds::DatasetError &e) {
        m_shell.ShowError(e.message());
    } catch (const std::exception &e) {
        m_shell.ShowError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

CatalogueResult DataModuleLifecycle::SaveCatalogue()
{
    return m_catalogue.Save(DBPath);
}

CatalogueResult DataModuleLifecycle::DataModuleDestroy()
{
    CatalogueResult r;
    if (m_created && !DBPath.isEmpty())
        r = m_catalogue.Save(DBPath); // posts first; a failed post is in r.postErrors, the file is written
    // Closing follows the save, which needs the open datasets. With the flag and path reset, a
    // second call writes nothing.
    m_root.close();
    m_created = false;
    DBPath.clear();
    return r;
}
