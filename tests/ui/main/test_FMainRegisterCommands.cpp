// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's four commands of the ingredient and responsible registers: each opens its
// dialog without owner, holds it in its unit's reference while open, releases it afterwards and
// leaves the tree as it was.
#include "ui/registers/FIngrediente.h"
#include "Controls.h"
#include "ui/main/FMain.h"
#include "ui/registers/FResponsavel.h"
#include "ui/registers/FShowIngredientes.h"
#include "ui/registers/FShowResponsaveis.h"

#include "DatabaseFixture.h"
#include "MenuDriver.h"
#include "ModalDriver.h"
#include "QtPrint.h"
#include "data/uDBConfiguration.h"

#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TRegisterCommand {
  const char* Name;
  QStringList MenuPath;
  const char* Dialog;                    // object name of the dialog it opens
  std::function<QWidget*()> Reference;   // the unit's global reference
  std::function<void(QWidget*)> Answer;  // what the user does in the dialog, ending by closing it
  const char* Stored;                    // a query whose count the answer raises by one, or null
};

void PrintTo(const TRegisterCommand& aCommand, std::ostream* aStream) { *aStream << aCommand.Name; }

void TypeAndSave(QWidget* aForm, const char* aBox, const QString& aText) {
  TypeInto(aForm, QString::fromLatin1(aBox), aText);
  ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
}

const TRegisterCommand kCommands[] = {
    {"CadastrarIngrediente",
     {"Arquivo", "Cadastrar Ingrediente"},
     "frmIngrediente",
     [] { return static_cast<QWidget*>(frmIngrediente); },
     [](QWidget* f) { TypeAndSave(f, "edtIngrediente", QStringLiteral("Canela")); },
     "select count(*) from Ingrediente where Nome = 'Canela'"},
    {"CadastrarResponsavel",
     {"Arquivo", "Casdastrar Responsável"},
     "frmResponsavel",
     [] { return static_cast<QWidget*>(frmResponsavel); },
     [](QWidget* f) { TypeAndSave(f, "edtNome", QStringLiteral("Bia")); },
     "select count(*) from Responsavel where Nome = 'Bia'"},
    {"AlterarIngredientes",
     {"Operações", "Ingredientes", "Alterar"},
     "frmShowIngredientes",
     [] { return static_cast<QWidget*>(frmShowIngredientes); },
     [](QWidget* f) {
       EXPECT_EQ(Control<QTableView>(f, "grdIngrediente")->model()->rowCount(), 1);
       ClickButton(f, QStringLiteral("btnSainr"));
     },
     nullptr},
    {"AlterarResponsaveis",
     {"Operações", "Responsáveis", "Alterar"},
     "frmShowResponsaveis",
     [] { return static_cast<QWidget*>(frmShowResponsaveis); },
     [](QWidget* f) {
       EXPECT_EQ(Control<QTableView>(f, "grdReponsavel")->model()->rowCount(), 1);
       ClickButton(f, QStringLiteral("btnSair"));
     },
     nullptr},
};

class TRegisterCommandTest : public TDatabaseFixture, public ::testing::WithParamInterface<TRegisterCommand> {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    oResponsavel = AddResponsavel(QStringLiteral("Ana"));
    oIngrediente = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
    StoreRecipe(QStringLiteral("Bolo"));
    oForm = new TfrmMain();
    oForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(oForm));
  }
  void TearDown() override {
    delete oForm;
    TDatabaseFixture::TearDown();
  }
  // A recipe of category Doces with one line, as the book loads it.
  void StoreRecipe(const QString& aTitulo) {
    AddReceita({aTitulo, QStringLiteral("Doces"), oResponsavel, 1, QString(), QString(), {{oIngrediente, 1}}});
  }
  QStringList Nodes() {
    QStringList lNodes;
    auto* lTree = oForm->findChild<QTreeWidget*>(QStringLiteral("trvReceita"));
    for (int i = 0; i < lTree->topLevelItemCount(); ++i) {
      lNodes << lTree->topLevelItem(i)->text(0);
      for (int j = 0; j < lTree->topLevelItem(i)->childCount(); ++j)
        lNodes << lTree->topLevelItem(i)->child(j)->text(0);
    }
    return lNodes;
  }

  TfrmMain* oForm = nullptr;
  int oResponsavel = 0;
  int oIngrediente = 0;
};

TEST_P(TRegisterCommandTest, OpensItsDialogWithoutOwnerHeldWhileOpenReleasedAfterNoReload) {
  const TRegisterCommand& c = GetParam();
  ASSERT_EQ(Nodes(), QStringList({"Doces", "Bolo"}));
  const int lStoredBefore = c.Stored ? Scalar(QString::fromLatin1(c.Stored)).toInt() : 0;
  QPointer<QWidget> lDialog;
  TModalDriver lDriver;
  lDriver.On(QString::fromLatin1(c.Dialog), [&](QWidget* f) {
    lDialog = f;
    EXPECT_EQ(c.Reference(), f);
    EXPECT_EQ(f->parentWidget(), nullptr);
    // A recipe stored meanwhile shows only after a reload, which this command must not run.
    StoreRecipe(QStringLiteral("Pudim"));
    c.Answer(f);
  });
  ChooseMenuItem(oForm->menuBar(), c.MenuPath);
  EXPECT_TRUE(lDriver.AllDone());
  EXPECT_TRUE(lDriver.Failures().isEmpty()) << lDriver.Failures().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lDialog.isNull()) << "the dialog was not released";
  EXPECT_EQ(c.Reference(), nullptr);
  EXPECT_EQ(Nodes(), QStringList({"Doces", "Bolo"}));
  if (c.Stored) {
    EXPECT_EQ(Scalar(QString::fromLatin1(c.Stored)).toInt(), lStoredBefore + 1);
  }
  EXPECT_TRUE(Messages.isEmpty()) << (Messages.isEmpty() ? "" : Messages.first().Text.toStdString());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, TRegisterCommandTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<TRegisterCommand>& aInfo) {
                           return std::string(aInfo.param.Name);
                         });

}  // namespace
