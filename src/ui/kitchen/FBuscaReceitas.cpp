// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kitchen/FBuscaReceitas.h"

#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "ui/common/Lists.h"
#include "catalogue/BuscaReceitas.h"

#include "ui_FBuscaReceitas.h"

#include <QAbstractTableModel>
#include <QHeaderView>

// Searches the recipe book as the user types and returns the position of the recipe chosen.
// Execute first binds the table model to the book, then runs one search so the list is filled
// before the dialog appears. Each change of text replaces the model's matches, and the view reads
// titles and categories through them on demand. Choosing maps the current row back to a book
// position and closes the dialog. The model keeps a pointer to the book, so the book must outlive
// the model's use and Prepara must come before any row is read.
TfrmBuscaReceitas* frmBuscaReceitas = nullptr;

// The recipes found, read from the book only for the rows the list shows: a keystroke that finds
// thousands costs no more than the search.
class TAchadosModel : public QAbstractTableModel {
public:
  void Prepara(const TReceitaMain& aLivro) {
    oLivro = &aLivro;
    oBusca = std::make_unique<TBuscaReceitas>(aLivro);
  }
  void Busca(const QString& aTexto) {
    // The reset brackets the replacement so that the view drops its old indexes and current row
    // and never reads a row of the former result.
    beginResetModel();
    oAchados = oBusca ? oBusca->Busca(aTexto) : std::vector<TAchado>();
    endResetModel();
  }
  // Turns a list row into a position in the book. The row is not checked, so it must come from a
  // valid index of the current result.
  int Receita(int aRow) const { return oAchados[static_cast<size_t>(aRow)].Indice; }

  // A table has no children, so a valid parent gives no rows; only the root holds the matches.
  int rowCount(const QModelIndex& aParent) const override {
    return aParent.isValid() ? 0 : static_cast<int>(oAchados.size());
  }
  int columnCount(const QModelIndex& aParent) const override { return aParent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (aRole != Qt::DisplayRole || !aIndex.isValid()) return {};
    const TAchado& a = oAchados[static_cast<size_t>(aIndex.row())];
    // The match stores a position, not the recipe, so the book must not be reordered while the
    // list is shown.
    const TReceita* r = oLivro->ListReceitas().Items(a.Indice);
    switch (aIndex.column()) {
      case 0:
        return r->Titulo();
      case 1:
        return r->Categoria();
      default:
        return OndeAchouTexto(a.Onde);
    }
  }
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override {
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole) return {};
    static const char* const kTitulos[] = {"Título", "Categoria", "Onde"};
    // The titles hold accented letters in UTF-8, so they are decoded as such.
    return QString::fromUtf8(kTitulos[aSection]);
  }

private:
  const TReceitaMain* oLivro = nullptr;
  std::unique_ptr<TBuscaReceitas> oBusca;
  std::vector<TAchado> oAchados;
};

TfrmBuscaReceitas::TfrmBuscaReceitas(QWidget* aParent)
    : QDialog(aParent), oUi(std::make_unique<Ui::TfrmBuscaReceitas>()), oAchados(std::make_unique<TAchadosModel>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this, TEscape::Closes);
  oUi->lstReceitas->setModel(oAchados.get());
  oUi->lstReceitas->setItemDelegate(new TWholeTextDelegate(oUi->lstReceitas));
  oUi->lstReceitas->header()->setSectionResizeMode(QHeaderView::Interactive);
  oUi->lstReceitas->header()->resizeSection(0, 220);
  oUi->lstReceitas->header()->resizeSection(1, 120);
  oUi->edtBusca->setFocus();
  OnSignal(oUi->edtBusca, &QLineEdit::textChanged, this, &TfrmBuscaReceitas::edtBuscaChange);
  OnSignal(oUi->edtBusca, &QLineEdit::returnPressed, this, &TfrmBuscaReceitas::Escolhe);
  OnSignal(oUi->lstReceitas, &QAbstractItemView::activated, this, &TfrmBuscaReceitas::Escolhe);
  OnSignal(oUi->lstReceitas, &QAbstractItemView::doubleClicked, this, &TfrmBuscaReceitas::Escolhe);
  OnClick(oUi->btnSelecionar, this, &TfrmBuscaReceitas::Escolhe);
  OnClick(oUi->btnFechar, this, &TfrmBuscaReceitas::btnFecharClick);
}

// Defined here because the header only declares the two types its unique_ptr members own.
TfrmBuscaReceitas::~TfrmBuscaReceitas() = default;

int TfrmBuscaReceitas::Execute(const TReceitaMain& aLivro) {
  oAchados->Prepara(aLivro);
  edtBuscaChange();
  exec();
  return oEscolhida;
}

void TfrmBuscaReceitas::edtBuscaChange() {
  oAchados->Busca(oUi->edtBusca->text());
  const int lCount = oAchados->rowCount(QModelIndex());
  // The reset left no current row; taking the first lets Enter in the search box choose the top
  // match at once.
  if (lCount > 0) oUi->lstReceitas->setCurrentIndex(oAchados->index(0, 0));
  oUi->lblContagem->setText(lCount == 1 ? QStringLiteral("1 receita") : QStringLiteral("%1 receitas").arg(lCount));
}

void TfrmBuscaReceitas::Escolhe() {
  const QModelIndex lAtual = oUi->lstReceitas->currentIndex();
  // With no matches there is no current row, and the dialog stays open.
  if (!lAtual.isValid()) return;
  oEscolhida = oAchados->Receita(lAtual.row());
  accept();
}

void TfrmBuscaReceitas::btnFecharClick() { close(); }
