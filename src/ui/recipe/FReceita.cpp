// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recipe/FReceita.h"

#include "ui/recipe/FAddIngrediente.h"
#include "platform/Forms.h"
#include "ui/common/Ask.h"
#include "ui/common/Handlers.h"
#include "ui/common/RunForm.h"
#include "ui/registers/FResponsavel.h"
#include "ui/common/Lists.h"
#include "platform/Notation.h"
#include "catalogue/uReceita.h"
#include "ui/common/Ask.h"

#include "ui_FReceita.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>

TfrmReceita* frmReceita = nullptr;

namespace {

// Only the caption of a row (the quantity) is edited in place; the unit, name and identifier
// come from the registers.
class TCaptionOnlyDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption,
                        const QModelIndex& aIndex) const override {
    if (aIndex.column() != 0) return nullptr;
    return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
  }
};

// Lines of a multi-line box as the data layer stores them, and back.
QString StoredText(const QString& aBoxText) {
  QString lText = aBoxText;
  return lText.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString BoxText(const QString& aStoredText) {
  QString lText = aStoredText;
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return lText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

int TLstViewRows::RowCount() const { return oList->topLevelItemCount(); }

QString TLstViewRows::Caption(int aRow) const {
  const QTreeWidgetItem* lItem = oList->topLevelItem(aRow);
  if (!lItem) throw EListError(aRow);
  return lItem->text(0);
}

QString TLstViewRows::SubItem(int aRow, int aIndex) const {
  const QTreeWidgetItem* lItem = oList->topLevelItem(aRow);
  if (!lItem) throw EListError(aRow);
  if (aIndex < 0 || aIndex + 1 >= oList->columnCount()) throw EListError(aIndex);
  return lItem->text(aIndex + 1);
}

TfrmReceita::TfrmReceita(QWidget* aOwner) : QDialog(aOwner), oUi(std::make_unique<Ui::TfrmReceita>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);

  oUi->lstView->setItemDelegate(new TCaptionOnlyDelegate(oUi->lstView));
  QHeaderView* lHeader = oUi->lstView->header();
  lHeader->setSectionsMovable(false);
  lHeader->setSectionResizeMode(QHeaderView::Interactive);
  oUi->lstView->setColumnWidth(0, 68);
  oUi->lstView->setColumnWidth(1, 60);
  oUi->lstView->setColumnWidth(2, 167);
  oUi->lstView->setColumnWidth(3, 0);
  oUi->lstView->setColumnHidden(3, true);
  // The selected row stays marked when the list loses the focus.
  QPalette lPalette = oUi->lstView->palette();
  for (QPalette::ColorRole lRole : {QPalette::Highlight, QPalette::HighlightedText})
    lPalette.setColor(QPalette::Inactive, lRole, lPalette.color(QPalette::Active, lRole));
  oUi->lstView->setPalette(lPalette);
  // Whatever cell of a row is current, F2 edits its caption.
  OnSignal(
      oUi->lstView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& aCurrent) {
        if (aCurrent.isValid() && aCurrent.column() != 0)
          oUi->lstView->selectionModel()->setCurrentIndex(aCurrent.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
      });

  SetKeyPress(oUi->edtRendimento, [this](QObject* aSender, QChar& aKey) { edtRendimentoKeyPress(aSender, aKey); });
  OnClick(oUi->btnAdd, this, &TfrmReceita::btnAddClick);
  OnClick(oUi->btnRmv, this, &TfrmReceita::btnRmvClick);
  OnClick(oUi->btnCancelar, this, &TfrmReceita::btnCancelarClick);
  OnClick(oUi->btnSalvarFechar, this, &TfrmReceita::btnSalvarFecharClick);
  OnClick(oUi->btnSalvarNovo, this, &TfrmReceita::btnSalvarNovoClick);

  FormCreate();
}

TfrmReceita::~TfrmReceita() { FormDestroy(); }

void TfrmReceita::FormCreate() {
  oLstResponsavel = std::make_unique<QStringList>();
  oLstIDResp = std::make_unique<QStringList>();
  TDBConfig::GetInstance()->SearchRespForCombo(*oLstResponsavel, *oLstIDResp);
  FillCombo(oUi->cmbResponsavel, *oLstResponsavel);
}

QString TfrmReceita::SemResponsavelText() {
  return QStringLiteral(
      "Este livro ainda não tem nenhum Responsável, e toda receita precisa de um. "
      "Cadastre um primeiro (\"Arquivo\", \"Casdastrar Responsável\"); o que você digitou "
      "aqui continua nesta janela.\n\nDeseja cadastrar um Responsável agora?");
}

void TfrmReceita::OfereceCadastroResponsavel() {
  if (!AskConfirmation(this, SemResponsavelText())) return;
  RunForm(frmResponsavel, &TfrmResponsavel::exec);
  // The persons registered meanwhile join the list; the first of them is chosen, so that the next
  // "Salvar" stores the recipe.
  auto lNomes = std::make_unique<QStringList>();
  auto lIDs = std::make_unique<QStringList>();
  TDBConfig::GetInstance()->SearchRespForCombo(*lNomes, *lIDs);
  oLstResponsavel = std::move(lNomes);
  oLstIDResp = std::move(lIDs);
  FillCombo(oUi->cmbResponsavel, *oLstResponsavel);
  oUi->cmbResponsavel->setCurrentIndex(oLstResponsavel->isEmpty() ? -1 : 0);
}

void TfrmReceita::FormDestroy() {
  oLstResponsavel.reset();
  oLstIDResp.reset();
}

void TfrmReceita::edtRendimentoKeyPress(QObject*, QChar& aKey) {
  if (aKey != QChar(8) && (aKey < QLatin1Char('0') || aKey > QLatin1Char('9'))) aKey = QChar();
}

void TfrmReceita::Alterar(const TReceita* aReceita) {
  oIsAlter = true;
  oID = aReceita->ID();
  // The recipe as the book holds it as the editor opens; none for one that is not there.
  oMarca = TDBConfig::GetInstance()->MarcaReceitaNoLivro(oID);
  oUi->edtTitulo->setText(aReceita->Titulo());
  oUi->edtRendimento->setText(QString::number(aReceita->Rendimeneto()));
  // A category stored by another program or version stays the recipe's: it joins the seven as an
  // eighth item, selected, instead of being cleared by a save that never touched it.
  int lCategoria = oUi->cmbCategoria->findText(aReceita->Categoria(), Qt::MatchFixedString);
  if (lCategoria < 0 && !aReceita->Categoria().isEmpty()) {
    oUi->cmbCategoria->addItem(aReceita->Categoria());
    lCategoria = oUi->cmbCategoria->count() - 1;
  }
  oUi->cmbCategoria->setCurrentIndex(lCategoria);
  oUi->cmbResponsavel->setCurrentIndex(oUi->cmbResponsavel->findText(aReceita->Responsavel(), Qt::MatchFixedString));
  oUi->mmoPreparo->setPlainText(BoxText(aReceita->Preparo()));
  oUi->mmoOBS->setPlainText(BoxText(aReceita->Obs()));
  for (const auto& lLinha : aReceita->LstIngrediente())
    AddRow(Notation::QuantityText(lLinha->Quantidade()), lLinha->Unidade(), lLinha->Descricao(),
           QString::number(lLinha->ID()));
  exec();
}

void TfrmReceita::AddRow(const QString& aQuantidade, const QString& aUnidade, const QString& aNome,
                         const QString& aID) {
  auto* lItem = new QTreeWidgetItem(QStringList{aQuantidade, aUnidade, aNome, aID});
  lItem->setFlags(lItem->flags() | Qt::ItemIsEditable);
  lItem->setTextAlignment(1, Qt::AlignCenter);
  oUi->lstView->addTopLevelItem(lItem);
}

void TfrmReceita::btnAddClick() {
  // A fresh picker for every line, released whatever happens.
  TFormScope<TfrmAddIngrediente> lPicker(frmAddIngrediente);
  QString lIngrediente, lUnidade, lID;
  double lQtde = 0;
  lPicker->Execute(lIngrediente, lUnidade, lQtde, lID);
  AddRow(Notation::QuantityText(lQtde), lUnidade, lIngrediente, lID);
}

void TfrmReceita::btnRmvClick() {
  const QList<QTreeWidgetItem*> lSelected = oUi->lstView->selectedItems();
  if (lSelected.isEmpty()) return;
  delete lSelected.first();
  // The row after it is not chosen in its place: a second "-" needs a new choice.
  oUi->lstView->clearSelection();
}

void TfrmReceita::btnCancelarClick() { close(); }

void TfrmReceita::btnSalvarFecharClick() { Salvar(false); }

void TfrmReceita::btnSalvarNovoClick() { Salvar(true); }

void TfrmReceita::Salvar(bool aNovo) {
  // A fresh book has nobody to answer for a recipe: the cook is told so and may register someone
  // at once, and the editor keeps all that was typed.
  if (oLstIDResp->isEmpty() && oUi->cmbResponsavel->currentIndex() < 0) {
    OfereceCadastroResponsavel();
    return;
  }
  const QString lRendimento = oUi->edtRendimento->text();
  const QString lResponsavel = ListItem(*oLstIDResp, oUi->cmbResponsavel->currentIndex());
  const QString lCategoria = oUi->cmbCategoria->currentText();
  const QString lPreparo = StoredText(oUi->mmoPreparo->toPlainText());
  const QString lObs = StoredText(oUi->mmoOBS->toPlainText());
  const QString lTitulo = oUi->edtTitulo->text();
  const TLstViewRows lRows(oUi->lstView);
  TDBConfig* lDB = TDBConfig::GetInstance();
  bool lSaved = false;
  if (!oIsAlter) {
    lSaved = lDB->SaveReceita(lRows, lTitulo, lRendimento, lResponsavel, lCategoria, lPreparo, lObs);
  } else if (oMarca.isEmpty()) {
    lSaved = lDB->UpdateReceita(lRows, lTitulo, lRendimento, lResponsavel, lCategoria, lPreparo, lObs, oID);
  } else {
    // Another program's change since the editor opened is replaced only when the user says so.
    const TDBConfig::TAlteracao lAlteracao =
        lDB->UpdateReceitaSeIgual(lRows, lTitulo, lRendimento, lResponsavel, lCategoria, lPreparo, lObs, oID, oMarca);
    lSaved = lAlteracao == TDBConfig::TAlteracao::Gravada;
    if (lAlteracao == TDBConfig::TAlteracao::MudouNoLivro || lAlteracao == TDBConfig::TAlteracao::ExcluidaNoLivro) {
      switch (AskConflict(this, QStringLiteral("esta receita"), QStringLiteral("nova receita"),
                          lAlteracao == TDBConfig::TAlteracao::ExcluidaNoLivro)) {
        case TRespostaConflito::Substituir:
          lSaved = lDB->UpdateReceita(lRows, lTitulo, lRendimento, lResponsavel, lCategoria, lPreparo, lObs, oID);
          break;
        case TRespostaConflito::SalvarComoNovo:
          lSaved = lDB->SaveReceita(lRows, lTitulo, lRendimento, lResponsavel, lCategoria, lPreparo, lObs);
          // What was typed is a recipe of its own now; the other's stays as the other left it.
          if (lSaved) oIsAlter = false;
          break;
        case TRespostaConflito::Voltar:
          return;
      }
    }
    // A later save from the same editor is checked against what this one wrote.
    if (lSaved && oIsAlter) oMarca = lDB->MarcaReceitaNoLivro(oID);
  }
  // A save the data layer refused (its error box is shown) keeps what was typed on the screen.
  if (lSaved && !aNovo) close();
}
