// Page 4 "TELEFONOS": the phone book `CDSet_Phone` of the open installation in `DBGrid3` (sub-page
// `TabSheet29` "TELEFONOS") and the dialler's call parameters (sub-page `TabSheet30` "PARAMETROS DE
// LLAMADA").
//
// The phone book: label, PSTN and GSM prefixes and number are typed in place (the editing switch;
// the prefixes and the number take only the characters the panel keeps: digits, and "+" in the
// number); the four option columns are check boxes, a click toggles the current row only. The
// prefix and option columns show once an installation is opened.
//
// The call parameters, one edit per field of `CDSet_ParVari` (numbers 0..255, as the panel keeps
// them), written on Enter and when the edit is left:
//   GroupBox69  "INTENTOS DE LLAMADA"               DBEdit_NumTentativi      _NumTentativiChiamate
//   GroupBox107 "TIEMPO ENTRE INTENTOS DE LLAMADA"  DBEdit_TempoTentativi    _TempoTentativiChiamate
//   GroupBox109 "REPETICIÓN MENSAJE"                DBEdit_RipetizioneMsg    _RipetizioneMessaggio
//   GroupBox108 "ESPERANDO RESPUESTA"               DBEdit_AttesaRisposta    _AttesaRisposta
//   GroupBox67  "RESET CODIGO DE LLAMADA"           DBEdit14                 CDSet_Tarnovelle._PswReset
// The call-reset code is edited with password echo and a show toggle; its box shows once an
// installation is opened.
#pragma once

#include "ui/pages/page.h"

#include <QWidget>

class DBEdit;
class DBGrid;
class QGroupBox;
class TDM;
struct GridCell;

class PhonesPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    PhonesPage(TDM &dm, PageHost &host);
    ~PhonesPage() override;

    static PageEntry Entry();
    void installationOpened() override;
    void subPageChanged(QTabWidget *pageControl, int index) override;

    DBGrid *phoneGrid() const { return m_grid; }
    DBEdit *resetCode() const { return m_resetCode; }
    DBEdit *callParameter(int i) const { return m_callEdits[i]; } // 0..3 in the order above

    // DBGrid3CellClick: on an option column, the current row's Boolean inverted, its _ID set to its
    // record number, posted. No other row changes.
    void DBGrid3CellClick(int column);

  private:
    void paintPhones(GridCell &cell);

    TDM &m_dm;
    PageHost &m_host;
    DBGrid *m_grid = nullptr;
    DBEdit *m_callEdits[4] = {};
    QGroupBox *m_resetGroup = nullptr;
    DBEdit *m_resetCode = nullptr;
};
