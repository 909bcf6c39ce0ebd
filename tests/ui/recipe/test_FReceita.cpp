// SPDX-License-Identifier: GPL-3.0-or-later
// The recipe editor: its window, filling it for an alteration, and what it hands to the data layer.
#include "ui/recipe/FAddIngrediente.h"
#include "PlaceChecks.h"
#include "platform/Notation.h"
#include "Controls.h"
#include "ui/recipe/FReceita.h"
#include "ModalDriver.h"
#include "RecipeSteps.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace {

using TStep = std::function<void(QWidget*)>;

// Gives null for a form of another class; the cases call it only in answers queued for
// "frmReceita".
TfrmReceita* Editor(QWidget* aForm) { return qobject_cast<TfrmReceita*>(aForm); }

// The row of the list that shows ingredient aNome.
int RowOf(QTreeWidget* aList, const QString& aNome) {
  // Column 2 is the ingredient's name; the columns are quantity, unit, name and identifier. When
  // an ingredient stands in several rows, the first one found counts, and a missing one throws
  // instead of giving -1.
  const QList<QTreeWidgetItem*> lFound = aList->findItems(aNome, Qt::MatchExactly, 2);
  if (lFound.isEmpty()) throw std::runtime_error("no row " + aNome.toStdString());
  return aList->indexOfTopLevelItem(lFound.first());
}

// Stores two responsible persons and three ingredients, but no recipe, before each case. Run plays
// one whole session of the editor, and the small query methods then read what reached the tables,
// so a case compares the screen with the database.
class TReceitaTest : public TRecipeDialogTest {
protected:
  void SetUp() override {
    // Comes first because it opens the connection that the inserts below need.
    TRecipeDialogTest::SetUp();
    oMaria = AddResponsavel(QStringLiteral("Maria"));
    oJoao = AddResponsavel(QStringLiteral("João"));
    oFuba = AddIngrediente(QStringLiteral("Fubá"), QStringLiteral("xícara"));
    oSal = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
    oLeite = AddIngrediente(QStringLiteral("Leite"), QStringLiteral("ml"));
  }

  // Shows a fresh editor (for aReceita through Alterar, else for a new recipe) while the driver
  // answers it and the dialogs it opens.
  void Run(TModalDriver& aDriver, const TReceita* aReceita = nullptr) {
    // The editor lives only as long as this call. Its controls are gone when Run returns, so the
    // cases copy what they want to check into their own variables inside the driver's answers.
    TfrmReceita lEditor;
    if (aReceita)
      lEditor.Alterar(aReceita);
    else
      lEditor.exec();
    // Fails when a queued answer was left over, that is, when a dialog the case counted on did not
    // open.
    EXPECT_TRUE(aDriver.AllDone());
    EXPECT_EQ(aDriver.Failures(), QStringList());
  }

  // The picker's part of "+": choose aNome, type aQtde, "Salvar".
  static TStep Pick(const QString& aNome, const QString& aQtde) {
    // Both texts are captured by value, because the step runs later, inside Run, when the caller's
    // arguments no longer exist.
    return [aNome, aQtde](QWidget* aForm) {
      ChooseItem(aForm, QStringLiteral("cmbIngrediente"), aNome);
      TypeIn(aForm, QStringLiteral("edtQtde"), aQtde);
      ClickButton(aForm, QStringLiteral("btnSalvar"));
    };
  }

  // Loads the stored recipes into oCatalogue through the data layer and gives the one with this
  // identifier, or null when it is not among them. The catalogue is a member, so a case can go on
  // to query it after the load.
  const TReceita* Loaded(int aID) {
    TDBConfig::GetInstance()->CarregaReceitas(&oCatalogue);
    const int lIndex = oCatalogue.IndexOfReceita(aID);
    return lIndex < 0 ? nullptr : oCatalogue.ListReceitas().Items(lIndex);
  }
  // The cases index the result by position: 0 Descricao, 1 Quantidade, 2 Categoria, 3 Preparo, 4
  // Obs, 5 Responsavel, 6 DtCadastro. With no such recipe the vector is empty, and then at() must
  // not be used on it.
  QVector<QVariant> ReceitaRow(int aID) {
    const auto lRows = Rows(QStringLiteral("select Descricao, Quantidade, Categoria, Preparo, Obs, Responsavel, "
                                           "DtCadastro from Receita where ID = %1")
                                .arg(aID));
    return lRows.isEmpty() ? QVector<QVariant>() : lRows.first();
  }
  int ReceitaCount() { return Scalar(QStringLiteral("select count(*) from Receita")).toInt(); }
  // Takes the highest identifier for the newest recipe, so it is meant for use right after a save.
  // On an empty table max() gives null, which toInt turns into 0.
  int LastReceita() { return Scalar(QStringLiteral("select max(ID) from Receita")).toInt(); }
  // Builds the text that is compared with StoredLines: ingredient 7 with 2.5 gives "7:2.50". The
  // number always has a period and two decimals, unlike the comma shown on the screen.
  QString Line(int aIngrediente, double aQtde) {
    return QStringLiteral("%1:%2").arg(aIngrediente).arg(aQtde, 0, 'f', 2);
  }

  int oMaria = 0, oJoao = 0, oFuba = 0, oSal = 0, oLeite = 0;
  TReceitaMain oCatalogue;
};

TEST_F(TReceitaTest, WindowHasTheControlsOfItsDescription) {
  TfrmReceita lEditor;
  EXPECT_EQ(lEditor.objectName(), QStringLiteral("frmReceita"));
  EXPECT_EQ(lEditor.windowTitle(), QStringLiteral(".: Receita :."));
  EXPECT_EQ(lEditor.size(), QSize(554, 593));
  // Equal minimum and maximum sizes make the window one of fixed size.
  EXPECT_EQ(lEditor.minimumSize(), lEditor.maximumSize());
  EXPECT_FALSE(lEditor.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(lEditor.font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(lEditor.font().pixelSize(), 11);
  // Geometry is relative to the control named in Parent: mmoPreparo starts 2 pixels into
  // gpbPreparo and is 532 wide, which leaves 2 of the group's 536 on the right. A null Text leaves
  // the text out of the check.
  const struct {
    const char* Name;
    const char* Parent;
    const char* Text;
    QRect Geometry;
  } lControls[] = {
      {"lblTitulo", "frmReceita", "Título da receita:", {8, 8, 81, 13}},
      {"lblRendimento", "frmReceita", "Rendimento:", {320, 8, 61, 13}},
      {"lblCategoria", "frmReceita", "Categoria:", {423, 8, 51, 13}},
      {"lblResponsavel", "frmReceita", "Responsável:", {348, 54, 65, 13}},
      {"edtTitulo", "frmReceita", "", {8, 27, 305, 21}},
      {"edtRendimento", "frmReceita", "", {319, 27, 98, 21}},
      {"cmbCategoria", "frmReceita", nullptr, {423, 26, 121, 22}},
      {"grbIngredientes", "frmReceita", "  Ingredientes: ", {8, 54, 334, 151}},
      {"btnAdd", "grbIngredientes", "+", {304, 57, 26, 25}},
      {"btnRmv", "grbIngredientes", "-", {304, 83, 26, 25}},
      {"lstView", "grbIngredientes", nullptr, {3, 18, 299, 130}},
      {"cmbResponsavel", "frmReceita", nullptr, {348, 73, 196, 22}},
      {"gpbPreparo", "frmReceita", " Modo de preparar: ", {8, 208, 536, 204}},
      {"mmoPreparo", "gpbPreparo", nullptr, {2, 15, 532, 186}},
      {"gpbOBS", "frmReceita", " Observações: ", {8, 415, 536, 136}},
      {"mmoOBS", "gpbOBS", nullptr, {2, 15, 532, 116}},
      {"btnCancelar", "frmReceita", "Cancelar", {448, 560, 98, 25}},
      {"btnSalvarFechar", "frmReceita", "Salvar e Fechar", {344, 560, 98, 25}},
      {"btnSalvarNovo", "frmReceita", "Salvar e Novo", {240, 560, 98, 25}},
  };
  for (const auto& c : lControls) {
    QWidget* lControl = lEditor.findChild<QWidget*>(QString::fromLatin1(c.Name));
    ASSERT_TRUE(lControl) << c.Name;
    EXPECT_EQ(lControl->parentWidget()->objectName(), QString::fromLatin1(c.Parent)) << c.Name;
    ExpectPlaced(lControl, c.Geometry, c.Name);
    if (!c.Text) continue;
    QString lText;
    // A group box keeps its caption in title and has no "text" property; reading the property
    // would give an empty string.
    if (auto* lGroup = qobject_cast<QGroupBox*>(lControl))
      lText = lGroup->title();
    else
      lText = lControl->property("text").toString();
    EXPECT_EQ(lText, QString::fromUtf8(c.Text)) << c.Name;
  }
  for (QPushButton* lButton : lEditor.findChildren<QPushButton*>())
    EXPECT_FALSE(lButton->autoDefault() || lButton->isDefault()) << qPrintable(lButton->objectName());

  QStringList lCategorias;
  for (int i = 0; i < Control<QComboBox>(&lEditor, "cmbCategoria")->count(); ++i)
    lCategorias << Control<QComboBox>(&lEditor, "cmbCategoria")->itemText(i);
  // The order matters as well as the names: the alteration case expects these seven first and a
  // category from outside the list at index 7.
  EXPECT_EQ(lCategorias, (QStringList{"Dôces", "Salgados", "Bebidas", "Tira-gostos", "Quitutes", "Fast food",
                                      "Receitas especiais"}));
  for (QComboBox* lCombo :
       {Control<QComboBox>(&lEditor, "cmbCategoria"), Control<QComboBox>(&lEditor, "cmbResponsavel")}) {
    EXPECT_EQ(lCombo->currentIndex(), -1) << qPrintable(lCombo->objectName());
    EXPECT_FALSE(lCombo->isEditable()) << qPrintable(lCombo->objectName());
  }
  for (QPlainTextEdit* lMemo :
       {Control<QPlainTextEdit>(&lEditor, "mmoPreparo"), Control<QPlainTextEdit>(&lEditor, "mmoOBS")}) {
    EXPECT_EQ(lMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(lMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(lMemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }

  QTreeWidget* lList = Control<QTreeWidget>(&lEditor, "lstView");
  ASSERT_EQ(lList->columnCount(), 4);
  // The checked widths add up to 68 + 60 + 167 = 295, which fits the list's 299. The fourth column
  // carries the identifier for saving and is hidden, so its width is not compared.
  const struct {
    const char* Header;
    int Width;
  } lColumns[] = {{"Quantidade", 68}, {"Unidade", 60}, {"Ingrediente", 167}, {"ID", 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lList->headerItem()->text(i), QString::fromLatin1(lColumns[i].Header));
    if (i < 3) {
      EXPECT_EQ(lList->columnWidth(i), lColumns[i].Width) << i;
    }
  }
  EXPECT_TRUE(lList->isColumnHidden(3));
  // The alignment value mixes horizontal and vertical bits; the mask leaves the horizontal part to
  // compare.
  EXPECT_EQ(lList->headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(lList->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(lList->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_FALSE(lList->rootIsDecorated());
  // With the same colour in both states the selected row looks no different when the focus moves
  // to another control, such as "-".
  EXPECT_EQ(lList->palette().color(QPalette::Inactive, QPalette::Highlight),
            lList->palette().color(QPalette::Active, QPalette::Highlight));

  // Tab order across the group boxes.
  QStringList lOrder;
  QWidget* lWidget = Control<QLineEdit>(&lEditor, "edtTitulo");
  // Follows the focus chain across the group boxes and records the named widgets that Tab reaches,
  // passing over unnamed inner ones. The chain is a ring: with fewer than twelve such widgets the
  // names would repeat and the comparison would fail instead of the loop running on.
  while (lOrder.size() < 12) {
    if ((lWidget->focusPolicy() & Qt::TabFocus) && !lWidget->objectName().isEmpty()) lOrder << lWidget->objectName();
    lWidget = lWidget->nextInFocusChain();
  }
  EXPECT_EQ(lOrder,
            (QStringList{"edtTitulo", "edtRendimento", "cmbCategoria", "btnAdd", "btnRmv", "lstView", "cmbResponsavel",
                         "mmoPreparo", "mmoOBS", "btnCancelar", "btnSalvarFechar", "btnSalvarNovo"}));
}

TEST_F(TReceitaTest, CreationListsTheResponsiblePersonsByNameWithNothingSelected) {
  AddResponsavel(QStringLiteral("Ana"));
  // Built but not shown, so the names found below were put there during construction. The new
  // person has to be stored before this line.
  TfrmReceita lEditor;
  QStringList lItems;
  for (int i = 0; i < Control<QComboBox>(&lEditor, "cmbResponsavel")->count(); ++i)
    lItems << Control<QComboBox>(&lEditor, "cmbResponsavel")->itemText(i);
  // Stored as Maria, João, Ana; the list must have them by name instead.
  EXPECT_EQ(lItems, (QStringList{"Ana", "João", "Maria"}));
  EXPECT_EQ(Control<QComboBox>(&lEditor, "cmbResponsavel")->currentIndex(), -1);
  EXPECT_EQ(Control<QTreeWidget>(&lEditor, "lstView")->topLevelItemCount(), 0);
}

TEST_F(TReceitaTest, YieldTakesDigitsAndBackspaceOnlyAndEnterAndEscPressNothing) {
  TModalDriver lDriver;
  QString lYield;
  // Read while the editor lives: its controls go with it.
  QString lAfterTab;
  bool lFocusAfterTab = false;
  bool lOpenAfterKeys = false;
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    auto* lEdit = aForm->findChild<QLineEdit*>(QStringLiteral("edtRendimento"));
    // The filter leaves 123456 of this. Backspace then takes the 6, and Home with Delete takes the
    // 1, so 2345 remains.
    TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("1a2,3.4-5 6+"));
    QTest::keyClick(lEdit, Qt::Key_Backspace);
    QTest::keyClick(lEdit, Qt::Key_Home);
    QTest::keyClick(lEdit, Qt::Key_Delete);
    QTest::keyClick(lEdit, Qt::Key_A, Qt::ControlModifier);  // carries a character: refused
    lYield = lEdit->text();
    for (const char* lBox : {"edtTitulo", "edtRendimento"}) {
      QWidget* lTarget = aForm->findChild<QWidget*>(QString::fromLatin1(lBox));
      QTest::keyClick(lTarget, Qt::Key_Return);
      // Return is the main key and Enter the one on the keypad. A QDialog treats both as a press
      // on its default button and Escape as a rejection, so all three are tried.
      QTest::keyClick(lTarget, Qt::Key_Enter);
      QTest::keyClick(lTarget, Qt::Key_Escape);
    }
    QTest::keyClick(aForm->findChild<QWidget*>(QStringLiteral("btnSalvarNovo")), Qt::Key_Return);
    QTest::keyClick(aForm->findChild<QWidget*>(QStringLiteral("lstView")), Qt::Key_Escape);
    // Has to be read before "btnCancelar", which closes the editor in any case.
    lOpenAfterKeys = aForm->isVisible();
    QTest::keyClick(lEdit, Qt::Key_Tab);
    QWidget* lFocus = QApplication::focusWidget();
    // focusWidget is null when no widget has the focus. The flag keeps that apart from a wrong
    // widget and lets the case stop before the name is compared.
    lFocusAfterTab = lFocus != nullptr;
    if (lFocus) lAfterTab = lFocus->objectName();
    ClickButton(aForm, QStringLiteral("btnCancelar"));
  });
  Run(lDriver);
  EXPECT_EQ(lYield, QStringLiteral("2345"));
  EXPECT_TRUE(lOpenAfterKeys);
  ASSERT_TRUE(lFocusAfterTab);
  EXPECT_EQ(lAfterTab, QStringLiteral("cmbCategoria"));
  // The Return sent to "btnSalvarNovo" must not have saved anything either.
  EXPECT_EQ(ReceitaCount(), 0);
  EXPECT_EQ(Messages.size(), 0);
}

// A new recipe entered as a user would, two lines through the picker, one ingredient registered on
// the way, then "Salvar e Fechar".
TEST_F(TReceitaTest, NewRecipeWithTwoLinesIsStoredAndLoadsBack) {
  TModalDriver lDriver;
  QList<QStringList> lRows;
  // The answers follow the windows as they come to the front. The second line takes two picker
  // answers: one opens the register through "btnNovo", and the next picks the "Ovo" that was
  // registered there. Between the two lines the editor is answered once more to press "+" again.
  lDriver
      .On(QStringLiteral("frmReceita"),
          [](QWidget* aForm) {
            // The apostrophe would end a quoted SQL text and the accented letter is outside ASCII;
            // the title is expected back from the table unchanged.
            TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Bolo de fubá d'água"));
            TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("12"));
            ChooseItem(aForm, QStringLiteral("cmbCategoria"), QStringLiteral("Dôces"));
            ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("Maria"));
            TypeLines(aForm, QStringLiteral("mmoPreparo"), {"Misture tudo.", "Asse por 40 minutos."});
            TypeLines(aForm, QStringLiteral("mmoOBS"), {"Sirva morno."});
            ClickButton(aForm, QStringLiteral("btnAdd"));
          })
      .On(QStringLiteral("frmAddIngrediente"), Pick(QStringLiteral("Fubá"), QStringLiteral("2,5")))
      .On(QStringLiteral("frmReceita"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnAdd")); })
      .On(QStringLiteral("frmAddIngrediente"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnNovo")); })
      .On(QStringLiteral("frmIngrediente"),
          [](QWidget* aForm) {
            TypeIn(aForm, QStringLiteral("edtIngrediente"), QStringLiteral("Ovo"));
            TypeIn(aForm, QStringLiteral("edtUnidadeMedida"), QStringLiteral("un"));
            TypeIn(aForm, QStringLiteral("edtPreco"), QStringLiteral("0,50"));
            ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
          })
      .On(QStringLiteral("frmAddIngrediente"), Pick(QStringLiteral("Ovo"), QStringLiteral("3")))
      .On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
        // Read before the save closes the editor and destroys the list.
        lRows = RowsOf(Control<QTreeWidget>(aForm, "lstView"));
        ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
      });
  Run(lDriver);
  EXPECT_EQ(Messages.size(), 0) << MessageTexts().join(QLatin1Char('|')).toStdString();

  const int lOvo = Scalar(QStringLiteral("select ID from Ingrediente where Nome = 'Ovo'")).toInt();
  // Typed as "2,5" and "3", the quantities are shown with two decimals. The last cell is the
  // hidden identifier, which ties each row to its ingredient.
  EXPECT_EQ(lRows, (QList<QStringList>{{"2,50", "xícara", "Fubá", QString::number(oFuba)},
                                       {"3,00", "un", "Ovo", QString::number(lOvo)}}));
  ASSERT_EQ(ReceitaCount(), 1);
  const int lID = LastReceita();
  const QVector<QVariant> lRow = ReceitaRow(lID);
  EXPECT_EQ(lRow.at(0).toString(), QStringLiteral("Bolo de fubá d'água"));
  EXPECT_EQ(lRow.at(1).toInt(), 12);
  EXPECT_EQ(lRow.at(2).toString(), QStringLiteral("Dôces"));
  // The two lines were entered with Enter between them; the table holds them joined by carriage
  // return and line feed, with no break after the last.
  EXPECT_EQ(lRow.at(3).toString(), QStringLiteral("Misture tudo.\r\nAsse por 40 minutos."));
  EXPECT_EQ(lRow.at(4).toString(), QStringLiteral("Sirva morno."));
  EXPECT_EQ(lRow.at(5).toInt(), oMaria);
  // A new recipe gets the current date, in contrast to an alteration, which leaves the stored one.
  EXPECT_EQ(lRow.at(6).toDate(), QDate::currentDate());
  EXPECT_EQ(StoredLines(lID), (QStringList{Line(oFuba, 2.5), Line(lOvo, 3)}));

  const TReceita* lReceita = Loaded(lID);
  ASSERT_TRUE(lReceita);
  EXPECT_EQ(lReceita->LstIngrediente().Count(), 2);
  // The sheet is made from the catalogue that Loaded has just filled, so this checks that both
  // lines survive the way back, the ingredient registered on the way included.
  const QString lSheet = oCatalogue.ShowReceita(QStringLiteral("Bolo de fubá d'água"));
  EXPECT_TRUE(lSheet.contains(QStringLiteral("Fubá"))) << lSheet.toStdString();
  EXPECT_TRUE(lSheet.contains(QStringLiteral("Ovo"))) << lSheet.toStdString();
}

// Alteration: the editor is filled from the catalogue's recipe; a quantity changed in place and a
// line removed end up in the database, the rest as it was.
TEST_F(TReceitaTest, AlterationEditsAQuantityInPlaceAndRemovesALine) {
  const int lID = StoreReceita(QStringLiteral("Polenta"), QStringLiteral("Salgados"), oJoao,
                               {{oFuba, 2}, {oSal, 5}, {oLeite, 500}});
  const TReceita* lReceita = Loaded(lID);
  ASSERT_TRUE(lReceita);
  QList<QStringList> lFilled, lAfter;
  QString lTitulo, lRendimento, lCategoria, lResponsavel;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    TfrmReceita* lEditor = Editor(aForm);
    // These reads come before any change, so they show what Alterar put into the controls.
    lFilled = RowsOf(Control<QTreeWidget>(lEditor, "lstView"));
    lTitulo = Control<QLineEdit>(lEditor, "edtTitulo")->text();
    lRendimento = Control<QLineEdit>(lEditor, "edtRendimento")->text();
    lCategoria = Control<QComboBox>(lEditor, "cmbCategoria")->currentText();
    lResponsavel = Control<QComboBox>(lEditor, "cmbResponsavel")->currentText();
    // The row is looked up by name because the lines stand in the catalogue's order, which need
    // not be the order they were stored in.
    EditCaption(Control<QTreeWidget>(lEditor, "lstView"),
                RowOf(Control<QTreeWidget>(lEditor, "lstView"), QStringLiteral("Leite")), QStringLiteral("750,5"));
    // "-" works on the selected row, so the row is clicked first. It is searched again instead of
    // reusing a number from before the edit.
    ClickRow(Control<QTreeWidget>(lEditor, "lstView"),
             RowOf(Control<QTreeWidget>(lEditor, "lstView"), QStringLiteral("Sal")));
    ClickButton(aForm, QStringLiteral("btnRmv"));
    ClickButton(aForm, QStringLiteral("btnRmv"));  // nothing is selected any more: nothing happens
    lAfter = RowsOf(Control<QTreeWidget>(lEditor, "lstView"));
    ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
  });
  Run(lDriver, lReceita);
  EXPECT_EQ(Messages.size(), 0) << MessageTexts().join(QLatin1Char('|')).toStdString();

  // The rows stand in the catalogue's order of lines.
  QList<QStringList> lExpected;
  for (const auto& lLinha : lReceita->LstIngrediente())
    lExpected << QStringList{Notation::QuantityText(lLinha->Quantidade()), lLinha->Unidade(), lLinha->Descricao(),
                             QString::number(lLinha->ID())};
  EXPECT_EQ(lFilled, lExpected);
  EXPECT_EQ(lFilled.size(), 3);
  EXPECT_EQ(lTitulo, QStringLiteral("Polenta"));
  // StoreReceita was called without a yield, so its default of 4 is stored.
  EXPECT_EQ(lRendimento, QStringLiteral("4"));
  EXPECT_EQ(lCategoria, QStringLiteral("Salgados"));
  EXPECT_EQ(lResponsavel, QStringLiteral("João"));
  ASSERT_EQ(lAfter.size(), 2);

  QStringList lStored = StoredLines(lID);
  // Both lists are sorted, so the case checks which lines are stored and not their order. "Sal"
  // must be missing, and "750,5" must arrive as 750.50.
  lStored.sort();
  QStringList lWanted = {Line(oFuba, 2), Line(oLeite, 750.5)};
  lWanted.sort();
  EXPECT_EQ(lStored, lWanted);
  // The alteration rewrote the recipe and did not add a second one.
  EXPECT_EQ(ReceitaCount(), 1);
  const QVector<QVariant> lRow = ReceitaRow(lID);
  EXPECT_EQ(lRow.at(0).toString(), QStringLiteral("Polenta"));
  EXPECT_EQ(lRow.at(1).toInt(), 4);
  EXPECT_EQ(lRow.at(5).toInt(), oJoao);
  // A rewrite leaves the date with which the recipe was first stored and does not replace it with
  // today's.
  EXPECT_EQ(lRow.at(6).toDate(), QDate(2011, 3, 7));
}

// Only the caption is edited in place, from a double click on it or F2 anywhere on the row; a
// caption that is no number is stored as 0.
TEST_F(TReceitaTest, OnlyTheCaptionCellIsEditedInPlace) {
  const int lID = StoreReceita(QStringLiteral("Caldo"), QStringLiteral("Salgados"), oMaria, {{oSal, 5}});
  const TReceita* lReceita = Loaded(lID);
  ASSERT_TRUE(lReceita);
  QList<QStringList> lAfterOtherCell, lAfterF2;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    QTreeWidget* lList = Control<QTreeWidget>(aForm, "lstView");
    // Column 2 is the ingredient's name, which must not become editable.
    const QPoint lNameCell = lList->visualRect(lList->model()->index(0, 2)).center();
    DoubleClick(lList->viewport(), lNameCell);
    // No cell editor is expected here. If one opens all the same, the text typed into it changes
    // the cell, and the comparison of the rows then fails.
    if (auto* lEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      QTest::keyClicks(lEditor, QStringLiteral("Pimenta"));
      QTest::keyClick(lEditor, Qt::Key_Return);
      // The view takes the edit over through a queued call, so RowsOf would still see the old cell
      // without this.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    lAfterOtherCell = RowsOf(lList);
    lList->setFocus();
    // The double click left the name cell as the current one. The edit must land in the caption
    // all the same, which the comparison of lAfterF2 shows.
    QTest::keyClick(lList, Qt::Key_F2);
    auto* lEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (lEditor && lList->isAncestorOf(lEditor)) {
      lEditor->selectAll();
      QTest::keyClicks(lEditor, QStringLiteral("muito"));
      QTest::keyClick(lEditor, Qt::Key_Return);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    // The list keeps "muito" as it was typed; it turns into 0 only on the way to the database.
    lAfterF2 = RowsOf(lList);
    ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
  });
  Run(lDriver, lReceita);
  const QString lSal = QString::number(oSal);
  EXPECT_EQ(lAfterOtherCell, (QList<QStringList>{{"5,00", "g", "Sal", lSal}}));
  EXPECT_EQ(lAfterF2, (QList<QStringList>{{"muito", "g", "Sal", lSal}}));
  EXPECT_EQ(StoredLines(lID), QStringList{Line(oSal, 0)});
}

// "Salvar e Novo" keeps the editor open as it is: in new mode every press stores another recipe,
// in alteration mode every press rewrites the same one.
TEST_F(TReceitaTest, SalvarENovoTwiceStoresTwoNewRecipesOrRewritesOne) {
  for (bool lAlteration : {false, true}) {
    SCOPED_TRACE(lAlteration ? "alteration" : "new");
    // Empties both tables before each round, because the checks below count and read every stored
    // recipe.
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    const TReceita* lReceita = nullptr;
    int lID = 0;
    if (lAlteration) {
      lID = StoreReceita(QStringLiteral("Mingau"), QStringLiteral("Dôces"), oMaria, {{oLeite, 200}});
      // Loaded after the insert, so that the editor is given the recipe with the identifier lID,
      // which the last check expects to find again.
      lReceita = Loaded(lID);
      ASSERT_TRUE(lReceita);
    }
    QList<QStringList> lRowsBetween;
    QString lTitleBetween;
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmReceita"), [&, lAlteration](QWidget* aForm) {
      if (!lAlteration) {
        TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Mingau"));
        TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("2"));
        ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("Maria"));
        ChooseItem(aForm, QStringLiteral("cmbCategoria"), QStringLiteral("Dôces"));
      }
      // Pressed in both modes: a new recipe gets its single line this way, and the one under
      // alteration gets a second line.
      ClickButton(aForm, QStringLiteral("btnAdd"));
    });
    lDriver.On(QStringLiteral("frmAddIngrediente"), Pick(QStringLiteral("Fubá"), QStringLiteral("1")));
    lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
      ClickButton(aForm, QStringLiteral("btnSalvarNovo"));
      // Read between the two presses. The first save must leave the rows and the title standing,
      // or the second would store something else.
      lRowsBetween = RowsOf(Control<QTreeWidget>(aForm, "lstView"));
      lTitleBetween = Control<QLineEdit>(aForm, "edtTitulo")->text();
      ClickButton(aForm, QStringLiteral("btnSalvarNovo"));
      EXPECT_TRUE(aForm->isVisible());
      CloseForm(aForm);  // the close box keeps what was stored
    });
    Run(lDriver, lReceita);
    EXPECT_EQ(Messages.size(), 0) << MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lTitleBetween, QStringLiteral("Mingau"));
    // In alteration mode the stored line, Leite 200, comes first and the picked Fubá 1 follows; a
    // new recipe has only the picked line.
    const QStringList lWanted =
        lAlteration ? QStringList{Line(oLeite, 200), Line(oFuba, 1)} : QStringList{Line(oFuba, 1)};
    EXPECT_EQ(lRowsBetween.size(), lWanted.size());
    const auto lIDs = Rows(QStringLiteral("select ID from Receita order by ID"));
    // Two presses leave two recipes in new mode but still one in alteration mode.
    ASSERT_EQ(lIDs.size(), lAlteration ? 1 : 2);
    for (const auto& lStored : lIDs) {
      EXPECT_EQ(ReceitaRow(lStored.at(0).toInt()).at(0).toString(), QStringLiteral("Mingau"));
      EXPECT_EQ(StoredLines(lStored.at(0).toInt()), lWanted);
    }
    if (lAlteration) {
      // The single recipe must also carry the identifier under which it was first stored.
      EXPECT_EQ(lIDs.first().at(0).toInt(), lID);
    }
  }
}

// An empty yield is no integer: the conversion error reaches the general report, the
// editor stays open with its contents, and a recipe under alteration keeps its stored lines.
TEST_F(TReceitaTest, EmptyYieldFailsWithTheConversionErrorAndKeepsTheEditorOpen) {
  for (bool lAlteration : {false, true}) {
    SCOPED_TRACE(lAlteration ? "alteration" : "new");
    // The fixture gathers messages over the whole case, so the first round's error is dropped
    // before the second round expects exactly one.
    Messages.clear();
    const TReceita* lReceita = nullptr;
    int lID = 0;
    if (lAlteration) {
      lID = StoreReceita(QStringLiteral("Vitamina"), QStringLiteral("Bebidas"), oMaria, {{oLeite, 300}, {oSal, 1}});
      lReceita = Loaded(lID);
      ASSERT_TRUE(lReceita);
    }
    // Taken after the alteration's recipe was stored, so the count must be the same at the end in
    // both modes.
    const int lBefore = ReceitaCount();
    bool lOpen = false;
    int lRowsLeft = -1;
    QString lTitle;
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmReceita"), [&, lAlteration](QWidget* aForm) {
      TfrmReceita* lEditor = Editor(aForm);
      if (lAlteration) {
        TypeIn(aForm, QStringLiteral("edtRendimento"), QString());
        // TypeIn with an empty text only selects the old yield; this key deletes it.
        QTest::keyClick(Control<QLineEdit>(lEditor, "edtRendimento"), Qt::Key_Backspace);
        // One of the two rows is removed before the failing save, so that the editor and the table
        // differ afterwards: one row on the screen, two lines still stored.
        ClickRow(Control<QTreeWidget>(lEditor, "lstView"), 0);
        ClickButton(aForm, QStringLiteral("btnRmv"));
      } else {
        TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Sem rendimento"));
        // A person is chosen so that the missing yield is what stops the save. The yield itself is
        // left untouched, as a new editor shows it.
        ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("João"));
      }
      ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
      // The click returns after the error was reported, so a visible form means that the failed
      // save did not close it.
      lOpen = aForm->isVisible();
      lRowsLeft = Control<QTreeWidget>(lEditor, "lstView")->topLevelItemCount();
      lTitle = Control<QLineEdit>(lEditor, "edtTitulo")->text();
      ClickButton(aForm, QStringLiteral("btnCancelar"));
    });
    Run(lDriver, lReceita);
    EXPECT_TRUE(lOpen);
    EXPECT_EQ(lTitle, lAlteration ? QStringLiteral("Vitamina") : QStringLiteral("Sem rendimento"));
    EXPECT_EQ(lRowsLeft, lAlteration ? 1 : 0);
    // Exactly one message: cancelling afterwards must not add another.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtError);
    // A new recipe's yield is converted before any statement; a rewrite hands the empty text to
    // the database, which cannot convert it.
    const QString lError =
        lAlteration ? QStringLiteral("conversion error") : QStringLiteral("'' is not a valid integer value");
    EXPECT_TRUE(Messages.first().Text.contains(lError, Qt::CaseInsensitive)) << Messages.first().Text.toStdString();
    EXPECT_EQ(ReceitaCount(), lBefore);
    if (lAlteration) {
      // The removal in the editor did not reach the table, so a rewrite that fails leaves the
      // stored lines complete. The yield is still the default 4 of StoreReceita.
      EXPECT_EQ(StoredLines(lID).size(), 2);
      EXPECT_EQ(ReceitaRow(lID).at(1).toInt(), 4);
    }
  }
}

// A rewrite of a recipe that is no longer stored is refused by the data layer with its own box;
// "Salvar e Fechar" then keeps the editor open with what was typed instead of losing it.
TEST_F(TReceitaTest, ARefusedSaveKeepsTheEditorOpen) {
  const int lID = StoreReceita(QStringLiteral("Sumida"), QStringLiteral("Dôces"), oMaria, {{oSal, 1}});
  const TReceita* lReceita = Loaded(lID);
  ASSERT_TRUE(lReceita);
  // Deleted after the load, so lReceita still carries an identifier that matches no stored recipe.
  Exec(QStringLiteral("delete from ReceitaFinal"));
  Exec(QStringLiteral("delete from Receita"));
  bool lOpen = false;
  QString lTitle;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Sumida de novo"));
    ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
    lOpen = aForm->isVisible();
    lTitle = Control<QLineEdit>(aForm, "edtTitulo")->text();
    ClickButton(aForm, QStringLiteral("btnCancelar"));
  });
  Run(lDriver, lReceita);
  EXPECT_TRUE(lOpen);
  EXPECT_EQ(lTitle, QStringLiteral("Sumida de novo"));
  // One message only: the refusal is reported by the data layer's text, and no general error comes
  // on top of it.
  EXPECT_EQ(MessageTexts(), QStringList{"Não foi possível realizar a gravação da Receita."});
  // The refused rewrite must not turn into an insert, neither of the recipe nor of its lines.
  EXPECT_EQ(ReceitaCount(), 0);
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ReceitaFinal")).toInt(), 0);
}

// A title past its column's 150 characters, its excess behind a run of blanks, which the database
// alone would store cut without a word: refused with the field and its limit, the editor open.
TEST_F(TReceitaTest, ATitleLongerThanItsColumnIsRefusedAndTheEditorStaysOpen) {
  // 150 letters, 450 blanks and the 10 characters of "LOST WORDS" make 610, the length that the
  // message has to give.
  const QString lTitle = QString(150, QLatin1Char('T')) + QString(450, QLatin1Char(' ')) + QStringLiteral("LOST WORDS");
  bool lOpen = false;
  QString lShown;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    Control<QLineEdit>(aForm, "edtTitulo")->setText(lTitle);  // pasted
    // Yield and person are filled in, so the title is the one thing left to refuse.
    TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("3"));
    ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("Maria"));
    ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
    lOpen = aForm->isVisible();
    lShown = Control<QLineEdit>(aForm, "edtTitulo")->text();
    ClickButton(aForm, QStringLiteral("btnCancelar"));
  });
  Run(lDriver);
  EXPECT_TRUE(lOpen);
  // The box still holds all 610 characters, so the user can shorten the text instead of finding it
  // cut.
  EXPECT_EQ(lShown, lTitle);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtError);
  EXPECT_TRUE(Messages.first().Text.startsWith(
      QStringLiteral("O campo \"Título da receita\" aceita no máximo 150 caracteres; o texto tem 610")))
      << Messages.first().Text.toStdString();
  EXPECT_EQ(ReceitaCount(), 0);
}

// A quantity past its column's range stops the save before anything is written, naming the field
// and the largest value, instead of ending in the database's parser message.
TEST_F(TReceitaTest, AQuantityPastItsColumnIsRefusedAndTheEditorStaysOpen) {
  bool lOpen = false;
  TModalDriver lDriver;
  // The picker takes the 20 digits and adds the row without a message. The column holds 13 digits
  // before the decimal point, and that limit is applied when the editor saves.
  lDriver
      .On(QStringLiteral("frmReceita"),
          [](QWidget* aForm) {
            TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Bolo"));
            TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("3"));
            ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("Maria"));
            ClickButton(aForm, QStringLiteral("btnAdd"));
          })
      .On(QStringLiteral("frmAddIngrediente"), Pick(QStringLiteral("Fubá"), QStringLiteral("12345678901234567890")))
      .On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
        ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
        lOpen = aForm->isVisible();
        ClickButton(aForm, QStringLiteral("btnCancelar"));
      });
  Run(lDriver);
  EXPECT_TRUE(lOpen);
  // A single message shows both that the picker raised none and that the save stopped at the first
  // refusal.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtError);
  EXPECT_TRUE(Messages.first().Text.startsWith(
      QStringLiteral("O campo \"Quantidade\" aceita no máximo o valor 9999999999999.99;")))
      << Messages.first().Text.toStdString();
  EXPECT_EQ(ReceitaCount(), 0);
}

// No responsible person chosen: the list's index error reaches the general report before anything
// is written, and the editor stays open with all it holds.
TEST_F(TReceitaTest, NoResponsibleChosenReportsTheIndexErrorAndKeepsTheEditorOpen) {
  bool lOpen = false;
  QString lTitle;
  // -1 cannot be a row count, so it stays recognisable if the last answer does not run.
  int lRows = -1;
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmReceita"),
          [](QWidget* aForm) {
            TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Pipoca"));
            TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("3"));
            ClickButton(aForm, QStringLiteral("btnAdd"));
          })
      .On(QStringLiteral("frmAddIngrediente"), Pick(QStringLiteral("Sal"), QStringLiteral("1")))
      .On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
        // Both saving buttons are pressed one after the other. The first error must leave the
        // editor usable for the second press, which is why the same message is expected twice.
        for (const char* lButton : {"btnSalvarFechar", "btnSalvarNovo"})
          ClickButton(aForm, QString::fromLatin1(lButton));
        lOpen = aForm->isVisible();
        lTitle = Control<QLineEdit>(aForm, "edtTitulo")->text();
        lRows = Control<QTreeWidget>(aForm, "lstView")->topLevelItemCount();
        ClickButton(aForm, QStringLiteral("btnCancelar"));
      });
  Run(lDriver);
  EXPECT_TRUE(lOpen);
  EXPECT_EQ(lTitle, QStringLiteral("Pipoca"));
  EXPECT_EQ(lRows, 1);
  // Maria and João are in the list here but neither is chosen. With no person registered at all,
  // the editor asks a question instead of ending in this error.
  EXPECT_EQ(MessageTexts(), (QStringList{"List index out of bounds (-1)", "List index out of bounds (-1)"}));
  EXPECT_EQ(ReceitaCount(), 0);
}

// A fresh book has no responsible person: a save says so in Portuguese instead of the list's index
// error, writes nothing and keeps all that was typed; answered "Sim", it opens the register, and the
// person registered there is chosen, so that the next save stores the recipe.
TEST_F(TReceitaTest, ASaveSaysAPersonMustBeRegisteredAndOffersTheRegister) {
  // Each case is the button pressed in the question and whether the register is then expected to
  // open.
  struct {
    const char* Answer;
    bool Register;
  } lCases[] = {{"btnNao", false}, {"btnSim", true}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Answer);
    Exec(QStringLiteral("delete from Receita"));
    // Removes Maria and João, whom SetUp stored, because the question depends on there being no
    // person at all.
    Exec(QStringLiteral("delete from Responsavel"));
    Messages.clear();
    QString lQuestion, lTitle, lChosen;
    int lRows = -1, lStoredWhileAsked = -1;
    bool lOpen = false;
    TModalDriver lDriver;
    // The editor is answered once to fill it and press "+", and again to save. The save opens the
    // question, so the question's answer runs before the editor's click has returned.
    lDriver
        .On(QStringLiteral("frmReceita"),
            [](QWidget* aForm) {
              TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Pipoca"));
              TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("3"));
              ClickButton(aForm, QStringLiteral("btnAdd"));
            })
        .On(QStringLiteral("frmAddIngrediente"), Pick(QStringLiteral("Sal"), QStringLiteral("1")))
        .On(QStringLiteral("frmReceita"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnSalvarFechar")); })
        .On(QStringLiteral("dlgConfirmacao"), [&, c](QWidget* aBox) {
          lQuestion = qobject_cast<QMessageBox*>(aBox)->text();
          // Counted while the question is still open, to show that the save asks before it writes.
          lStoredWhileAsked = ReceitaCount();
          ClickButton(aBox, QString::fromLatin1(c.Answer));
        });
    // The register's answer is queued for "btnSim" alone; after "btnNao" no register opens, and
    // the leftover answer would fail the AllDone check in Run.
    if (c.Register)
      lDriver.On(QStringLiteral("frmResponsavel"), [](QWidget* aForm) {
        TypeInto(aForm, QStringLiteral("edtNome"), QStringLiteral("Dona Benta"));
        ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
      });
    lDriver.On(QStringLiteral("frmReceita"), [&, c](QWidget* aForm) {
      lOpen = aForm->isVisible();
      lTitle = Control<QLineEdit>(aForm, "edtTitulo")->text();
      lRows = Control<QTreeWidget>(aForm, "lstView")->topLevelItemCount();
      lChosen = Control<QComboBox>(aForm, "cmbResponsavel")->currentText();
      // After the registration the save is pressed again without choosing anyone by hand, so it
      // succeeds only if the editor selected the new person itself.
      ClickButton(aForm, QString::fromLatin1(c.Register ? "btnSalvarFechar" : "btnCancelar"));
    });
    Run(lDriver);
    EXPECT_EQ(lQuestion, TfrmReceita::SemResponsavelText());
    EXPECT_TRUE(lQuestion.contains(QStringLiteral("Responsável"))) << lQuestion.toStdString();
    EXPECT_EQ(lStoredWhileAsked, 0);
    EXPECT_TRUE(lOpen);
    EXPECT_EQ(lTitle, QStringLiteral("Pipoca"));
    EXPECT_EQ(lRows, 1);
    // The question is answered through the driver and is not among the captured messages; neither
    // the index error nor any other message may appear there.
    EXPECT_EQ(MessageTexts(), QStringList());
    EXPECT_EQ(lChosen, c.Register ? QStringLiteral("Dona Benta") : QString());
    EXPECT_EQ(ReceitaCount(), c.Register ? 1 : 0);
    if (c.Register) {
      // Goes through the join to the person's name, so it checks that the recipe points at the
      // person just registered without needing the new identifier.
      EXPECT_EQ(
          Scalar(QStringLiteral("select r.Nome from Receita c join Responsavel r on r.ID = c.Responsavel")).toString(),
          QStringLiteral("Dona Benta"));
    }
  }
}

// A picker closed without a choice adds no row; the error is reported and the editor goes on.
TEST_F(TReceitaTest, PickerClosedWithoutAChoiceAddsNoRow) {
  // Starts at -1, so a list that was not read is told apart from one with no rows.
  int lRows = -1;
  bool lHeldWhileOpen = false;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmReceita"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnAdd")); })
      .On(QStringLiteral("frmAddIngrediente"),
          [&](QWidget* aForm) {
            // The global reference must point at this very dialog while it is open, and it must be
            // null again by the time the editor is answered next.
            lHeldWhileOpen = frmAddIngrediente == aForm;
            ClickButton(aForm, QStringLiteral("btnSalvar"));
          })
      .On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
        EXPECT_EQ(frmAddIngrediente, nullptr);
        lRows = Control<QTreeWidget>(aForm, "lstView")->topLevelItemCount();
        ClickButton(aForm, QStringLiteral("btnCancelar"));
      });
  Run(lDriver);
  EXPECT_TRUE(lHeldWhileOpen);
  EXPECT_EQ(lRows, 0);
  EXPECT_EQ(MessageTexts(), QStringList{"List index out of bounds (-1)"});
  // Goes through the top-level widgets that still exist: a picker that was closed but not deleted
  // would turn up here by its object name.
  for (QWidget* lWindow : QApplication::topLevelWidgets())
    EXPECT_NE(lWindow->objectName(), QStringLiteral("frmAddIngrediente")) << "the picker was not released";
}

// The same ingredient picked twice gives two rows and two stored lines, which load back as one
// line with the summed quantity.
TEST_F(TReceitaTest, SameIngredientTwiceLoadsBackAsOneSummedLine) {
  QList<QStringList> lEntered, lAltered;
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmReceita"),
          [](QWidget* aForm) {
            TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Salmoura"));
            TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("1"));
            ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("Maria"));
            ClickButton(aForm, QStringLiteral("btnAdd"));
          })
      .On(QStringLiteral("frmAddIngrediente"), Pick(QStringLiteral("Sal"), QStringLiteral("1,5")))
      .On(QStringLiteral("frmReceita"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnAdd")); })
      .On(QStringLiteral("frmAddIngrediente"), Pick(QStringLiteral("Sal"), QStringLiteral("2,25")))
      .On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
        lEntered = RowsOf(Control<QTreeWidget>(aForm, "lstView"));
        ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
      });
  Run(lDriver);
  const QString lSal = QString::number(oSal);
  // Picking an ingredient that is already listed adds a row of its own and leaves the first
  // quantity as it was.
  EXPECT_EQ(lEntered, (QList<QStringList>{{"1,50", "g", "Sal", lSal}, {"2,25", "g", "Sal", lSal}}));
  const int lID = LastReceita();
  // Saving does not merge the rows either, so two lines with the same ingredient reach the table.
  EXPECT_EQ(StoredLines(lID), (QStringList{Line(oSal, 1.5), Line(oSal, 2.25)}));

  const TReceita* lReceita = Loaded(lID);
  ASSERT_TRUE(lReceita);
  // A second driver for a second session, which opens the stored recipe and leaves it through
  // "Cancelar", so the table keeps both lines.
  TModalDriver lAlter;
  lAlter.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    lAltered = RowsOf(Control<QTreeWidget>(aForm, "lstView"));
    ClickButton(aForm, QStringLiteral("btnCancelar"));
  });
  Run(lAlter, lReceita);
  // 1.50 + 2.25 = 3.75. The table still has two lines, so the sum is made while loading the
  // catalogue.
  EXPECT_EQ(lAltered, (QList<QStringList>{{"3,75", "g", "Sal", lSal}}));
}

// On alteration the category and the responsible person are found ignoring letter case; a stored
// category that is not one of the seven joins them as an eighth item, selected, and saving keeps
// it; an empty one leaves none, and saving then hands on the empty text.
TEST_F(TReceitaTest, AlterationSelectsCategoryAndResponsibleIgnoringCase) {
  // Differs from the stored "Maria" by letter case alone, so a search that ignores case has two
  // candidates.
  const int lOutraMaria = AddResponsavel(QStringLiteral("maria"));
  // A null ShownResponsavel means that nobody is selected, as for "Ana", who is not registered,
  // and "*" leaves the name unchecked, since either spelling of Maria may come first. Blanks do
  // count: "Salgados " with its trailing blank becomes an eighth item, and "João " finds nobody.
  const struct {
    const char* Categoria;
    const char* Responsavel;
    const char* ShownCategoria;  // nullptr: nothing selected
    const char* ShownResponsavel;
    int CategoryItems;
  } lCases[] = {
      {"Salgados", "João", "Salgados", "João", 7},
      {"salgados", "JOÃO", "Salgados", "João", 7},
      {"DÔCES", "joão", "Dôces", "João", 7},
      {"fast FOOD", "Ana", "Fast food", nullptr, 7},
      {"Bolos", "Maria", "Bolos", "*", 8},
      {"", "", nullptr, nullptr, 7},
      {"Salgados ", "João ", "Salgados ", nullptr, 8},
  };
  QStringList lNames, lIDs;
  // Fills two parallel lists, so a name's position also finds its identifier. The first name that
  // reads "maria" in any case tells which of the two persons the editor has to choose.
  TDBConfig::GetInstance()->SearchRespForCombo(lNames, lIDs);
  const int lFirstMaria =
      lIDs.at(lNames.indexOf(QRegularExpression(QStringLiteral("^maria$"), QRegularExpression::CaseInsensitiveOption)))
          .toInt();
  EXPECT_TRUE(lFirstMaria == oMaria || lFirstMaria == lOutraMaria);
  // Stored once and rewritten by each case below; its category "x" is replaced by the first save.
  const int lID = StoreReceita(QStringLiteral("Teste"), QStringLiteral("x"), oJoao, {{oSal, 1}});
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Categoria);
    // Built by hand and not loaded, so that category and person can be given spellings that differ
    // from the stored ones. The identifier of the stored recipe makes the save rewrite that row.
    TReceita lReceita;
    lReceita.SetID(lID);
    lReceita.SetTitulo(QStringLiteral("Teste"));
    lReceita.SetRendimeneto(2);
    lReceita.SetCategoria(QString::fromUtf8(c.Categoria));
    lReceita.SetResponsavel(QString::fromUtf8(c.Responsavel));
    QString lCategoria, lResponsavel;
    QStringList lCategoryItems;
    int lCategoriaIndex = 99, lResponsavelIndex = 99;
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
      TfrmReceita* lEditor = Editor(aForm);
      for (int i = 0; i < Control<QComboBox>(lEditor, "cmbCategoria")->count(); ++i)
        lCategoryItems << Control<QComboBox>(lEditor, "cmbCategoria")->itemText(i);
      lCategoriaIndex = Control<QComboBox>(lEditor, "cmbCategoria")->currentIndex();
      lCategoria = Control<QComboBox>(lEditor, "cmbCategoria")->currentText();
      lResponsavelIndex = Control<QComboBox>(lEditor, "cmbResponsavel")->currentIndex();
      lResponsavel = Control<QComboBox>(lEditor, "cmbResponsavel")->currentText();
      // A save with nobody selected ends in the index error, so João is chosen where the case
      // finds no one. That is why João is the expected person in those cases too.
      if (lResponsavelIndex < 0) ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("João"));
      ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
    });
    Run(lDriver, &lReceita);
    // The seven stay first, in their order; an eighth is the stored category itself.
    ASSERT_EQ(lCategoryItems.size(), c.CategoryItems);
    EXPECT_EQ(lCategoryItems.mid(0, 7), (QStringList{"Dôces", "Salgados", "Bebidas", "Tira-gostos", "Quitutes",
                                                     "Fast food", "Receitas especiais"}));
    if (c.CategoryItems == 8) {
      // With seven fixed items at 0 to 6, the added category stands at 7 and must be the selected
      // one.
      EXPECT_EQ(lCategoriaIndex, 7);
    }
    if (c.ShownCategoria) {
      EXPECT_EQ(lCategoria, QString::fromUtf8(c.ShownCategoria));
    } else {
      EXPECT_EQ(lCategoriaIndex, -1);
    }
    if (!c.ShownResponsavel) {
      EXPECT_EQ(lResponsavelIndex, -1);
    } else if (QByteArray(c.ShownResponsavel) != "*") {
      EXPECT_EQ(lResponsavel, QString::fromUtf8(c.ShownResponsavel));
    }
    const QVector<QVariant> lRow = ReceitaRow(lID);
    // The table receives the text of the selected item and not the spelling handed in: "DÔCES" is
    // stored as "Dôces". With nothing selected it receives an empty text.
    EXPECT_EQ(lRow.at(2).toString(), c.ShownCategoria ? QString::fromUtf8(c.ShownCategoria) : QString());
    // "Maria": the first of two equal names, by position.
    EXPECT_EQ(lRow.at(5).toInt(), QByteArray(c.Responsavel) == "Maria" ? lFirstMaria : oJoao);
  }
  EXPECT_EQ(Messages.size(), 0) << MessageTexts().join(QLatin1Char('|')).toStdString();
}

// Stored line breaks, whatever their kind, show as lines; the box's lines are handed on with
// carriage return and line feed between them and none at the end.
TEST_F(TReceitaTest, MultiLineTextsShowAsLinesAndAreStoredWithCrLf) {
  const int lID = StoreReceita(QStringLiteral("Texto"), QStringLiteral("Dôces"), oMaria, {{oSal, 1}});
  // A break at the end opens one more, empty line: "Um\rDois\r\n" shows three lines and is saved
  // with its last break kept. An empty text still counts as one line, because a text box has at
  // least one block.
  const struct {
    const char* Stored;
    int Lines;
    const char* Saved;
  } lCases[] = {
      {"Um\r\nDois\r\n\r\nQuatro", 4, "Um\r\nDois\r\n\r\nQuatro"},
      {"Um\nDois", 2, "Um\r\nDois"},
      {"Um\rDois\r\n", 3, "Um\r\nDois\r\n"},
      {"", 1, ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Stored);
    TReceita lReceita;
    lReceita.SetID(lID);
    // Set because a save without a selected person would end in the index error.
    lReceita.SetResponsavel(QStringLiteral("Maria"));
    lReceita.SetPreparo(QString::fromUtf8(c.Stored));
    lReceita.SetObs(QString::fromUtf8(c.Stored));
    int lPreparoLines = -1, lObsLines = -1;
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
      lPreparoLines = Control<QPlainTextEdit>(aForm, "mmoPreparo")->blockCount();
      lObsLines = Control<QPlainTextEdit>(aForm, "mmoOBS")->blockCount();
      // Carriage returns must be gone from the box, whatever kind of break was stored; the save
      // puts carriage return and line feed between the lines again.
      EXPECT_FALSE(Control<QPlainTextEdit>(aForm, "mmoPreparo")->toPlainText().contains(QLatin1Char('\r')));
      ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
    });
    Run(lDriver, &lReceita);
    EXPECT_EQ(lPreparoLines, c.Lines);
    EXPECT_EQ(lObsLines, c.Lines);
    const QVector<QVariant> lRow = ReceitaRow(lID);
    // Both boxes were given the same text, so the two columns must come out alike.
    EXPECT_EQ(lRow.at(3).toString(), QString::fromUtf8(c.Saved));
    EXPECT_EQ(lRow.at(4).toString(), QString::fromUtf8(c.Saved));
  }
}

TEST_F(TReceitaTest, CancelarAndTheCloseBoxStoreNothing) {
  for (const char* lWay : {"Cancelar", "close box"}) {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmReceita"), [lWay](QWidget* aForm) {
      // Title, yield and person are all filled in, so this input could be saved, and the empty
      // table below is due to the way of leaving and not to a refused save.
      TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Nada"));
      TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("1"));
      ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("Maria"));
      if (QByteArray(lWay) == "Cancelar")
        ClickButton(aForm, QStringLiteral("btnCancelar"));
      else
        CloseForm(aForm);
    });
    Run(lDriver);
  }
  // Counted after both rounds, so neither way of leaving may have stored a recipe or raised a
  // message.
  EXPECT_EQ(ReceitaCount(), 0);
  EXPECT_EQ(Messages.size(), 0);
}

}  // namespace
