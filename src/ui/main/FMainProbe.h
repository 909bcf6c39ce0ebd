#pragma once

#include "FMain.h"
#include "uReceita.h"

// For tests and benchmarks only: fills the window's catalogue and rebuilds its tree directly,
// without a database.
class TfrmMainProbe {
public:
  static TReceitaMain& Receita(TfrmMain& aForm) { return *aForm.oReceita; }
  static void CarregaArvore(TfrmMain& aForm) { aForm.CarregaArvore(); }
  static void ExpandeArvore(TfrmMain& aForm) { aForm.ExpandeArvore(); }
};
