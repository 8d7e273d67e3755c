// Page 0 "USUARIOS": the users `CDSet_Utenti` of the open installation in `DBGrid6` (name, code,
// privilege, partitions 1..4, groups 1..4), the installer code `DBEdit13` in `GroupBox66` and the
// code length `DBRadioGroup1` ("xxxxxx" six digits, "xxxx" four).
//
// Codes never show at rest: the code column and the installer code are masked unless a code is being
// edited or the page's "Mostrar códigos" switch (`CheckBox_MostrarCodigos`) is on. The code column
// shows what the code length lets the panel keep: the whole code with six digits, its first four
// characters (or "----" when it has fewer) with four.
//
//   new UsersPage(*host.dataModule(), host.tabSheet(0), &host.comboDispatch());
#pragma once

#include "ui/dataaware/editors.h"
#include "ui/pages/page.h"

#include <QWidget>

#include <functional>
#include <memory>

class ComboChangeDispatch;
class DBGrid;
class InPlaceCombo;
class QCheckBox;
class QGroupBox;
class TDM;
struct GridCell;

class UsersPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    UsersPage(TDM &dm, QWidget *sheet, ComboChangeDispatch *dispatch = nullptr);
    ~UsersPage() override;

    static PageEntry Entry();
    // An opened installation shows the code length.
    void installationOpened() override;
    // The page has no link rows: the link commands go off when it is shown.
    void shown(int pageIndex) override;
    std::function<void(bool)> setLinkCommandsEnabled;

    DBGrid *usersGrid() const { return m_grid; }
    InPlaceCombo *privilegeCombo() const { return m_privilegeCombo; }
    DBEdit *installerCode() const { return m_installerCode; }
    DBRadioGroup *codeLength() const { return m_codeLength; }
    QCheckBox *showCodesSwitch() const { return m_showCodes; }

    // The text the code column shows for a stored code: by the code-length value (0 six digits,
    // 1 four, anything else nothing), then masked unless `shown`.
    static QString CodeCellText(const QString &code, const QVariant &lengthMode, bool shown);
    // Digits of a code hidden behind "*"; the no-code dashes stay.
    static QString MaskedCode(const QString &code);

    // The digits a code holds in the current mode: 4 or 6.
    int CodeDigits() const;
    // The text of no code in the current mode: "----" or "------".
    QString NoCodeText() const;
    // The edit mask of a code in the current mode: at most four or six digits.
    QString CodeMask() const;
    // Puts the mode's mask on the code column's editor and on the installer code.
    void applyCodeMasks();

    // ---- Handlers (the privilege combo's life cycle is the grid's option controller)
    void DBRadioGroup1Click();
    void setCodesShown(bool shown);

  private:
    void paintUsers(GridCell &cell);
    void usersFocus(int row, int column);
    // A code cleared in an editor becomes the no-code text of the mode.
    void codeChanged(ds::Dataset &dataset, const QString &field, const ds::DatasetEvent &event);

    TDM &m_dm;
    ComboChangeDispatch *m_dispatch = nullptr;
    std::unique_ptr<ComboChangeDispatch> m_ownDispatch;
    QGroupBox *m_usersGroup = nullptr;
    DBGrid *m_grid = nullptr;
    InPlaceCombo *m_privilegeCombo = nullptr;
    QGroupBox *m_installerGroup = nullptr;
    DBEdit *m_installerCode = nullptr;
    DBRadioGroup *m_codeLength = nullptr;
    QCheckBox *m_showCodes = nullptr;
    DatasetWatch m_parVariWatch;
    DatasetWatch m_usersWatch;
    DatasetWatch m_installationWatch;
};
