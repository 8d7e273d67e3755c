/*
 * Keeps the process-wide capacities in one table that pairs the address of a variable with its
 * start value and its values for model indexes 1 to 8. The table gives the variables their initial
 * values at compile time, is copied column by column when a model is selected, and restores the
 * start values on reset. A model text becomes an index through its position in the name list, so
 * the order of that list and the order of the table's columns have to agree.
 */
#include "store/capacities.h"

namespace {

// Marks a table cell that SelectCapacities skips. It has to be negative because 0 is a real
// capacity, as in the LT560 cell of NumAdattamento.
constexpr int NotSet = -1;

// One row per capacity. Storing the variable's address lets one loop assign variables that have
// nothing else in common.
struct CapacityColumn
{
    int *value;
    int start;
    int perModel[8]; // model indexes 1..8
};

} // namespace

namespace {

//                                  start   M2  M6 M6+ R215 R627 R659 GPRS LT560
constexpr CapacityColumn Capacities[] = {
    {&NumUtenti, 64, {32, 32, 64, 32, 32, 64, 64, 64}},
    {&NumZoneCentrale, 8, {4, 8, 8, 4, 8, 8, 8, 2}},
    {&NumUsciteCentrale, 5, {1, 2, 2, 5, 5, 5, 2, 2}},
    {&NumIngressi, 64, {64, 64, 64, 64, 64, 64, 64, 64}},
    {&NumZoneSistema, 64, {16, 32, 64, 16, 32, 64, 64, 10}},
    {&NumAdattamento, 8, {4, 8, 8, 4, 8, 8, 8, 0}},
    {&NumUscite, 17, {8, 8, 17, 8, 8, 17, 14, 14}},
    {&NumTelefoni, 8, {8, 8, 8, 8, 8, 8, 8, 8}},
    {&NumExpIngressi, 7, {1, 2, 7, 1, 2, 7, 7, 1}},
    {&NumExpUscite, 4, {1, 2, 4, 1, 1, 4, 4, 4}},
    {&NumExpRadio, 2, {2, 2, 2, 2, 2, 2, 1, 1}},
    {&NumExpGSM, 1, {1, 1, 1, 1, 1, 1, 0, 1}},
    {&NumExpIP, 1, {1, 1, 1, 1, 1, 1, 0, 1}},
    {&NumTastiere, 8, {4, 4, 8, 4, 4, 8, 8, 3}},
    {&NumPrese, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {&NumLedPrese, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {&NumParziali, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {&NumProgrammi, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {&NumGruppi, 4, {4, 4, 4, 4, 4, 4, 4, 4}},
    {&NumDeviceRadio, 64, {64, 64, 64, 64, 64, 64, 64, 64}},
    {&NumDeviceRadio560, 112, {NotSet, 112, 112, 112, 112, 112, 112, 120}},
    {&NumContactID, 8, {8, 8, 8, 8, 8, 8, 8, 8}},
    {&NumEventiIDC, 23, {28, 28, 28, 28, 28, 28, 28, 28}},
    {&NumEventiSistema, 16, {23, 23, 23, 23, 23, 23, 23, 23}},
    {&NumGiorni, 7, {7, 7, 7, 7, 7, 7, 7, 7}},
    {&NumTimerGiorno, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {&NumEsclusioni, 8, {8, 8, 8, 8, 8, 8, 8, 8}},
    {&NumFPT, 15, {15, 15, 15, 15, 15, 15, 15, 15}},
    {&NumMessaggi, 187, {187, 187, 187, 187, 187, 187, 187, 187}},
};

// Looks up a row by address. It has to stay constexpr: the constinit definitions below do not
// compile unless the whole search can run at compile time.
constexpr int startOf(const int *value)
{
    for (const CapacityColumn &c : Capacities) {
        if (c.value == value) return c.start;
    }
    // A variable without a row would start at 0, and neither SelectCapacities nor ResetCapacities
    // would touch it.
    return 0;
}

} // namespace

// Constant-initialised: the start values hold before any code of the program runs.
constinit int NumUtenti = startOf(&NumUtenti);
constinit int NumZoneCentrale = startOf(&NumZoneCentrale);
constinit int NumUsciteCentrale = startOf(&NumUsciteCentrale);
constinit int NumIngressi = startOf(&NumIngressi);
constinit int NumZoneSistema = startOf(&NumZoneSistema);
constinit int NumAdattamento = startOf(&NumAdattamento);
constinit int NumUscite = startOf(&NumUscite);
constinit int NumTelefoni = startOf(&NumTelefoni);
constinit int NumExpIngressi = startOf(&NumExpIngressi);
constinit int NumExpUscite = startOf(&NumExpUscite);
constinit int NumExpRadio = startOf(&NumExpRadio);
constinit int NumExpGSM = startOf(&NumExpGSM);
constinit int NumExpIP = startOf(&NumExpIP);
constinit int NumTastiere = startOf(&NumTastiere);
constinit int NumPrese = startOf(&NumPrese);
constinit int NumLedPrese = startOf(&NumLedPrese);
constinit int NumParziali = startOf(&NumParziali);
constinit int NumProgrammi = startOf(&NumProgrammi);
constinit int NumGruppi = startOf(&NumGruppi);
constinit int NumDeviceRadio = startOf(&NumDeviceRadio);
constinit int NumDeviceRadio560 = startOf(&NumDeviceRadio560);
constinit int NumContactID = startOf(&NumContactID);
constinit int NumEventiIDC = startOf(&NumEventiIDC);
constinit int NumEventiSistema = startOf(&NumEventiSistema);
constinit int NumGiorni = startOf(&NumGiorni);
constinit int NumTimerGiorno = startOf(&NumTimerGiorno);
constinit int NumEsclusioni = startOf(&NumEsclusioni);
constinit int NumFPT = startOf(&NumFPT);
constinit int NumMessaggi = startOf(&NumMessaggi);

const QStringList &PanelModelNames()
{
    static const QStringList names{
        QString(),
        QStringLiteral("MODEL M2"),
        QStringLiteral("MODEL M6"),
        QStringLiteral("MODEL M6PLUS"),
        QStringLiteral("MODEL R-215"),
        QStringLiteral("MODEL R-627"),
        QStringLiteral("MODEL R-659"),
        QStringLiteral("MODEL R-659GPRS"),
        QStringLiteral("MODEL LT560"),
    };
    return names;
}

// Positions in this list are not model indexes: "MODEL LT560" is entry 1 here but model 8. Convert
// the text with SystemTypeOf.
const QStringList &SupportedPanelModels()
{
    static const QStringList names{QString(), QStringLiteral("MODEL LT560")};
    return names;
}

// The comparison is case-sensitive: "MODEL M6" gives 2, "model m6" gives 0. The empty text matches
// entry 0 and so gives the same 0 as an unknown text.
int SystemTypeOf(const QString &modelName)
{
    const QStringList &names = PanelModelNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i] == modelName) return i;
    }
    return 0;
}

void SelectCapacities(int modelIndex)
{
    if (modelIndex < 1 || modelIndex > 8) return;
    for (const CapacityColumn &c : Capacities) {
        const int v = c.perModel[modelIndex - 1];
        // Skipping the marker makes the result depend on history: M2 selected after LT560 keeps
        // NumDeviceRadio560 at 120, while in a fresh process it stays 112.
        if (v != NotSet) *c.value = v;
    }
}

// Ignores the model columns, so it also restores the value that selecting model 1 leaves alone.
void ResetCapacities()
{
    for (const CapacityColumn &c : Capacities)
        *c.value = c.start;
}
