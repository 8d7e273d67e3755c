// The editors of the Contact ID page's network sub-page (TabSheet_FPT_Rete): the two reporting
// receivers of the network path and the monitoring receiver, which the link carries in its CMS
// sections, on the installation record `CDSet_Tarnovelle`.
//
//   GroupBox75  "IP-DOMINIO/PUERTO"
//     Label22 "IP:"                      DBEdit_Net_RemoteAddress1   _Net_GPRS_RemoteAddress1 (48)
//     Label23 "PUERTO:"                  DBEdit_Net_RemotePort1      _Net_GPRS_RemotePort1 (5 digits)
//                                        DBRadioGroup_Net_IP1Proto   _Net_GPRS_IP1Proto (0 TCP, 1 UDP)
//     Label24 "IP:(Backup)"              DBEdit_Net_RemoteAddress2   _Net_GPRS_RemoteAddress2 (48)
//     Label25 "PUERTO:(Backup)"          DBEdit_Net_RemotePort2      _Net_GPRS_RemotePort2 (5 digits)
//                                        DBRadioGroup_Net_IP2Proto   _Net_GPRS_IP2Proto (0 TCP, 1 UDP)
//     Label30 "TIEMPO DE SESION(Sec.):"  DBComboBox_Net_Session      _Net_GPRS_Session_Timeout (20..60)
//                                        DBRadioGroup_Net_Codifica   _Net_ADEMCO_Codifica (0..2)
//   GroupBox127 "JQV LIFE TEST MONITOR"
//     Label26 "IP:"                      DBEdit_Net_MonitorAddress   _Net_GPRS_MonitorAddress (48)
//     Label27 "PUERTO:"                  DBEdit_Net_MonitorPort      _Net_GPRS_MonitorPort (5 digits)
//     Label28 "ID:"                      DBEdit_Net_MonitorID        _Net_GPRS_Monitor_ID (8)
//     Label29 "INTERVALO(Min.):"         DBComboBox_Net_MonitorTime  _Net_GPRS_Monitor_Timeout (0..240)
//   GroupBox128 "PHONE NUM. (SMS BACKUP)"
//     Label31 "N°:"                      DBEdit_Net_SMS              _Net_GPRS_SMS (16)
//
//   new ReportingEditors(dm, sheet);   // owned by the sheet
//
// Every choice is written at once; texts are written when the edit loses the focus or on Enter. The
// ports take the fields' own edit mask (five digits); the other texts stop at their field's size.
#pragma once

#include <QObject>
#include <QStringList>

class QWidget;
class TDM;

class ReportingEditors : public QObject
{
    Q_OBJECT
  public:
    ReportingEditors(TDM &dm, QWidget *sheet);

    // The receivers' coding and protocol choices, as the panel numbers them.
    static const QStringList &CodingTexts();   // "IT GPRS RX", "DC 09 CID", "DC 09 SIA"
    static const QStringList &ProtocolTexts(); // "TCP", "UDP"
    // The session times offered, 20..60 seconds, and the monitor intervals, 0..240 minutes.
    static QStringList SessionTimes();
    static QStringList MonitorTimes();
};
