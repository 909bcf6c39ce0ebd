// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's import and export of recipe files, driven through its menu and dialogs as a
// user would: an import ends with the tree reloaded, a file that cannot be read changes nothing,
// and an export writes the book or the selected recipe.
#include "ui/exchange/FExportar.h"
#include "ui/exchange/FImportar.h"
#include "ui/main/FMain.h"

#include "Controls.h"
#include "MainWindowFixture.h"
#include "MenuDriver.h"
#include "ModalDriver.h"
#include "QtPrint.h"
#include "RecipeProbe.h"
#include "data/uDBConfiguration.h"

#include "exchange/RecipeFile.h"

#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QStringList kImportMenu = {QStringLiteral("Arquivo"), QStringLiteral("Importar Receitas...")};
const QStringList kExportMenu = {QStringLiteral("Arquivo"), QStringLiteral("Exportar Receitas...")};

// Reads the literal as UTF-8, so that accented text such as Zé or Pães compares correctly with
// what the window and the database hold.
QString U(const char* aText) { return QString::fromUtf8(aText); }

// Starts from a book with two people and one recipe, Pudim, which belongs to Zé. An import's
// recipes can therefore be told from the existing one by category, by owner and by count.
class TExchangeCommandTest : public TMainWindowFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    // Zé is entered before Ana, so a form that proposed people in order of entry would offer Zé;
    // name order gives Ana.
    oZe = AddResponsavel(U("Zé"));
    oAna = AddResponsavel(U("Ana"));
    const int lOvo = AddIngrediente(U("Ovo"), U("unidade"), 0.8);
    AddReceita({.Titulo = QStringLiteral("Pudim"),
                .Categoria = QStringLiteral("Doces"),
                .Responsavel = oZe,
                .Rendimento = 6,
                .Preparo = QStringLiteral("Asse."),
                .Lines = {{lOvo, 4}}});
    // The window comes last, so its tree opens with Pudim already in it.
    ShowWindow();
  }

  // Without bytes this just builds the path and creates nothing, which is how an export gets its
  // target. With bytes it writes the file and also reports a short write.
  QString File(const char* aName, const QByteArray& aBytes = {}) const {
    const QString lPath = Root() + u'/' + U(aName);
    if (!aBytes.isEmpty()) {
      QFile lFile(lPath);
      EXPECT_TRUE(lFile.open(QIODevice::WriteOnly) && lFile.write(aBytes) == aBytes.size());
    }
    return lPath;
  }

  // Chooses the command, lets aSteps answer its dialogs, and checks every dialog was released.
  void Run(const QStringList& aMenu, TModalDriver& aDriver) {
    ChooseMenuItem(oForm->menuBar(), aMenu);
    EXPECT_TRUE(aDriver.AllDone());
    EXPECT_TRUE(aDriver.Failures().isEmpty()) << qPrintable(aDriver.Failures().join(u'\n'));
    EXPECT_EQ(frmImportar, nullptr);
    EXPECT_EQ(frmExportar, nullptr);
  }

  // Gives an empty string when there was no message, so a comparison fails plainly instead of
  // reading from an empty list.
  QString LastMessage() const { return Messages.isEmpty() ? QString() : Messages.last().Text; }

  int oZe = 0, oAna = 0;
};

TEST_F(TExchangeCommandTest, AnImportGivesTheRecipesToTheFirstPersonAndReloadsTheTree) {
  const QString lPath = File("classico.mmf", FixtureBytes("classico.mmf"));
  QString lProposed;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmImportar"), [&](QWidget* d) {
    // Read before anything is typed or chosen, so it is the form's own proposal.
    lProposed = Control<QComboBox>(d, "cmbResponsavel")->currentText();
    TypeInto(d, QStringLiteral("edtArquivo"), lPath);
    ClickButton(d, QStringLiteral("btnImportar"));
  });
  Run(kImportMenu, lDriver);
  EXPECT_EQ(lProposed, U("Ana"));  // the first in name order
  EXPECT_TRUE(
      LastMessage().startsWith(U("Receitas importadas: 2\nIngredientes cadastrados: 12\n"
                                 "Linhas levadas ao modo de preparo: 2\nCodificação do arquivo: UTF-8")))
      << qPrintable(LastMessage());
  // Doces stays first and the imported categories follow it, so the expected order is not
  // alphabetical.
  EXPECT_EQ(Nodes(), QStringList({"Doces", "Pudim", "Bolos", "Bolo de Chocolate", U("Pães"), U("Pão simples")}));
  // Counts the two imported recipes and not Pudim, which is Zé's.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Receita where Responsavel = %1").arg(oAna)).toInt(), 2);
}

TEST_F(TExchangeCommandTest, TheSummarySaysWhatWasLeftOutAndWhy) {
  // Three fixtures are joined end to end into a single file, so the lines the summary names, 39
  // and 50, are lines of the joined file.
  const QString lPath = File(
      "arquivo.mmf", FixtureBytes("controles.mmf") + FixtureBytes("sem-fim.mmf") + FixtureBytes("continuacoes.mmf"));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmImportar"), [&](QWidget* d) {
    TypeInto(d, QStringLiteral("edtArquivo"), lPath);
    ClickButton(d, QStringLiteral("btnImportar"));
  });
  Run(kImportMenu, lDriver);
  EXPECT_EQ(LastMessage(),
            U("Receitas importadas: 5\nIngredientes cadastrados: 8\nLinhas levadas ao modo de preparo: 2\n"
              "Codificação do arquivo: UTF-8\n"
              "Levadas ao modo de preparo por serem continuações sem linha acima: 1; títulos de seção: 1\n"
              "Caracteres de controle descartados: 3\n\n"
              "Deixadas de fora, por não se lerem (1):\n"
              "\"Feijão\" (linha 39): a receita que começa nesta linha não termina antes da seguinte, na linha 50"));
  // Five imported recipes and the Pudim already there make six; Feijão, left out, adds nothing.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Receita")).toInt(), 6);
}

TEST_F(TExchangeCommandTest, TheChosenPersonGetsTheRecipes) {
  const QString lPath = File("r.json", R"({"@type":"Recipe","name":"Chá","recipeIngredient":["2 copos de água"]})");
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmImportar"), [&](QWidget* d) {
    // Overrides the proposed Ana. The choice is made before the import button is pressed, which is
    // when it has to count.
    Control<QComboBox>(d, "cmbResponsavel")->setCurrentText(U("Zé"));
    TypeInto(d, QStringLiteral("edtArquivo"), lPath);
    ClickButton(d, QStringLiteral("btnImportar"));
  });
  Run(kImportMenu, lDriver);
  EXPECT_EQ(Scalar(U("select Responsavel from Receita where Descricao = 'Chá'")).toInt(), oZe);
}

TEST_F(TExchangeCommandTest, AFileThatCannotBeReadIsNamedAndNothingChanges) {
  // The line break puts the missing value on the second line, which is where the message must say
  // "linha 2".
  const QString lPath = File("quebrado.json", "{\"@type\": \"Recipe\",\n\"name\": }");
  const auto lBefore = Snapshot();
  const QStringList lNodes = Nodes();
  TModalDriver lDriver;
  // Two handlers wait for the same form because it is met again after the error. The second one
  // cancels, or the command would not end.
  lDriver
      .On(QStringLiteral("frmImportar"),
          [&](QWidget* d) {
            TypeInto(d, QStringLiteral("edtArquivo"), lPath);
            ClickButton(d, QStringLiteral("btnImportar"));
          })
      .On(QStringLiteral("frmImportar"), [](QWidget* d) { ClickButton(d, QStringLiteral("btnCancelar")); });
  Run(kImportMenu, lDriver);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
  EXPECT_TRUE(Messages[0].Text.contains(QStringLiteral("quebrado.json, linha 2: "))) << qPrintable(Messages[0].Text);
  EXPECT_EQ(Snapshot(), lBefore);
  EXPECT_EQ(Nodes(), lNodes);
}

TEST_F(TExchangeCommandTest, AnExportWritesTheBookOrTheSelectedRecipe) {
  // Bolo has no ingredient lines, so the check on the eggs at the end of the loop also tells which
  // recipe comes first in the file.
  AddReceita(
      {.Titulo = QStringLiteral("Bolo"), .Categoria = QStringLiteral("Bolos"), .Responsavel = oAna, .Rendimento = 8});
  // Nothing selected exports the book, and a recipe exports itself. Selecting a category still
  // exports the whole book: Doces holds just Pudim, yet Bolo is expected as well.
  const struct {
    const char* Selected;  // the node selected first; none for the book
    const char* File;
    const char* Titles;
  } lCases[] = {
      {nullptr, "livro.json", "Pudim|Bolo"}, {"Pudim", "pudim.mmf", "Pudim"}, {"Doces", "doces.mmf", "Pudim|Bolo"}};
  // The new recipe shows once the tree is reloaded: an import that is cancelled does it.
  TModalDriver lReload;
  lReload.On(QStringLiteral("frmImportar"), [](QWidget* d) { ClickButton(d, QStringLiteral("btnCancelar")); });
  Run(kImportMenu, lReload);
  for (const auto& lCase : lCases) {
    SCOPED_TRACE(lCase.File);
    auto* lTree = Control<QTreeWidget>(oForm, "trvReceita");
    // Keeps the node selected in the previous round from deciding this round's export.
    lTree->clearSelection();
    if (lCase.Selected)
      lTree->setCurrentItem(lTree->findItems(U(lCase.Selected), Qt::MatchExactly | Qt::MatchRecursive).value(0));
    const QString lPath = File(lCase.File);
    bool lWholeBook = false;
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmExportar"), [&](QWidget* d) {
      lWholeBook = Control<QRadioButton>(d, "rbLivro")->isChecked();
      TypeInto(d, QStringLiteral("edtArquivo"), lPath);
      ClickButton(d, QStringLiteral("btnExportar"));
    });
    Run(kExportMenu, lDriver);
    // The expected choice is derived from the titles: a "|" means two recipes and so the whole
    // book, while "Pudim" alone means the selected recipe.
    EXPECT_EQ(lWholeBook, U(lCase.Titles).contains(u'|'));
    QFile lFile(lPath);
    ASSERT_TRUE(lFile.open(QIODevice::ReadOnly));
    // Reading the file back with the program's own reader lets the same checks serve both the
    // .json and the .mmf cases.
    const TRecipeFile lRead = ReadRecipeFile(lFile.readAll(), lPath);
    QStringList lTitles;
    for (const auto& lRecipe : lRead.Recipes) lTitles << lRecipe.Receita->Titulo();
    EXPECT_EQ(lTitles.join(u'|'), U(lCase.Titles));
    EXPECT_EQ(LinesOf(*lRead.Recipes.at(0).Receita), U("4 unidade Ovo"));
  }
}

}  // namespace
