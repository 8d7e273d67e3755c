// The editors of the pages that hold no grid: "OTROS PARAMETROS" (page 5, six sub-pages),
// "BLOQUEO DEL ARMADO" (12), "PSTN" (14), "CONFIGURACION DE RED" (16) and "VECTORES DE PRIORIDAD" (18).
// They edit `CDSet_ParVari` and the installation record `CDSet_Tarnovelle`.
//
// The editors are built into the main window's tab sheets, found by name under `form` (the main
// window's page control when the page's entry in the list of pages builds them):
//   TabSheet_ParVari_Tamper, TabSheet_ParVari_Sirena, TabSheet_ParVari_EN50131, TabSheet_ParVari_Dialer,
//   TabSheet_ParVari_Radio, TabSheet_ParVari_DataOra, TabSheet14, TabSheet22, TabSheet27, TabSheet43,
//   and the Contact ID page's network sub-page TabSheet_FPT_Rete (pages/network/reportingeditors.h)
// (a sheet that is missing is skipped; a sheet without a layout gets a QVBoxLayout).
//
//   auto *params = new ParameterPages(dm, &form, &dispatch);   // owned by `form`
//
// Every control carries its component name (`DBCheckBox35`, `DBComboBox18`, `GroupBox121`, ...).
// ON/OFF boxes show "ON" in bold when checked and "OFF" otherwise. The LAN address group follows the
// DHCP box, the GPRS group its ON/OFF box, the identification, cloud and notification groups the
// cloud box; with no installation open all of them are disabled. Network and GPRS secrets and the
// token are edited with password echo and a show toggle. DBEdit8 and DBEdit9 warn before the cloud
// parameters are changed.
#pragma once

#include "ui/pages/page.h"

#include <QObject>
#include <QStringList>

#include <memory>

class ComboChangeDispatch;
class CloudParameterWarning;
class DBCheckBox;
class DatasetWatch;
class QGroupBox;
class QWidget;
class TDM;

class ParameterPages : public QObject, public MainWindowPage
{
    Q_OBJECT
  public:
    ParameterPages(TDM &dm, QWidget *form, ComboChangeDispatch *dispatch = nullptr);
    ~ParameterPages() override;

    // The pages' entry in the list of pages (pages 5, 12, 14, 16, 18).
    static PageEntry Entry();
    // An opened installation of the LT560 series: what its panel has and has not (groups shown and
    // hidden, the PSTN and priority vector pages shown).
    void installationOpened() override;
    // What it does to its controls, by name.
    static const std::vector<Adaptation> &OpenedAdaptations();

    // The box handlers that enable groups (run on every change of their box's state).
    void DBCheckBox13Click();
    void DBCheckBox20Click();
    void DBCheckBox50Click();

    CloudParameterWarning *cloudWarning() const { return m_warning; }
    // The whole numbers 0..n as texts.
    static QStringList Numbers(int last);

  private:
    void buildTamper(QWidget *sheet);
    void buildSiren(QWidget *sheet);
    void buildEn50131(QWidget *sheet);
    void buildDialer(QWidget *sheet);
    void buildRadio(QWidget *sheet);
    void buildDateTime(QWidget *sheet);
    void buildArmingBlock(QWidget *sheet);
    void buildPstn(QWidget *sheet);
    void buildNetwork(QWidget *sheet);
    void buildPriorities(QWidget *sheet);
    void applyGroupStates();
    QWidget *sheet(const char *name) const;

    TDM &m_dm;
    QWidget *m_form;
    PageHost *m_host = nullptr;
    ComboChangeDispatch *m_dispatch;
    CloudParameterWarning *m_warning;
    DBCheckBox *m_dhcp = nullptr;
    DBCheckBox *m_gprs = nullptr;
    DBCheckBox *m_cloud = nullptr;
    std::unique_ptr<DatasetWatch> m_recordWatch;
};
