// SPDX-License-Identifier: GPL-3.0-or-later
// The ingredient browser: its window and grid, the search, and the register opened on a row.
#include "DatabaseFixture.h"
#include "Controls.h"
#include "ui/registers/FIngrediente.h"
#include "ui/registers/FShowIngredientes.h"
#include "ModalDriver.h"
#include "RegisterChecks.h"
#include "platform/db/SimpleDataSet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Runs the ingredient browser modally and checks its grid, its search and the register opened by a
// double click. Handlers are registered on a TModalDriver before RunBrowser, because Execute()
// blocks until one of them closes the browser. A double click nests a second modal run: the
// browser's handler waits inside the click while the "frmIngrediente" handler answers the
// register. It then goes on with a grid that has been queried again, and the database and Messages
// are checked after both have closed.
class TfrmShowIngredientesTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
  static QTableView* Grid(QWidget* aForm) { return Control<QTableView>(aForm, "grdIngrediente"); }
  // Counts the model's rows, including those scrolled out of view. It hides the query helper of
  // the same name, so these tests read the database through Scalar.
  static int Rows(QWidget* aForm) { return Grid(aForm)->model()->rowCount(); }
  static QString Text(QWidget* aForm, const char* aName) { return Control<QLineEdit>(aForm, aName)->text(); }
  // Runs the browser with aSteps answering it and the dialogs it opens.
  void RunBrowser(TModalDriver& aDriver) {
    TfrmShowIngredientes lForm;
    lForm.Execute();
    ExpectAllAnswered(aDriver);
  }
};

TEST_F(TfrmShowIngredientesTest, WindowAndGridAsDescribed) {
  AddIngrediente(QStringLiteral("Açúcar"), QStringLiteral("kg"), 3.5);
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmShowIngredientes"), [&](QWidget* f) {
    auto* lForm = static_cast<QDialog*>(f);
    ExpectDialogFrame(lForm, "frmShowIngredientes", QStringLiteral("Ingredientes"), QSize(411, 376));
    ExpectPlaces(lForm, {{"grdIngrediente", {8, 8, 393, 313}},
                         {"lblBuscar", {8, 327, 95, 13}},
                         {"edtBuscar", {8, 346, 209, 21}},
                         {"btnBuscar", {223, 343, 74, 25}},
                         {"btnSainr", {328, 343, 73, 25}}});
    // btnSainr comes before btnBuscar in the tab order, although it stands to its right.
    EXPECT_EQ(TabOrder(lForm), (QStringList{"grdIngrediente", "edtBuscar", "btnSainr", "btnBuscar"}));
    EXPECT_EQ(Control<QPushButton>(f, "btnSainr")->text(), QStringLiteral("Sair"));
    EXPECT_EQ(Control<QLabel>(f, "lblBuscar")->text(), QStringLiteral("Buscar Ingrediente:"));
    EXPECT_EQ(QApplication::focusWidget(), Grid(f));
    // Nothing is edited in the grid itself; a change goes through the register.
    EXPECT_EQ(Grid(f)->editTriggers(), QAbstractItemView::NoEditTriggers);
    ExpectColumns(Grid(f), {{"NOME", "Ingrediente", 230}, {"UNIDADE", "Unidade", 54}, {"PRECO", "Preço R$", 81}});
    EXPECT_EQ(CellText(Grid(f), 0, "NOME"), QStringLiteral("Açúcar"));
    // The price 3.5 is shown with a decimal comma and two places.
    EXPECT_EQ(CellText(Grid(f), 0, "PRECO"), QStringLiteral("3,50"));
    SaveScreenshot(f);
    ExpectEnterAndEscPressNothing(lForm);
    ClickButton(f, QStringLiteral("btnSainr"));
  });
  RunBrowser(lDriver);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TfrmShowIngredientesTest, OpensListingEveryIngredientAndBuscarNarrowsByName) {
  AddIngrediente(QStringLiteral("Açúcar"), QStringLiteral("kg"));
  AddIngrediente(QStringLiteral("Açúcar mascavo"), QStringLiteral("kg"));
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmShowIngredientes"), [&](QWidget* f) {
    EXPECT_EQ(Rows(f), 3);
    // The lower-case text finds both "Açúcar" and "Açúcar mascavo", so the search ignores case and
    // does not need the whole name.
    TypeInto(f, QStringLiteral("edtBuscar"), QStringLiteral("açúcar"));
    ClickButton(f, QStringLiteral("btnBuscar"));
    EXPECT_EQ(Rows(f), 2);
    TypeInto(f, QStringLiteral("edtBuscar"), QStringLiteral("xyz"));
    ClickButton(f, QStringLiteral("btnBuscar"));
    EXPECT_EQ(Rows(f), 0);
    // An empty search text sets no limit and brings back all three rows.
    Control<QLineEdit>(f, "edtBuscar")->clear();
    ClickButton(f, QStringLiteral("btnBuscar"));
    EXPECT_EQ(Rows(f), 3);
    ClickButton(f, QStringLiteral("btnSainr"));
  });
  RunBrowser(lDriver);
}

TEST_F(TfrmShowIngredientesTest, EnterInTheSearchBoxDoesNotSearch) {
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmShowIngredientes"), [&](QWidget* f) {
    // Inserted after the browser has loaded its list, so the new row can appear only if the query
    // runs again.
    AddIngrediente(QStringLiteral("Mel"), QStringLiteral("ml"));
    TypeInto(f, QStringLiteral("edtBuscar"), QString());
    QTest::keyClick(f->findChild<QLineEdit*>(QStringLiteral("edtBuscar")), Qt::Key_Return);
    // Still one row after Enter. The button below then finds two, which shows that the missing row
    // was due to Enter not searching.
    EXPECT_EQ(Rows(f), 1);
    ClickButton(f, QStringLiteral("btnBuscar"));
    EXPECT_EQ(Rows(f), 2);
    ClickButton(f, QStringLiteral("btnSainr"));
  });
  RunBrowser(lDriver);
}

TEST_F(TfrmShowIngredientesTest, DoubleClickOpensTheRowInAlterationModeAndTheGridShowsTheChange) {
  AddIngrediente(QStringLiteral("Açúcar"), QStringLiteral("kg"), 3.5);
  const int lID = AddIngrediente(QStringLiteral("Farinha"), QStringLiteral("kg"), 4.25);
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), 1);
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmShowIngredientes"),
          [&](QWidget* f) {
            // Returns only after the register has closed, so the lines below already see the saved
            // values and the refreshed grid. Index 1 is "Farinha", the second of the three.
            DoubleClickRow(Grid(f), 1);
            // Back from the register: the same search, run again.
            EXPECT_EQ(frmIngrediente, nullptr);
            EXPECT_EQ(Rows(f), 3);
            EXPECT_EQ(CellText(Grid(f), 1, "NOME"), QStringLiteral("Farinha de trigo"));
            EXPECT_EQ(CellText(Grid(f), 1, "PRECO"), QStringLiteral("5,00"));
            ClickButton(f, QStringLiteral("btnSainr"));
          })
      .On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
        // The global pointer names the register while it is open and is null again once control is
        // back in the browser.
        EXPECT_EQ(frmIngrediente, f);
        EXPECT_EQ(f->parentWidget(), nullptr);
        EXPECT_EQ(Text(f, "edtIngrediente"), QStringLiteral("Farinha"));
        EXPECT_EQ(Text(f, "edtUnidadeMedida"), QStringLiteral("kg"));
        EXPECT_EQ(Text(f, "edtPreco"), QStringLiteral("4,25"));
        TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Farinha de trigo"));
        // Typed as "5", stored as a number and shown by the grid as "5,00".
        TypeInto(f, QStringLiteral("edtPreco"), QStringLiteral("5"));
        ClickButton(f, QStringLiteral("btnSalvarFechar"));
      });
  RunBrowser(lDriver);
  EXPECT_EQ(Scalar(QStringLiteral("select Nome from Ingrediente where ID = %1").arg(lID)).toString(),
            QStringLiteral("Farinha de trigo"));
  // Still three rows: the register altered the chosen one and inserted none.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Ingrediente")).toInt(), 3);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TfrmShowIngredientesTest, TheRegisterOpensOnTheRowChosenWithTheKeyboard) {
  AddIngrediente(QStringLiteral("Açúcar"), QStringLiteral("kg"));
  AddIngrediente(QStringLiteral("Farinha"), QStringLiteral("kg"));
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmShowIngredientes"),
          [&](QWidget* f) {
            // Two steps down from the first row reach the third, "Sal".
            QTest::keyClick(Grid(f), Qt::Key_Down);
            QTest::keyClick(Grid(f), Qt::Key_Down);
            // Below the last row: the register still opens on the current row.
            DoubleClickBelowRows(Grid(f));
            ClickButton(f, QStringLiteral("btnSainr"));
          })
      .On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
        EXPECT_EQ(Text(f, "edtIngrediente"), QStringLiteral("Sal"));
        ClickButton(f, QStringLiteral("btnCancelar"));
      });
  RunBrowser(lDriver);
}

TEST_F(TfrmShowIngredientesTest, CancelarChangesNothingAndTheGridIsRefreshedAllTheSame) {
  const int lID = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), 1);
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmShowIngredientes"),
          [&](QWidget* f) {
            DoubleClickRow(Grid(f), 0);
            // The name written by the other update, not the "Pimenta" typed into the cancelled
            // register, shows that the grid was queried again after a cancel too.
            EXPECT_EQ(CellText(Grid(f), 0, "NOME"), QStringLiteral("Sal grosso"));
            ClickButton(f, QStringLiteral("btnSainr"));
          })
      .On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
        TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Pimenta"));
        // Someone else changes the row meanwhile; only a refresh can show it.
        Exec(QStringLiteral("update Ingrediente set Nome = 'Sal grosso' where ID = %1").arg(lID));
        ClickButton(f, QStringLiteral("btnCancelar"));
      });
  RunBrowser(lDriver);
  EXPECT_EQ(Scalar(QStringLiteral("select Nome from Ingrediente where ID = %1").arg(lID)).toString(),
            QStringLiteral("Sal grosso"));
}

TEST_F(TfrmShowIngredientesTest, DoubleClickOnAnEmptyGridOpensTheRegisterForIdentifierZero) {
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmShowIngredientes"),
          [&](QWidget* f) {
            // The search empties only the grid; "Sal" stays in the table and must be untouched at
            // the end.
            TypeInto(f, QStringLiteral("edtBuscar"), QStringLiteral("xyz"));
            ClickButton(f, QStringLiteral("btnBuscar"));
            // A failed ASSERT leaves only this handler, not the whole test.
            ASSERT_EQ(Rows(f), 0);
            DoubleClickBelowRows(Grid(f));
            ClickButton(f, QStringLiteral("btnSainr"));
          })
      .On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
        EXPECT_EQ(Text(f, "edtIngrediente"), QString());
        EXPECT_EQ(Text(f, "edtUnidadeMedida"), QString());
        // With no current row the register opens on blank texts and a zero price.
        EXPECT_EQ(Text(f, "edtPreco"), QStringLiteral("0,00"));
        TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Novo"));
        ClickButton(f, QStringLiteral("btnSalvarFechar"));
        // Alteration of identifier 0: no row has it, and the register stays open.
        EXPECT_TRUE(f->isVisible());
        ClickButton(f, QStringLiteral("btnCancelar"));
      });
  RunBrowser(lDriver);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Não foi possível alterar Ingrediente."));
  // The failed alteration did not insert "Novo": "Sal" is still the only row.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Ingrediente")).toInt(), 1);
}

TEST_F(TfrmShowIngredientesTest, ARegisterThatCannotBeReadIsReleasedAndTheGridStillRefreshed) {
  // The browser's own query without the Unidade column: reading the row fails.
  const int lID = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmShowIngredientes"), [&](QWidget* f) {
    // The dataset is looked up by object name among the form's children, so renaming it would stop
    // the test at the check below.
    auto* lDataSet = f->findChild<TSimpleDataSet*>(QStringLiteral("SDSIngrediente"));
    ASSERT_NE(lDataSet, nullptr);
    // The dataset is closed before its command is replaced and opened again afterwards, so the
    // grid works on rows without Unidade.
    lDataSet->Close();
    lDataSet->SetCommandText(QStringLiteral("select ID, Nome, Preco from Ingrediente"));
    lDataSet->Open();
    // A change made behind the grid's back, which only a new query can bring into view.
    Exec(QStringLiteral("update Ingrediente set Nome = 'Sal grosso' where ID = %1").arg(lID));
    // No handler for "frmIngrediente" is registered, as the register is expected to fail while
    // reading the row, before it is shown.
    DoubleClickRow(Grid(f), 0);
    EXPECT_EQ(frmIngrediente, nullptr);
    // The list of top-level widgets includes hidden ones, so a register that was created but never
    // shown or released would be found here.
    for (QWidget* lWindow : QApplication::topLevelWidgets())
      EXPECT_EQ(qobject_cast<TfrmIngrediente*>(lWindow), nullptr);
    EXPECT_EQ(CellText(Grid(f), 0, "NOME"), QStringLiteral("Sal grosso"));
    ClickButton(f, QStringLiteral("btnSainr"));
  });
  RunBrowser(lDriver);
  ASSERT_EQ(Messages.size(), 1);
  // The message has to name the column that could not be read.
  EXPECT_TRUE(Messages[0].Text.contains(QStringLiteral("Unidade"))) << qPrintable(Messages[0].Text);
}

}  // namespace
