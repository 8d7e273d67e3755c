#include "ui/pages/contactid/contactideditors.h"

#include "store/datamodule.h"
#include "ui/dataaware/editors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// A group box holding one editor.
QGroupBox *Holding(QWidget *parent, const char *name, QWidget *editor)
{
    auto *g = new QGroupBox(parent);
    g->setObjectName(QString::fromLatin1(name));
    editor->setParent(g);
    (new QVBoxLayout(g))->addWidget(editor);
    return g;
}

// A one-byte number of the dialler's parameters: 0..255, written on Enter and when left.
DBEdit *ByteEdit(ds::DataSource *source, const char *name, const char *field)
{
    auto *e = new DBEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setDataSource(source);
    e->setDataField(QString::fromLatin1(field));
    e->setValidator(new QIntValidator(0, 255, e));
    e->setMaxChars(3);
    return e;
}

// A switch of the dialler's parameters: "ON" in bold while on, "OFF" while off, written at once.
DBCheckBox *Switch(ds::DataSource *source, const char *name, const char *field)
{
    auto *b = new DBCheckBox;
    b->setObjectName(QString::fromLatin1(name));
    b->setDataSource(source);
    b->setDataField(QString::fromLatin1(field));
    b->setOnOffCaptions();
    QObject::connect(b, &DBCheckBox::clicked, b, [b] { PostWhenEditing(b->dataSet()); });
    return b;
}

void PostOnEnter(DBEdit *e)
{
    QObject::connect(e, &DBEdit::enterPressed, e, [e] {
        e->updateRecord();
        PostWhenEditing(e->dataSet());
    });
}

void Append(QWidget *sheet, QWidget *content)
{
    if (!sheet->layout()) new QVBoxLayout(sheet);
    sheet->layout()->addWidget(content);
}

} // namespace

ContactIdEditors::ContactIdEditors(TDM &dm, QWidget *lineSheet, QWidget *systemSheet) : QObject(lineSheet)
{
    setObjectName(QStringLiteral("ContactIdEditors"));

    // ---- call parameters, below the receivers
    ds::DataSource *parVari = &dm.DataSource_ParVari;
    m_callGroup = new QGroupBox(lineSheet);
    m_callGroup->setObjectName(QStringLiteral("GroupBox104"));
    auto *row = new QHBoxLayout(m_callGroup);
    m_numbers[0] = ByteEdit(parVari, "DBEdit_IDC_NumTentativi", "_IDC_NumTentativi");
    m_numbers[1] = ByteEdit(parVari, "DBEdit_IDC_AttesaRisposta", "_IDC_Attesa_Risposta");
    m_numbers[2] = ByteEdit(parVari, "DBEdit_IDC_AmpImpulso", "_IDC_AmpImpulso");
    m_zoneRestore = Switch(parVari, "DBCheckBox_IDC_Ripristino", "_IDC_RipristinoZone");
    m_delayedRestore = Switch(parVari, "DBCheckBox9", "_IDC_RitardoRipristino");
    row->addWidget(Holding(m_callGroup, "GroupBox113", m_numbers[0]));
    // The answer wait has no caption of the main window's own: it takes the one of the phone
    // dialler's answer wait.
    QGroupBox *wait = Holding(m_callGroup, "GroupBox_IDC_AttesaRisposta", m_numbers[1]);
    wait->setTitle(QStringLiteral("ESPERANDO RESPUESTA"));
    row->addWidget(wait);
    row->addWidget(Holding(m_callGroup, "GroupBox111", m_numbers[2]));
    row->addWidget(Holding(m_callGroup, "GroupBox114", m_zoneRestore));
    row->addWidget(Holding(m_callGroup, "GroupBox129", m_delayedRestore));
    row->addStretch(1);
    for (DBEdit *e : m_numbers)
        PostOnEnter(e);
    m_delayedRestore->setEnabled(false); // enabled once an installation is opened
    m_callGroup->hide();                 // shown once an installation is opened
    Append(lineSheet, m_callGroup);

    // ---- account codes
    auto *accounts = new QGroupBox(systemSheet);
    accounts->setObjectName(QStringLiteral("GroupBox49"));
    auto *grid = new QGridLayout(accounts);
    for (int k = 1; k <= 8; ++k) {
        auto *label = new QLabel(accounts);
        label->setObjectName(QStringLiteral("Label%1").arg(31 + k));
        label->setTextFormat(Qt::PlainText);
        auto *e = new DBEdit(accounts);
        e->setObjectName(QStringLiteral("DBEdit%1").arg(24 + k));
        e->setDataSource(&dm.DataSource_Tarnovelle);
        e->setDataField(QStringLiteral("_ContactID_IDImp%1").arg(k));
        // The panel keeps the digits and the letters A..F of an account code. The field's mask puts
        // letters in upper case and shows its blank ("_") in the empty places, which the filter lets
        // stand; the filter belongs to the group, as the edit drops its own ones when a mask is set.
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-F_ ]*")), accounts));
        PostOnEnter(e);
        grid->addWidget(label, k - 1, 0);
        grid->addWidget(e, k - 1, 1);
        m_accountLabels[k - 1] = label;
        m_accounts[k - 1] = e;
    }
    grid->setColumnStretch(2, 1);
    auto *holder = new QWidget(systemSheet);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(accounts);
    column->addStretch(1);
    Append(systemSheet, holder);
}

void ContactIdEditors::installationOpened()
{
    m_callGroup->setVisible(true);
    m_delayedRestore->setEnabled(true);
    // Account codes 5 to 8 are not offered for an opened installation.
    for (int k = 5; k <= 8; ++k) {
        m_accounts[k - 1]->setVisible(false);
        m_accountLabels[k - 1]->setVisible(false);
    }
}
