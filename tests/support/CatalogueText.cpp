// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueText.h"

#include "platform/db/SimpleDataSet.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QStringList>

// Writes a catalogue as text and builds a reference catalogue from the joined query to compare
// with. JoinedCatalogueText folds the rows into a TReceitaMain and ends in CatalogueText, so both
// sides of a comparison get the same formatting. Nothing is sorted, so a different order of
// recipes or lines also shows as a difference.
QString CatalogueText(const TReceitaMain& aCatalogue) {
  QStringList lReceitas;
  for (const auto& r : aCatalogue.ListReceitas()) {
    QStringList lCampos = {QString::number(r->ID()),
                           r->Titulo(),
                           r->DtCadastro().toString(Qt::ISODate),
                           r->Responsavel(),
                           QString::number(r->Rendimeneto()),
                           r->Categoria(),
                           r->Preparo(),
                           r->Obs()};
    // With 17 significant digits two different doubles never print alike: 0.1 becomes
    // 0.10000000000000001, and a small drift in a sum is visible.
    for (const auto& i : r->LstIngrediente())
      lCampos << QStringLiteral("[%1 %2 %3 %4]")
                     .arg(i->Descricao(), i->Unidade(), QString::number(i->Quantidade(), 'g', 17))
                     .arg(i->ID());
    lReceitas << lCampos.join(QLatin1Char('|'));
  }
  return lReceitas.join(QLatin1Char('\n'));
}

QString JoinedCatalogueText(TSQLConnection& aConnection) {
  const TQueryResult lResult = aConnection.Query(TDBConfig::CarregaReceitasSQL());
  TReceitaMain lMain;
  for (const QVector<QVariant>& lRow : lResult.Rows) {
    // Columns are taken by position: 0 to 7 describe the recipe, 8 to 11 the line's name, unit,
    // quantity and identifier. The query must keep that order.
    auto lField = [&](int aColumn) { return TField(lResult.Fields[aColumn], lRow[aColumn]); };
    // Looking the recipe up by identifier means its rows need not follow one another.
    int lPos = lMain.IndexOfReceita(lField(0).AsInteger());
    if (lPos < 0) {
      auto r = std::make_unique<TReceita>();
      r->SetID(lField(0).AsInteger());
      r->SetTitulo(lField(1).AsString());
      r->SetDtCadastro(lField(2).AsDateTime());
      r->SetRendimeneto(lField(3).AsInteger());
      r->SetCategoria(lField(4).AsString());
      r->SetPreparo(lField(5).AsString());
      r->SetObs(lField(6).AsString());
      r->SetResponsavel(lField(7).AsString());
      lMain.ListReceitas().Add(std::move(r));
      lPos = lMain.ListReceitas().Count() - 1;
    }
    // This check must stay below the block that adds the recipe, or a recipe without lines would
    // be lost.
    if (lField(11).IsNull()) continue;  // the row of a recipe without lines
    TReceita* r = lMain.ListReceitas()[lPos];
    // Rows of 1 and 2 for the same name leave one line of 3, with the unit and identifier of the
    // first row.
    const int lLinha = r->IndexOfIngrediente(lField(8).AsString());
    if (lLinha >= 0) {
      r->LstIngrediente()[lLinha]->SetQuantidade(r->LstIngrediente()[lLinha]->Quantidade() + lField(10).AsFloat());
      continue;
    }
    auto i = std::make_unique<TIngrediente>();
    i->SetDescricao(lField(8).AsString());
    i->SetUnidade(lField(9).AsString());
    i->SetQuantidade(lField(10).AsFloat());
    i->SetID(lField(11).AsInteger());
    r->LstIngrediente().Add(std::move(i));
  }
  return CatalogueText(lMain);
}
