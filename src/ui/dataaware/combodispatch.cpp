/*
 * Reacts to a choice in a data-bound combo box by posting the record and, depending on dataset and
 * field, carrying the value to a grid's selected rows. A combo's changed signal leads to
 * DBComboBoxChange or DBComboBoxIDCChange, which pick the rule; applyToRows then finds the grid,
 * preferring the one the combo was bound with over the one the rule names. For message words,
 * writeMessageNumber also looks up the word's number in the vocabulary dataset and stores it in
 * the paired field. The end of the code holds small edit helpers and a warning whose accepted flag
 * is shared by the whole run.
 */
#include "ui/dataaware/combodispatch.h"

#include "platform/ui/dialogs.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridops.h"

#include <QRegularExpression>

namespace {

bool editing(const ds::Dataset *d)
{
    return d && (d->state() == ds::DatasetState::Edit || d->state() == ds::DatasetState::Insert);
}

bool oneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool isMessageField(const QString &name, int maxK)
{
    // maxK narrows the match: `_Msg5` passes with maxK 5 but not with 4, the limit used for
    // CDSet_Uscite. Case is ignored.
    static const QRegularExpression re(QStringLiteral("^_Msg([1-5])$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    return m.hasMatch() && m.captured(1).toInt() <= maxK;
}

} // namespace

QString MessageNumberField(const QString &messageField)
{
    if (!isMessageField(messageField, 5)) return QString();
    // The last character is the digit already matched, so `_Msg3` gives `_IMsg3`.
    return QStringLiteral("_IMsg") + messageField.right(1);
}

ComboChangeDispatch::ComboChangeDispatch(QObject *parent) : QObject(parent) {}

DBGrid *ComboChangeDispatch::boundGrid(const DBComboBox *combo) const
{
    return m_boundGrids.value(combo).data();
}

void ComboChangeDispatch::bindChange(DBComboBox *combo, DBGrid *grid)
{
    if (grid) {
        m_boundGrids.insert(combo, grid);
        // The combo's address is the hash key, so the entry must go with the combo; otherwise a
        // later combo at the same address would inherit its grid. The grid is held by a QPointer
        // and reads as null once deleted.
        connect(combo, &QObject::destroyed, this, [this, combo] { m_boundGrids.remove(combo); });
    }
    connect(combo, &DBComboBox::changed, this, [this, combo] { DBComboBoxChange(*combo); });
    // Every write of a message word by the combo (also leaving it, or Enter) takes the word's number
    // along, where the record pairs the word with one.
    if (!combo->afterWrite) combo->afterWrite = [this](DBComboBox &c) { writeMessageNumber(c); };
}

void ComboChangeDispatch::bindIDCChange(DBComboBox *combo, DBGrid *grid)
{
    if (grid) {
        m_boundGrids.insert(combo, grid);
        connect(combo, &QObject::destroyed, this, [this, combo] { m_boundGrids.remove(combo); });
    }
    connect(combo, &DBComboBox::changed, this, [this, combo] { DBComboBoxIDCChange(*combo); });
}

const QStringList &ComboChangeDispatch::RuleGridNames()
{
    // A grid name newly used by a rule must be added here too, or the assertion in findGrid fails
    // in debug builds.
    static const QStringList names = {
        QStringLiteral("DBGrid32"), QStringLiteral("DBGrid36"), QStringLiteral("DBGrid37"),
        QStringLiteral("DBGrid38"), QStringLiteral("DBGrid6"),  QStringLiteral("DBGrid30"),
        QStringLiteral("DBGrid31"), QStringLiteral("DBGrid15"), QStringLiteral("DBGrid16"),
        QStringLiteral("DBGrid27"), QStringLiteral("DBGrid18"), QStringLiteral("DBGrid41"),
        QStringLiteral("DBGrid39"), QStringLiteral("DBGrid2"),  QStringLiteral("DBGrid40"),
    };
    return names;
}

DBGrid *ComboChangeDispatch::findGrid(const QWidget &from, const QString &name) const
{
    // Every grid the rules name is in the list the names test resolves.
    Q_ASSERT(RuleGridNames().contains(name));
    const QWidget *root = m_root ? m_root.data() : from.window();
    if (!root) return nullptr;
    // findChild searches only descendants, so the root itself has to be tested separately.
    if (root->objectName() == name)
        if (auto *g = qobject_cast<DBGrid *>(const_cast<QWidget *>(root))) return g;
    return root->findChild<DBGrid *>(name);
}

int ComboChangeDispatch::messageNumber(int position) const
{
    if (!m_vocabulary || !m_vocabulary->active() || position < 0) return -1;
    // The combos list the words by number (the vocabulary refill), whatever order the texts page
    // shows the message list in.
    std::unique_ptr<ds::Dataset> c = m_vocabulary->clone(false);
    // Sorting and positioning are done on the clone, not on m_vocabulary. Positions count from 0
    // and records from 1: with `_ID` values 1, 2 and 5, position 2 reads record 3 and returns 5.
    c->setIndexFieldNames(QStringLiteral("_ID"));
    if (c->recordCount() < position + 1) return -1;
    c->setRecNo(position + 1);
    ds::Field *id = c->findField(QStringLiteral("_ID"));
    return id && !id->isNull() ? id->asInteger() : -1;
}

bool ComboChangeDispatch::writeMessageNumber(DBComboBox &combo) const
{
    ds::Dataset *d = combo.dataSet();
    ds::Field *f = combo.field();
    if (!d || !f || !d->active()) return false;
    const QString numberField = MessageNumberField(f->name());
    ds::Field *nf = numberField.isEmpty() ? nullptr : d->findField(numberField);
    if (!nf) return false;
    // The chosen entry when it shows the field's word (a word may stand in the list twice), else the
    // first entry with that word.
    // A word longer than the field is stored cut to the field's size.
    const QString stored = f->asString();
    // For a field of size 10, a 14-character item matches when its first 10 characters equal the
    // stored text. Without this a cut word would never find its number.
    const auto shows = [&](int i) {
        const QString item = combo.itemText(i);
        return item == stored || (f->size() > 0 && item.size() > f->size() && item.left(f->size()) == stored);
    };
    // The current entry is tried first because of duplicates: if the same word stands at positions
    // 2 and 6 and the user chose 6, the number must come from 6. The search from the top is the
    // fallback.
    int position = combo.currentIndex();
    if (position < 0 || !shows(position)) {
        position = -1;
        for (int i = 0; i < combo.count() && position < 0; ++i)
            if (shows(i)) position = i;
    }
    const int number = messageNumber(position);
    // Without a number, nothing is written and the record is not put into edit state.
    if (number < 0) return false;
    try {
        // The record is left in edit state on success; posting is up to the caller.
        d->edit();
        nf->setInteger(number);
    } catch (const ds::DatasetError &e) {
        d->cancel();
        ShowDatasetError(&combo, e);
        return false;
    }
    return true;
}

void ComboChangeDispatch::applyToRows(DBComboBox &combo, const char *gridName)
{
    DBGrid *g = boundGrid(&combo);
    if (!g) g = findGrid(combo, QString::fromLatin1(gridName));
    // With no grid to be found, the choice still reaches the current record, which is simply
    // posted.
    if (g)
        MultiSelectComboBox(combo, *g);
    else
        PostWhenEditing(combo.dataSet());
}

void ComboChangeDispatch::DBComboBoxChange(DBComboBox &combo)
{
    ds::Dataset *d = combo.dataSet();
    ds::Field *f = combo.field();
    if (!d || !f || !d->active()) return;
    const QString set = d->name();
    const QString field = f->name();

    struct Simple
    {
        const char *dataset;
        const char *grid;
    };
    // For these datasets the dataset name alone decides, whatever the field. Dataset names are
    // compared case-sensitively, unlike the field names in the rules below.
    static const Simple simple[] = {
        {"CDSet_Eventi_Sistema", "DBGrid32"},
        {"CDSet_Time_Utenti", "DBGrid36"},
        {"CDSet_Time_Parziali", "DBGrid37"},
        {"CDSet_Time_Uscite", "DBGrid38"},
        {"CDSet_Utenti", "DBGrid6"},
        {"CDSet_ContactID", "DBGrid30"},
        {"CDSet_ContactID_Eventi", "DBGrid31"},
    };
    for (const Simple &s : simple) {
        if (set == QLatin1String(s.dataset)) {
            PostWhenEditing(d);
            applyToRows(combo, s.grid);
            return;
        }
    }

    if (set == QLatin1String("CDSet_Ingressi")) {
        const bool many = oneOf(field, {"_FuncIngresso", "_AttSirIngresso", "_ImpulsiIngresso",
                                        "_TimeInIngresso", "_CicliEsclusione", "_TipoNc"});
        const bool type = oneOf(field, {"_TipoIngresso"});
        if (!many && !type) return;
        // A record that could not be posted ends the rule here, before the value is rewritten or
        // copied to other rows.
        if (!PostWhenEditing(d)) return;
        // The value read back and written again, so that the change rules see the final text.
        const QString text = f->asString();
        try {
            d->edit();
            f->setString(text);
        } catch (const ds::DatasetError &e) {
            d->cancel();
            ShowDatasetError(&combo, e);
            return;
        }
        PostWhenEditing(d);
        // Only the fields in the `many` list go to the selected rows. `_TipoIngresso` stays with
        // the current record and the combo is hidden.
        if (many)
            applyToRows(combo, "DBGrid15");
        else
            combo.hide();
        return;
    }

    if (set == QLatin1String("CDSet_Uscite")) {
        if (isMessageField(field, 4)) {
            // While the list is still open the choice may change again, so nothing is posted or
            // copied yet.
            if (combo.droppedDown()) return;
            PostWhenEditing(d);
            applyToRows(combo, "DBGrid16");
            const QString numberField = MessageNumberField(field);
            // The word has already gone to the selected rows; now its number is written to the
            // current record and MultiSelectMessages is called for the number field on the same
            // grid. Both steps must use the same grid, or word and number would part in the other
            // rows. If the word has no number, this step is skipped.
            if (writeMessageNumber(combo)) {
                DBGrid *g = boundGrid(&combo);
                if (!g) g = findGrid(combo, QStringLiteral("DBGrid16"));
                if (g) MultiSelectMessages(numberField, *g);
            }
            // writeMessageNumber leaves the record in edit state, so it needs a further post.
            PostWhenEditing(d);
            return;
        }
        if (oneOf(field, {"_FunzioneUscita", "_CondFunzionamento", "_Polarita"})) {
            // `_EnableAssociaTelx` follows the output function through the data module's rule alone.
            PostWhenEditing(d);
            applyToRows(combo, "DBGrid27");
        }
        return;
    }

    if (set == QLatin1String("CDSet_Parziali") || set == QLatin1String("CDSet_Group")) {
        if (combo.droppedDown()) return;
        // The number is written before the post, so that word and number are stored together. Only
        // `_Msg1` is paired here; other fields are just posted.
        if (field.compare(QLatin1String("_Msg1"), Qt::CaseInsensitive) == 0) writeMessageNumber(combo);
        PostWhenEditing(d);
        combo.hide();
        return;
    }

    if (set == QLatin1String("CDSet_Tastiere")) {
        if (oneOf(field, {"_M1", "_M2"})) {
            PostWhenEditing(d);
            applyToRows(combo, "DBGrid18");
        }
        return;
    }

    if (set == QLatin1String("CDSet_ExpGSM")) {
        if (oneOf(field, {"_GSM_NetworkType"})) {
            PostWhenEditing(d);
            applyToRows(combo, "DBGrid41");
        }
        return;
    }

    if (set == QLatin1String("CDSet_DeviceRadio560")) {
        if (!oneOf(field, {"_NomeDevice"}) || combo.droppedDown()) return;
        // selectWireless560 runs only after a successful post, and the combo is hidden whether or
        // not a handler is set.
        if (!PostWhenEditing(d)) return;
        if (selectWireless560) selectWireless560(*f);
        combo.hide();
        return;
    }
}

void ComboChangeDispatch::DBComboBoxIDCChange(DBComboBox &combo)
{
    ds::Dataset *d = combo.dataSet();
    ds::Field *f = combo.field();
    if (!d || !f || !d->active()) {
        combo.hide();
        return;
    }
    // Here the field alone selects the grid; the dataset's name is not looked at. A field outside
    // the three groups only hides the combo.
    const QString field = f->name();
    const char *grid = nullptr;
    if (oneOf(field, {"_FPT_Ins", "_FPT_Dis"}))
        grid = "DBGrid39";
    else if (oneOf(field, {"_FPT_AllZona", "_FPT_RipAllZona", "_FPT_CodEscZona"}))
        grid = "DBGrid2";
    else if (oneOf(field, {"_Code"}))
        grid = "DBGrid40";
    if (!grid) {
        combo.hide();
        return;
    }
    PostWhenEditing(d);
    applyToRows(combo, grid);
}

void DBComboBox_Codifica_IDCExit(DBComboBox &combo)
{
    if (combo.isVisible() && !combo.droppedDown()) combo.hide();
}

void DBEditKeyDownPost(DBEdit &edit)
{
    // The edit is also the connection's context object, so the connection ends with it and the
    // captured reference cannot outlive it. The dataset is read at each key press, so a later
    // rebinding is followed.
    QObject::connect(&edit, &DBEdit::enterPressed, &edit, [&edit] {
        ds::Dataset *d = edit.dataSet();
        if (editing(d)) PostWhenEditing(d);
    });
}

// ---------------------------------------------------------------------------------------------

namespace {
// Kept in memory only and shared by every CloudParameterWarning, so one Yes silences all guarded
// edits until the program ends.
bool cloudWarningAccepted = false;
}

bool CloudParameterWarning::accepted()
{
    return cloudWarningAccepted;
}

void CloudParameterWarning::resetForTests()
{
    cloudWarningAccepted = false;
}

QString CloudParameterWarning::text()
{
    return QStringLiteral(
        "WARNING !!!\rTo modify this field incorrectly,\rit can cause problems of malfunction "
        "related to the network connection.\rDo you want to proceed anyway?");
}

void CloudParameterWarning::guard(DBEdit *edit)
{
    connect(edit, &DBEdit::clicked, this, [this, edit] { DBEdit_Parametri_rete_Click(*edit); });
}

void CloudParameterWarning::DBEdit_Parametri_rete_Click(DBEdit &edit)
{
    if (cloudWarningAccepted || !edit.hasFocus()) return;
    const platform::DialogButton answer = platform::CurrentDialogs().Ask(
        &edit, text(), platform::DialogIcon::None, platform::DialogButton::Yes | platform::DialogButton::No);
    // Any other answer leaves the flag false, and the next click asks again.
    if (answer == platform::DialogButton::Yes) cloudWarningAccepted = true;
}
