// The editors of the CONTACT ID page outside its grids: the call parameters below the receivers
// (sub-page TabSheet33) and the account codes (sub-page TabSheet_FPT_Sistema). What the panel keeps
// of them travels in the Contact ID parameters (account codes and part 8 of the parameters).
//
//   GroupBox104 "PARAMETROS DE LLAMADA" (shown once an installation is opened), on CDSet_ParVari:
//     GroupBox113 "MAX INTENTOS"                 DBEdit_IDC_NumTentativi    _IDC_NumTentativi
//     GroupBox_IDC_AttesaRisposta                DBEdit_IDC_AttesaRisposta  _IDC_Attesa_Risposta
//       "ESPERANDO RESPUESTA"
//     GroupBox111 "AMPLITUD DTMF EN GSM"         DBEdit_IDC_AmpImpulso      _IDC_AmpImpulso
//     GroupBox114 "RESTAURACIÓN ZONA"            DBCheckBox_IDC_Ripristino  _IDC_RipristinoZone
//     GroupBox129 "RESTAURACIÓN ZONA RETARDADA"  DBCheckBox9                _IDC_RitardoRipristino
//       (the switch is enabled once an installation is opened)
//   GroupBox49 "CMS PARAMETERS", on CDSet_Tarnovelle:
//     Label32..Label39 "ID PARTICION 1".."8"     DBEdit25..DBEdit32         _ContactID_IDImp1..8
//       (5..8 hidden once an installation is opened)
//
// The numbers take 0..255 (one byte each on the panel); the account codes take up to four of the
// characters the panel keeps in one: digits and the letters A..F, in upper case. Texts and numbers
// are written on Enter and when the edit is left; a switch is written at once.
#pragma once

#include <QObject>

class DBCheckBox;
class DBEdit;
class QGroupBox;
class QLabel;
class QWidget;
class TDM;

class ContactIdEditors : public QObject
{
    Q_OBJECT
  public:
    // Builds the call parameters on `lineSheet` and the account codes on `systemSheet`.
    ContactIdEditors(TDM &dm, QWidget *lineSheet, QWidget *systemSheet);

    void installationOpened();

    QGroupBox *callParameters() const { return m_callGroup; }
    // 0 attempts, 1 answer wait, 2 pulse amplitude.
    DBEdit *callParameter(int i) const { return m_numbers[i]; }
    DBCheckBox *zoneRestore() const { return m_zoneRestore; }
    DBCheckBox *delayedRestore() const { return m_delayedRestore; }
    // Account code k = 1..8 and its label.
    DBEdit *accountCode(int k) const { return m_accounts[k - 1]; }
    QLabel *accountLabel(int k) const { return m_accountLabels[k - 1]; }

  private:
    QGroupBox *m_callGroup = nullptr;
    DBEdit *m_numbers[3] = {};
    DBCheckBox *m_zoneRestore = nullptr;
    DBCheckBox *m_delayedRestore = nullptr;
    DBEdit *m_accounts[8] = {};
    QLabel *m_accountLabels[8] = {};
};
