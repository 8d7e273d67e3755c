// Panel models and the per-model capacities.
//
// The capacities are process-wide: they describe the installation that was opened (or created) last.
// They hold the start values until the first model is selected with TDM::SelectSystem, which calls
// SelectCapacities here. Model indexes are positions in PanelModelNames: 1..7 the sibling models,
// 8 the LT560, 0 no model.
//
//   PanelModelNames()       9 texts, index = model index; entry 0 is the empty text
//   SupportedPanelModels()  the models offered for a new installation ("" and "MODEL LT560")
//   SystemTypeOf(text)      model index of a model text, compared exactly; 0 for any other text
//   SelectCapacities(k)     sets all 29 capacities to model k's column; k outside 1..8 changes nothing.
//                           Model 1 leaves NumDeviceRadio560 as it was.
//   ResetCapacities()       back to the start values (a fresh process, tests)
#pragma once

#include <QString>
#include <QStringList>

inline constexpr int PanelModelLT560 = 8;

const QStringList &PanelModelNames();
const QStringList &SupportedPanelModels();
int SystemTypeOf(const QString &modelName);

void SelectCapacities(int modelIndex);
void ResetCapacities();

extern int NumUtenti;         // users
extern int NumZoneCentrale;   // on-board zones
extern int NumUsciteCentrale; // on-board outputs
extern int NumIngressi;       // zone records
extern int NumZoneSistema;    // highest zone number
extern int NumAdattamento;    // zone adaptation rows
extern int NumUscite;         // output records
extern int NumTelefoni;       // phone numbers
extern int NumExpIngressi;    // zone expansions
extern int NumExpUscite;      // output expansions
extern int NumExpRadio;       // radio receivers
extern int NumExpGSM;         // GSM modules
extern int NumExpIP;          // IP modules
extern int NumTastiere;       // keypads
extern int NumPrese;          // key-reader sockets
extern int NumLedPrese;       // LED rows per socket
extern int NumParziali;       // partitions
extern int NumProgrammi;      // programme rows, and partitions per group
extern int NumGruppi;         // groups
extern int NumDeviceRadio;    // radio devices of the older series
extern int NumDeviceRadio560; // radio devices of the panel series
extern int NumContactID;      // Contact ID receivers
extern int NumEventiIDC;      // Contact ID system events
extern int NumEventiSistema;  // system events
extern int NumGiorni;         // days of the timer programme
extern int NumTimerGiorno;    // timers per day
extern int NumEsclusioni;     // exclusion periods
extern int NumFPT;            // 4+2 event codes
extern int NumMessaggi;       // messages
