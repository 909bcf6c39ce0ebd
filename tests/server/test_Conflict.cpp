// SPDX-License-Identifier: GPL-3.0-or-later
// Two cooks alter the same recipe at once: the later save never replaces the earlier one unasked.
// Ana's editor is open when Bia's alteration (or deletion) commits; Ana's save then asks, and each
// answer does what it says.
#include "Controls.h"
#include "LiveFixture.h"

#include "ModalDriver.h"
#include "catalogue/uReceita.h"
#include "data/uDBConfiguration.h"
#include "ui/recipe/FReceita.h"
#include "ui/registers/FIngrediente.h"
#include "ui/registers/FResponsavel.h"

#include <QLineEdit>

namespace {

// Each test stores rows first, then alters them through a real form while BiaConnection, a second
// connection, changes the same or a neighbouring row from inside the form's handler. The change is
// therefore in place after the form was given its old values and before its save button is
// clicked. What the tables hold at the end is read back with plain selects, not from the forms.
class TConflictTest : public TLiveFixture {
protected:
  void SetUp() override {
    TLiveFixture::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so without this check the
    // inserts below would run on a fixture that is not ready.
    if (HasFatalFailure()) return;
    oResp = AddResponsavel(QStringLiteral("Ana"));
    oOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  }
  // Goes straight to the tables, past the editor, and returns the identifier that Bia's statements
  // aim at. The recipe has one line, 2.0 of oOvo.
  int Store(const QString& aTitle) {
    TReceitaRow lRow{.Titulo = aTitle, .Categoria = QStringLiteral("Doces"), .Responsavel = oResp};
    lRow.Lines = {{oOvo, 2.0}};
    return AddReceita(lRow);
  }
  // Ordering by ID makes the expected lists positional: an altered recipe keeps its place, and one
  // saved as new comes after it.
  QStringList Titles() {
    QStringList lTitles;
    for (const auto& r : Rows(QStringLiteral("select Descricao from Receita order by ID")))
      lTitles << r.at(0).toString();
    return lTitles;
  }
  int oResp = 0;
  int oOvo = 0;
};

TEST_F(TConflictTest, EachAnswerToAnotherCooksAlterationDoesWhatItSays) {
  // After a deletion there are only two answers, since no stored recipe is left to replace.
  const struct {
    const char* Name;
    bool BiaDeletes;
    const char* Answer;  // the conflict dialog's button; none when it must not appear
    QStringList Stored;  // the titles the book holds at the end
    bool EditorStaysOpen;
  } lCases[] = {
      {"replace", false, "btnSubstituir", {"Bolo de Ana"}, false},
      {"save as a new recipe", false, "btnSalvarComoNovo", {"Bolo de Bia", "Bolo de Ana"}, false},
      {"back to editing", false, "btnVoltar", {"Bolo de Bia"}, true},
      {"deleted: save as a new recipe", true, "btnSalvarComoNovo", {"Bolo de Ana"}, false},
      {"deleted: back to editing", true, "btnVoltar", {}, true},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from an empty book, so Titles() shows only what this case left. The lines
    // go before the recipes they point to.
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    const int lID = Store(QStringLiteral("Bolo"));
    TReceitaMain lLivro;
    // Loaded before Bia's change: the editor later receives this older copy, which is what makes
    // Ana's save a conflict.
    TDBConfig::GetInstance()->CarregaReceitas(&lLivro);
    ASSERT_EQ(lLivro.ListReceitas().Count(), 1);

    bool lVoltou = false;
    TModalDriver lDriver;
    // Handlers are registered before the editor opens, in the order the windows are expected: the
    // editor, the conflict dialog and, for btnVoltar, the editor again.
    lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
      // While Ana types, Bia's alteration commits: no lock of Ana's held it back.
      if (c.BiaDeletes) {
        // Uses the program's own delete statements, lines first and then the recipe.
        BiaConnection.ExecuteDirect(TDBConfig::DeleteReceitaLinhasSQL(lID));
        BiaConnection.ExecuteDirect(TDBConfig::DeleteReceitaSQL(lID));
      } else {
        BiaConnection.ExecuteDirect(
            QStringLiteral("update Receita set Descricao = 'Bolo de Bia' where ID = %1").arg(lID));
      }
      TypeInto(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Bolo de Ana"));
      ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
    });
    lDriver.On(QStringLiteral("dlgConflito"), [&](QWidget* aBox) {
      // The replace button must be there after an alteration and missing after a deletion, so both
      // directions are checked.
      EXPECT_EQ(aBox->findChild<QWidget*>(QStringLiteral("btnSubstituir")) != nullptr, !c.BiaDeletes);
      ClickButton(aBox, QString::fromLatin1(c.Answer));
    });
    // Going back shows the editor a second time, and this handler cancels it so that Alterar can
    // end. Only here can lVoltou become true; in the other cases it stays false and must equal
    // EditorStaysOpen.
    if (c.EditorStaysOpen)
      lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
        // What Ana typed is still there.
        lVoltou = Control<QLineEdit>(aForm, "edtTitulo")->text() == QStringLiteral("Bolo de Ana");
        ClickButton(aForm, QStringLiteral("btnCancelar"));
      });
    {
      TfrmReceita lEditor;
      lEditor.Alterar(lLivro.ListReceitas().Items(0));
    }
    // Proves that the dialog really appeared: a save that went through unasked would leave the
    // dlgConflito handler unused.
    EXPECT_TRUE(lDriver.AllDone());
    EXPECT_EQ(lDriver.Failures(), QStringList());
    // With "save as a new recipe" Bia's row keeps the lower ID and Ana's gets a higher one, hence
    // "Bolo de Bia" before "Bolo de Ana". When the recipe was deleted and Ana goes back, the list
    // is empty.
    EXPECT_EQ(Titles(), c.Stored);
    EXPECT_EQ(lVoltou, c.EditorStaysOpen);
    EXPECT_TRUE(Messages.isEmpty());
    // The check above does not stop the loop, so a box left by one case would otherwise fail the
    // next one too.
    Messages.clear();
  }
}

// No handler is registered for dlgConflito, because the dialog is not expected here.
TEST_F(TConflictTest, AnAlterationNobodyElseTouchedIsSavedWithoutAQuestion) {
  const int lID = Store(QStringLiteral("Bolo"));
  // Another recipe's change is no conflict.
  const int lOutra = Store(QStringLiteral("Pudim"));
  TReceitaMain lLivro;
  TDBConfig::GetInstance()->CarregaReceitas(&lLivro);
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    // Changes a different row of the same table while the editor is open, so a check that looked
    // at the whole table would wrongly ask.
    BiaConnection.ExecuteDirect(
        QStringLiteral("update Receita set Descricao = 'Pudim de Bia' where ID = %1").arg(lOutra));
    TypeInto(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Bolo de Ana"));
    ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
  });
  {
    TfrmReceita lEditor;
    // The book holds two recipes here, so the position is looked up by identifier.
    lEditor.Alterar(lLivro.ListReceitas().Items(lLivro.IndexOfReceita(lID)));
  }
  EXPECT_TRUE(lDriver.AllDone());
  EXPECT_EQ(lDriver.Failures(), QStringList());
  EXPECT_EQ(Titles(), (QStringList{"Bolo de Ana", "Pudim de Bia"}));
}

TEST_F(TConflictTest, AnIngredientRenamedMeanwhileIsReplacedOnlyWhenAsked) {
  const struct {
    const char* Answer;
    QStringList Names;
  } lCases[] = {{"btnSubstituir", {"Ovo caipira"}},
                {"btnSalvarComoNovo", {"Ovo de Bia", "Ovo caipira"}},
                {"btnVoltar", {"Ovo de Bia"}}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Answer);
    // Recipes and their lines go before the ingredients they use. The last delete also removes the
    // row SetUp added, so oOvo is no longer valid here and the case works with lOvo.
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    Exec(QStringLiteral("delete from Ingrediente"));
    const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"), 1.5);
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* aForm) {
      BiaConnection.ExecuteDirect(QStringLiteral("update Ingrediente set Nome = 'Ovo de Bia' where ID = %1").arg(lOvo));
      TypeInto(aForm, QStringLiteral("edtIngrediente"), QStringLiteral("Ovo caipira"));
      ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
    });
    lDriver.On(QStringLiteral("dlgConflito"), [&](QWidget* aBox) { ClickButton(aBox, QString::fromLatin1(c.Answer)); });
    if (QString::fromLatin1(c.Answer) == QLatin1String("btnVoltar"))
      lDriver.On(QStringLiteral("frmIngrediente"),
                 [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnCancelar")); });
    {
      TfrmIngrediente lRegister;
      // These are the values stored above, from before Bia's rename, as a register opened earlier
      // would hold them.
      lRegister.ExecuteToAlter(lOvo, QStringLiteral("Ovo"), QStringLiteral("un"), 1.5);
    }
    EXPECT_TRUE(lDriver.AllDone());
    EXPECT_EQ(lDriver.Failures(), QStringList());
    QStringList lNames;
    for (const auto& r : Rows(QStringLiteral("select Nome from Ingrediente order by ID"))) lNames << r.at(0).toString();
    EXPECT_EQ(lNames, c.Names);
  }
}

TEST_F(TConflictTest, APersonRenamedMeanwhileIsReplacedOnlyWhenAsked) {
  const struct {
    const char* Answer;
    QStringList Names;
  } lCases[] = {
      {"btnSubstituir", {"Beatriz"}}, {"btnSalvarComoNovo", {"Bia de Bia", "Beatriz"}}, {"btnVoltar", {"Bia de Bia"}}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Answer);
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    // Removes Ana from SetUp as well, so the final list holds only this case's people; recipes go
    // first because they name a responsible person.
    Exec(QStringLiteral("delete from Responsavel"));
    const int lBia = AddResponsavel(QStringLiteral("Bia"));
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* aForm) {
      BiaConnection.ExecuteDirect(QStringLiteral("update Responsavel set Nome = 'Bia de Bia' where ID = %1").arg(lBia));
      TypeInto(aForm, QStringLiteral("edtNome"), QStringLiteral("Beatriz"));
      ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
    });
    lDriver.On(QStringLiteral("dlgConflito"), [&](QWidget* aBox) { ClickButton(aBox, QString::fromLatin1(c.Answer)); });
    // Only this answer brings the form back, so only then is a second handler registered to cancel
    // it; in the other cases it would stay unused and AllDone() would fail.
    if (QString::fromLatin1(c.Answer) == QLatin1String("btnVoltar"))
      lDriver.On(QStringLiteral("frmResponsavel"),
                 [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnCancelar")); });
    {
      TfrmResponsavel lRegister;
      lRegister.ExecuteToAlter(lBia, QStringLiteral("Bia"), QString(), QString(), QString(), false);
    }
    EXPECT_TRUE(lDriver.AllDone());
    EXPECT_EQ(lDriver.Failures(), QStringList());
    QStringList lNames;
    for (const auto& r : Rows(QStringLiteral("select Nome from Responsavel order by ID"))) lNames << r.at(0).toString();
    // Replacing leaves one row, "Beatriz"; saving as new keeps "Bia de Bia" and adds "Beatriz"
    // after it; going back and cancelling leaves Bia's name alone.
    EXPECT_EQ(lNames, c.Names);
  }
}

}  // namespace
