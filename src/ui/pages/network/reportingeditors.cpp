/*
 * Builds the form of network reporting settings in code: three group boxes in a grid, with every
 * editor bound by field name to the same installation data source. The constructor does all the
 * work. Choice() makes the radio groups, which post as soon as they change, and Range() supplies
 * the numbers offered by the two time combos. The static text lists give the choices in the order
 * of their stored numbers.
 */
#include "ui/pages/network/reportingeditors.h"

#include "store/datamodule.h"
#include "ui/dataaware/editorbuilders.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/gridcombo.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

DBRadioGroup *Choice(QWidget *parent, const char *name, ds::DataSource *source, const char *field,
                     const QStringList &items, const char *title = "")
{
    auto *r = new DBRadioGroup(parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setTitle(QString::fromUtf8(title));
    r->setItems(items);
    // One column per item puts all choices on a single line.
    r->setColumns(int(items.size()));
    r->setDataSource(source);
    r->setDataField(QString::fromLatin1(field));
    // The radio group is also the connection's context, so the lambda goes away with it and never
    // uses a dead pointer.
    QObject::connect(r, &DBRadioGroup::changed, r, [r] { PostWhenEditing(r->dataSet()); });
    return r;
}

// Both ends are included: Range(20, 60) gives 41 texts, "20" to "60". A first above last gives an
// empty list.
QStringList Range(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

const QStringList &ReportingEditors::CodingTexts()
{
    // The position is the value: index 0 is the first coding, 2 the last. Reordering or inserting
    // texts would change the meaning of records already stored.
    static const QStringList texts = {QStringLiteral("IT GPRS RX"), QStringLiteral("DC 09 CID"),
                                      QStringLiteral("DC 09 SIA")};
    return texts;
}

const QStringList &ReportingEditors::ProtocolTexts()
{
    static const QStringList texts = {QStringLiteral("TCP"), QStringLiteral("UDP")};
    return texts;
}

QStringList ReportingEditors::SessionTimes()
{
    return Range(20, 60);
}

QStringList ReportingEditors::MonitorTimes()
{
    return Range(0, 240);
}

ReportingEditors::ReportingEditors(TDM &dm, QWidget *sheet) : QObject(sheet)
{
    setObjectName(QStringLiteral("ReportingEditors"));
    // All editors are bound to this address inside dm, so dm has to outlive the sheet.
    ds::DataSource *src = &dm.DataSource_Tarnovelle;
    // A layout the sheet already has is kept, and the form is appended to it at the end.
    if (!sheet->layout()) new QVBoxLayout(sheet);
    auto *area = new QWidget(sheet);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(4, 4, 4, 4);

    QGroupBox *g75 = FormGroup(area, "GroupBox75");
    // The cast is unchecked: it relies on FormGroup() giving the box a QFormLayout.
    auto *f75 = static_cast<QFormLayout *>(g75->layout());
    f75->addRow(PlainLabel(g75, "Label22"),
                FieldEdit(g75, "DBEdit_Net_RemoteAddress1", src, "_Net_GPRS_RemoteAddress1"));
    f75->addRow(PlainLabel(g75, "Label23"),
                FieldEdit(g75, "DBEdit_Net_RemotePort1", src, "_Net_GPRS_RemotePort1"));
    f75->addRow(QStringLiteral("PROTOCOLO:"),
                Choice(g75, "DBRadioGroup_Net_IP1Proto", src, "_Net_GPRS_IP1Proto", ProtocolTexts()));
    f75->addRow(PlainLabel(g75, "Label24"),
                FieldEdit(g75, "DBEdit_Net_RemoteAddress2", src, "_Net_GPRS_RemoteAddress2"));
    f75->addRow(PlainLabel(g75, "Label25"),
                FieldEdit(g75, "DBEdit_Net_RemotePort2", src, "_Net_GPRS_RemotePort2"));
    f75->addRow(QStringLiteral("PROTOCOLO:"),
                Choice(g75, "DBRadioGroup_Net_IP2Proto", src, "_Net_GPRS_IP2Proto", ProtocolTexts()));
    f75->addRow(PlainLabel(g75, "Label30"), PostingCombo(g75, "DBComboBox_Net_Session", src,
                                                         "_Net_GPRS_Session_Timeout", SessionTimes()));
    // A row with a single widget spans both columns; this choice carries its caption as its own
    // group title instead of a label.
    f75->addRow(
        Choice(g75, "DBRadioGroup_Net_Codifica", src, "_Net_ADEMCO_Codifica", CodingTexts(), "CODIFICACIÓN"));
    // Spans rows 0 and 1 of the left column, beside the two smaller boxes stacked in the right
    // one.
    grid->addWidget(g75, 0, 0, 2, 1);

    QGroupBox *g127 = FormGroup(area, "GroupBox127");
    auto *f127 = static_cast<QFormLayout *>(g127->layout());
    f127->addRow(PlainLabel(g127, "Label26"),
                 FieldEdit(g127, "DBEdit_Net_MonitorAddress", src, "_Net_GPRS_MonitorAddress"));
    f127->addRow(PlainLabel(g127, "Label27"),
                 FieldEdit(g127, "DBEdit_Net_MonitorPort", src, "_Net_GPRS_MonitorPort"));
    f127->addRow(PlainLabel(g127, "Label28"),
                 FieldEdit(g127, "DBEdit_Net_MonitorID", src, "_Net_GPRS_Monitor_ID"));
    f127->addRow(PlainLabel(g127, "Label29"), PostingCombo(g127, "DBComboBox_Net_MonitorTime", src,
                                                           "_Net_GPRS_Monitor_Timeout", MonitorTimes()));
    grid->addWidget(g127, 0, 1);

    QGroupBox *g128 = FormGroup(area, "GroupBox128");
    static_cast<QFormLayout *>(g128->layout())
        ->addRow(PlainLabel(g128, "Label31"), FieldEdit(g128, "DBEdit_Net_SMS", src, "_Net_GPRS_SMS"));
    grid->addWidget(g128, 1, 1);
    // Column 2 and row 2 hold nothing and take the spare space, which keeps the boxes packed at
    // the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);

    sheet->layout()->addWidget(area);
}
