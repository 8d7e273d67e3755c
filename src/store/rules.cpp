// The change rules of the data module: copies kept current (zone names, message texts, user names)
// and time and date texts rewritten into the form the panel takes. Each rule runs after every real
// change of its field, whoever makes it (an editor, the new-installation routine, a panel read).
// Scans go through second cursors, so the cursors the windows show stay where they are.
#include "store/rules.h"

#include "platform/localeinfo.h"
#include "store/controlsoff.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <QStringList>
#include <QVariant>

namespace {

QString num(int i)
{
    return QString::number(i);
}

bool hasRows(const ds::Dataset &d)
{
    return d.active() && d.rowSet() && !d.isEmpty();
}

// An integer field that holds exactly `value` (null holds nothing).
bool holds(ds::Field &f, int value)
{
    return !f.isNull() && f.asInteger() == value;
}

// Every input k (1..5) of the radio devices that names the zone in _In k is rewritten: _Input k
// becomes `label` and _In k becomes `id`.
void rewriteDeviceInputs(ds::Dataset &devices, int zoneId, const QString &label, int id)
{
    if (!hasRows(devices)) return;
    const ControlsOff devicesOff(devices);
    auto cursor = devices.clone();
    for (int k = 1; k <= 5; ++k) {
        for (cursor->first(); !cursor->eof(); cursor->next()) {
            ds::Field &in = cursor->fieldByName(QStringLiteral("_In") + num(k));
            if (!holds(in, zoneId)) continue;
            cursor->edit();
            cursor->fieldByName(QStringLiteral("_Input") + num(k)).setString(label);
            in.setInteger(id);
            cursor->post();
        }
    }
}

QString accepted(const QString &text, const QString &separator, std::initializer_list<int> maxima)
{
    const int parts = int(maxima.size());
    const int length = parts * 3 - 1;
    QStringList zeros;
    for (int p = 0; p < parts; ++p)
        zeros << QStringLiteral("00");
    if (text.size() < length) return zeros.join(separator);
    QString v = text;
    int p = 0;
    for (const int maximum : maxima) {
        const QString part = v.mid(p * 3, 2);
        QString replacement;
        if (part.contains(QLatin1Char(' '))) {
            replacement = QStringLiteral("00");
        } else {
            bool ok = false;
            const int n = part.toInt(&ok);
            if (!ok) throw ds::DatasetError(QStringLiteral("'%1' is not a valid integer value").arg(part));
            if (n > maximum) replacement = QStringLiteral("%1").arg(maximum, 2, 10, QLatin1Char('0'));
        }
        if (!replacement.isNull()) {
            QStringList pieces;
            for (int q = 0; q < parts; ++q)
                pieces << (q == p ? replacement : v.mid(q * 3, 2));
            v = pieces.join(separator);
        }
        ++p;
    }
    return v;
}

void rewriteIfNeeded(ds::Field &f, const QString &acceptedText)
{
    if (acceptedText != f.asString())
        f.setString(acceptedText); // runs the rule once more, which then changes nothing
}

} // namespace

QString AcceptedExclusionDate(const QString &text, const QString &dateSeparator)
{
    return accepted(text, dateSeparator, {31, 12});
}

QString AcceptedTimerTime(const QString &text, const QString &timeSeparator)
{
    return accepted(text, timeSeparator, {23, 59});
}

QString AcceptedPulseTime(const QString &text, const QString &timeSeparator)
{
    return accepted(text, timeSeparator, {17, 59, 59});
}

void TDM::bindRules()
{
    const auto bind = [](ds::Dataset &d, const QString &field, ds::Field::ChangeHandler handler) {
        d.fieldByName(field).setOnChange(std::move(handler));
    };
    const auto nomeChange = [this](ds::Field &f) { CDSet_Ingressi_NomeChange(f); };
    bind(CDSet_Ingressi, QStringLiteral("_Nome"), nomeChange);
    for (int k = 1; k <= 5; ++k)
        bind(CDSet_Ingressi, QStringLiteral("_Msg") + num(k), nomeChange);
    bind(CDSet_Ingressi, QStringLiteral("_TipoIngresso"),
         [this](ds::Field &f) { CDSet_Ingressi_TipoIngressoChange(f); });
    bind(CDSet_Messaggi, QStringLiteral("_Messaggio"),
         [this](ds::Field &f) { CDSet_Messaggi_MessaggioChange(f); });
    bind(CDSet_ExpIngressi, QStringLiteral("_Enable"),
         [this](ds::Field &f) { CDSet_ExpIngressi_EnableChange(f); });
    const auto dataChange = [this](ds::Field &f) { CDSet_Time_Esclusione_Data_DataChange(f); };
    bind(CDSet_Time_Esclusione_Data, QStringLiteral("_Data1"), dataChange);
    bind(CDSet_Time_Esclusione_Data, QStringLiteral("_Data2"), dataChange);
    bind(CDSet_Time_Timers, QStringLiteral("_Ora"), [this](ds::Field &f) { CDSet_Time_Timers_OraChange(f); });
    const auto pulseChange = [this](ds::Field &f) { CDSet_Uscite_PulseChange(f); };
    bind(CDSet_Uscite, QStringLiteral("_PulseDuration"), pulseChange);
    bind(CDSet_Uscite, QStringLiteral("_PulseDelay"), pulseChange);
    bind(CDSet_Uscite, QStringLiteral("_FunzioneUscita"),
         [this](ds::Field &f) { CDSet_Uscite_FunzioneUscitaChange(f); });
    bind(CDSet_Utenti, QStringLiteral("_Codice"), [this](ds::Field &f) { CDSet_Utenti_CodiceChange(f); });
    bind(CDSet_Utenti, QStringLiteral("_Nome"), [this](ds::Field &f) { CDSet_Utenti_NomeChange(f); });
}

// Rule 1: a zone's name and message texts reach the older-series radio devices linked to the zone
// and the zone's Contact ID event.
void TDM::CDSet_Ingressi_NomeChange(ds::Field &sender)
{
    ds::Dataset &zone = sender.dataset();
    ds::Field &idField = zone.fieldByName(QStringLiteral("_ID"));
    if (idField.isNull()) return; // a zone without a number is linked to nothing
    const int zoneId = idField.asInteger();
    const auto text = [&zone](const QString &field) { return zone.fieldByName(field).asString(); };
    const QString name = text(QStringLiteral("_Nome"));

    const ControlsOff zonesOff(CDSet_Ingressi);
    // The devices' labels are the zone's name alone: a message text leaves them as they are (a
    // message list read changes hundreds of zone messages, each of which would walk the devices).
    if (sender.name() == QLatin1String("_Nome")) rewriteDeviceInputs(CDSet_DeviceRadio, zoneId, name, zoneId);

    // The zone's Contact ID event follows the system events.
    ds::Dataset &events = CDSet_ContactID_Eventi;
    const int row = zoneId + 28;
    if (zoneId >= 1 && events.active() && events.rowSet() && events.state() == ds::DatasetState::Browse &&
        events.recordCount() >= row) {
        auto cursor = events.clone();
        cursor->setRecNo(row);
        cursor->edit();
        cursor->fieldByName(QStringLiteral("_Nome"))
            .setString(name + QLatin1Char(' ') + text(QStringLiteral("_Msg1")) + QLatin1Char(' ') +
                       text(QStringLiteral("_Msg2")) + QLatin1Char(' ') + text(QStringLiteral("_Msg3")) +
                       QLatin1Char(' ') + text(QStringLiteral("_Msg4")));
        cursor->post();
    }
}

// Rule 2: a zone whose type changes is unlinked from the panel-series radio devices.
void TDM::CDSet_Ingressi_TipoIngressoChange(ds::Field &sender)
{
    ds::Field &idField = sender.dataset().fieldByName(QStringLiteral("_ID"));
    if (idField.isNull()) return;
    AggiornaListaIngressi_nella_tabella_CDSet_ZoneRadio(idField.asInteger());
}

void TDM::AggiornaListaIngressi_nella_tabella_CDSet_ZoneRadio(int zoneId)
{
    rewriteDeviceInputs(CDSet_DeviceRadio560, zoneId, QString(), 0);
}

// Rule 3: a message text reaches every _Msg k whose _IMsg k names the message, in zones, outputs,
// partitions and groups; the panel's message list must then be sent again.
void TDM::CDSet_Messaggi_MessaggioChange(ds::Field &sender)
{
    ds::Field &idField = sender.dataset().fieldByName(QStringLiteral("_ID"));
    if (!idField.isNull()) {
        const int m = idField.asInteger();
        const QString t = sender.asString();
        for (ds::Dataset *table : {&CDSet_Ingressi, &CDSet_Uscite, &CDSet_Parziali, &CDSet_Group}) {
            if (!hasRows(*table)) continue;
            const ControlsOff off(*table);
            auto rows = table->clone();
            ds::Field *numbers[4];
            ds::Field *texts[4];
            for (int k = 0; k < 4; ++k) {
                numbers[k] = &rows->fieldByName(QStringLiteral("_IMsg") + num(k + 1));
                texts[k] = &rows->fieldByName(QStringLiteral("_Msg") + num(k + 1));
            }
            for (rows->first(); !rows->eof(); rows->next()) {
                for (int k = 0; k < 4; ++k) {
                    if (!holds(*numbers[k], m)) continue;
                    if (!texts[k]->isNull() && texts[k]->asString() == t)
                        continue; // already the message's text
                    rows->edit();
                    texts[k]->setString(t);
                    rows->post();
                }
            }
        }
    }
    if (m_hooks) m_hooks->invalidateMessages();
}

// Rule 4: switching a zone expansion puts every zone type that is no known type back to the first.
void TDM::CDSet_ExpIngressi_EnableChange(ds::Field &)
{
    if (!hasRows(CDSet_Ingressi)) return;
    const QString first = ZoneTypeList().at(0);
    auto zones = CDSet_Ingressi.clone();
    int position = 0;
    for (zones->first(); !zones->eof() && position < 24; zones->next()) {
        ++position;
        ds::Field &type = zones->fieldByName(QStringLiteral("_TipoIngresso"));
        if (ZoneTypeList().indexOf(type.asString()) >= 0) continue;
        zones->edit();
        type.setString(first);
        zones->post();
    }
}

// Rules 5 to 7: the accepted forms of dates and times.
void TDM::CDSet_Time_Esclusione_Data_DataChange(ds::Field &sender)
{
    rewriteIfNeeded(sender, AcceptedExclusionDate(sender.asString(), GetDateSeparator()));
}

void TDM::CDSet_Time_Timers_OraChange(ds::Field &sender)
{
    rewriteIfNeeded(sender, AcceptedTimerTime(sender.asString(), GetTimeSeparator()));
}

void TDM::CDSet_Uscite_PulseChange(ds::Field &sender)
{
    rewriteIfNeeded(sender, AcceptedPulseTime(sender.asString(), GetTimeSeparator()));
}

// Rule 8: phone links are allowed for the "Pilot" and "Multifunction" functions only.
void TDM::CDSet_Uscite_FunzioneUscitaChange(ds::Field &sender)
{
    const QString function = sender.asString();
    const bool allowed = function == OutputFunctionList().at(2) || function == OutputFunctionList().at(24);
    sender.dataset().fieldByName(QStringLiteral("_EnableAssociaTelx")).setBoolean(allowed);
}

// Rule 9: warnings for a user code that another user or the installation already has. The code
// stays as typed.
void TDM::CDSet_Utenti_CodiceChange(ds::Field &sender)
{
    ds::Dataset &users = sender.dataset();
    if (users.state() == ds::DatasetState::Insert) return;
    if (m_hooks && m_hooks->transferBusy()) return;
    const QString code = sender.asString();
    if (code.isEmpty()) return; // an empty code matches nothing
    const auto warn = [this](const QString &text) {
        if (m_hooks) m_hooks->warn(text);
    };

    if (code != QLatin1String("------") && code != QLatin1String("----")) {
        const int position = users.recNo();
        auto others = users.clone();
        for (others->first(); !others->eof(); others->next()) {
            if (others->fieldByName(QStringLiteral("_Codice")).asString() == code &&
                others->fieldByName(QStringLiteral("_ID")).asInteger() != position) {
                warn(QStringLiteral("Peligro múltiples usuarios tienen el mismo pasword"));
                break;
            }
        }
    }

    const auto installation = [this](const char *field) {
        return CDSet_Tarnovelle.fieldByName(QString::fromLatin1(field)).asString();
    };
    if (code == installation("_PswInstallatore") || code == installation("_PswReset")) {
        warn(QStringLiteral("Peligo uno o mas usuarios tienen el mismo código\r\n"
                            "Pide el restablecimiento  de contraseña o contraseña tecnica"));
    }
}

// Rule 10: a user's new name reaches the output links that name the user, and the zones linked to
// the user keep their copy of the name too (a read-all reads the zones before the users' names, so
// without it a zone would go on showing the name the user had before).
void TDM::CDSet_Utenti_NomeChange(ds::Field &sender)
{
    ds::Field &idField = sender.dataset().fieldByName(QStringLiteral("_ID"));
    if (idField.isNull()) return;
    const int userId = idField.asInteger();
    const QString name = sender.asString();
    if (hasRows(CDSet_Ingressi)) {
        const ControlsOff zonesOff(CDSet_Ingressi);
        auto zones = CDSet_Ingressi.clone();
        ds::Field &linked = zones->fieldByName(QStringLiteral("_LinkUserID"));
        ds::Field &copy = zones->fieldByName(QStringLiteral("_LinkUser"));
        for (zones->first(); !zones->eof(); zones->next()) {
            if (!holds(linked, userId) || copy.asString() == name) continue;
            zones->edit();
            copy.setString(name);
            zones->post();
        }
    }
    if (!hasRows(CDSet_Uscite)) return;
    // The link rows live in each output: walk the outputs with the data module's cursor, which the
    // link table follows, and put it back afterwards.
    const ControlsOff outputsOff(CDSet_Uscite);
    const ControlsOff linksOff(CDSet_UserLink);
    const ControlsOff inputLinksOff(CDSet_InLink); // the outputs' other links follow the walk too
    const ds::RecordId mark = CDSet_Uscite.bookmark();
    for (CDSet_Uscite.first(); !CDSet_Uscite.eof(); CDSet_Uscite.next()) {
        if (!hasRows(CDSet_UserLink)) continue;
        auto links = CDSet_UserLink.clone();
        if (!links->locate(QStringLiteral("_ID"), userId)) continue;
        links->edit();
        links->fieldByName(QStringLiteral("_Nome")).setString(name);
        links->post();
    }
    if (mark != ds::NoRecord) CDSet_Uscite.gotoBookmark(mark);
}
