// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's backup and restore of the book, driven through its menu and dialogs as a user
// would: a restore brings back the book as the backup found it, and one that cannot be done, or is
// not confirmed, leaves the book and the tree alone.
#include "ui/main/FMain.h"
#include "ui/common/FProgresso.h"

#include "platform/Clock.h"
#include "Controls.h"
#include "DatabaseFixture.h"
#include "MenuDriver.h"
#include "ModalDriver.h"
#include "QtPrint.h"
#include "data/CopiaSeguranca.h"
#include "data/CopiasAutomaticas.h"
#include "platform/Notation.h"
#include "data/uDBConfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Menu paths run from the menu bar down to the item, as ChooseMenuItem takes them. The handlers
// that answer a command's dialogs must be given to a TModalDriver before the item is chosen,
// because the dialogs come and go inside that call and the tests check the outcome straight after
// it.
const QStringList kBackupMenu = {QStringLiteral("Arquivo"), QStringLiteral("Cópia de Segurança...")};
const QStringList kRestoreMenu = {QStringLiteral("Arquivo"), QStringLiteral("Restaurar Cópia...")};

// Types aFile into the file dialog's name box and accepts it, as pressing its button does.
void ChooseFile(QWidget* aDialog, const QString& aFile) {
  auto* lDialog = qobject_cast<QFileDialog*>(aDialog);
  // A fatal assertion leaves this helper alone, not the test that called it. A dialog of another
  // type is reported by its object name, and the null pointer is not used below.
  ASSERT_NE(lDialog, nullptr) << aDialog->objectName().toStdString();
  // Qt's own dialog names its box so; selectFile() leaves a box that has the focus alone.
  Control<QLineEdit>(lDialog, "fileNameEdit")->setText(aFile);
  // QFileDialog declares its accept() protected, while QDialog's is public; the call through the
  // base still dispatches to the file dialog's override.
  static_cast<QDialog*>(lDialog)->accept();  // the dialog's own accept, which checks the name
}

// Holds a small book with the window open on it: one person, one ingredient and two recipes in two
// categories. Tests change the database by SQL behind the window's back, so the tree shows such a
// change only after ReloadTree() or a restore. That is why the tests compare both Snapshot(), for
// the data, and Nodes(), for the window.
class TBackupCommandTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    oResponsavel = AddResponsavel(QStringLiteral("Ana"));
    oIngrediente = AddIngrediente(QStringLiteral("Fubá"), QStringLiteral("xícara"), 2.5);
    StoreRecipe(QStringLiteral("Bolo de fubá"), QStringLiteral("Bolos"));
    StoreRecipe(QStringLiteral("Pudim"), QStringLiteral("Doces"));
    // The window is made after the recipes are stored, so its tree already lists them when a test
    // starts and no reload is needed first.
    oForm = new TfrmMain();
    oForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(oForm));
  }
  void TearDown() override {
    // The window goes before the database it works on. If SetUp stopped before making it, the
    // pointer is still null and the delete does nothing.
    delete oForm;
    // A null date takes the place of the day a test may have fixed, so that 7 March 2026 does not
    // carry over into the next test.
    SetToday(QDate());
    TDatabaseFixture::TearDown();
  }

  // Needs oResponsavel and oIngrediente already set, since the recipe refers to both by their IDs;
  // SetUp adds them first.
  void StoreRecipe(const QString& aTitulo, const QString& aCategoria) {
    AddReceita({aTitulo, aCategoria, oResponsavel, 4, QStringLiteral("Asse."), QString(), {{oIngrediente, 3}}});
  }

  // Every node of the tree, in pre-order.
  QStringList Nodes() const {
    QStringList lNodes;
    auto* lTree = Control<QTreeWidget>(oForm, "trvReceita");
    // Categories and recipes land in one flat list, so a comparison covers names and order but not
    // depth. The starting book gives Bolos, Bolo de fubá, Doces, Pudim.
    for (QTreeWidgetItemIterator it(lTree); *it; ++it) lNodes << (*it)->text(0);
    return lNodes;
  }

  // Writes a backup through the menu into aFile.
  void BackUpTo(const QString& aFile) {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("dlgCopiaSeguranca"), [&](QWidget* d) { ChooseFile(d, aFile); });
    ChooseMenuItem(oForm->menuBar(), kBackupMenu);
    ExpectDone(lDriver);
    // A missing file ends this helper but not the test, which goes on to its next step with the
    // failure recorded.
    ASSERT_TRUE(QFileInfo::exists(aFile));
  }

  // Chooses "Restaurar Cópia...", names aFile and answers the confirmation with aButton; with no
  // button, no confirmation may come (the driver reports one that does).
  void RestoreFrom(const QString& aFile, const QString& aButton) {
    TModalDriver lDriver;
    // This sequence suits a book without automatic copies. When there are some, the list frmCopias
    // comes before the file dialog, and a test has to queue a handler for it, as those of
    // TAutomaticCopiesRestoreTest do.
    lDriver.On(QStringLiteral("dlgRestaurarCopia"), [&](QWidget* d) { ChooseFile(d, aFile); });
    if (!aButton.isEmpty()) lDriver.On(QStringLiteral("dlgConfirmacao"), [&](QWidget* d) { ClickButton(d, aButton); });
    ChooseMenuItem(oForm->menuBar(), kRestoreMenu);
    ExpectDone(lDriver);
  }

  static void ExpectDone(const TModalDriver& aDriver) {
    // The two checks complement each other: AllDone() tells of an expected dialog that did not
    // come, and Failures() of what went wrong while answering, including a dialog nobody was
    // waiting for.
    EXPECT_TRUE(aDriver.AllDone());
    EXPECT_TRUE(aDriver.Failures().isEmpty()) << qPrintable(aDriver.Failures().join(QLatin1Char('\n')));
    EXPECT_EQ(frmProgresso, nullptr) << "the progress dialog was not released";
  }

  // Shows what the book now holds: "Cadastrar Receita" closed without saving reloads the tree.
  void ReloadTree() {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmReceita"), CloseForm);
    ChooseMenuItem(oForm->menuBar(), {QStringLiteral("Arquivo"), QStringLiteral("Cadastrar Receita")});
    ExpectDone(lDriver);
  }

  // Changes every table and shows the change in the tree.
  void ChangeBook() {
    // The recipe's lines go before the recipe. Both statements find it by the lowest ID, so in the
    // other order min(ID) would already point at the next recipe and the wrong lines would be
    // deleted. From the starting book this takes out Bolo de fubá and leaves Pudim.
    Exec(QStringLiteral("delete from ReceitaFinal where RECEITA_ID = (select min(ID) from Receita)"));
    Exec(QStringLiteral("delete from Receita where ID = (select min(ID) from Receita)"));
    Exec(QStringLiteral("update Ingrediente set Preco = 9 where ID = %1").arg(oIngrediente));
    AddResponsavel(QStringLiteral("Beto"));
    ReloadTree();
  }

  QString File(const QString& aName) const { return Root() + QLatin1Char('/') + aName; }
  // Drops the message types, so that one comparison checks the number, order and wording of the
  // messages together.
  QStringList MessageTexts() const {
    QStringList lTexts;
    for (const TMessageBoxRequest& m : Messages) lTexts << m.Text;
    return lTexts;
  }

  // Owned by the fixture and deleted in TearDown; it stays null until SetUp has filled the book.
  TfrmMain* oForm = nullptr;
  int oResponsavel = 0;
  int oIngrediente = 0;
};

TEST_F(TBackupCommandTest, TheBackupProposesTheDaysNameInTheHomeFolder) {
  // Fixing the day makes the proposed name predictable: 7 March 2026 becomes 2026-03-07, year
  // first and padded with zeros.
  SetToday(QDate(2026, 3, 7));
  QStringList lProposed;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("dlgCopiaSeguranca"), [&](QWidget* d) {
    // The proposal is read while the dialog is still open and kept outside the handler, to be
    // compared once the menu command has returned.
    lProposed = qobject_cast<QFileDialog*>(d)->selectedFiles();
    qobject_cast<QFileDialog*>(d)->reject();
  });
  ChooseMenuItem(oForm->menuBar(), kBackupMenu);
  ExpectDone(lDriver);
  EXPECT_EQ(lProposed, QStringList{QDir::home().filePath(QStringLiteral("RECEITA-2026-03-07.fbk"))});
  EXPECT_TRUE(Messages.isEmpty()) << "a cancelled backup says nothing";
}

TEST_F(TBackupCommandTest, BackupChangeRestoreGivesTheBookBackAsItWas) {
  const auto lBackedUp = Snapshot();
  const QStringList lNodes = Nodes();
  ASSERT_EQ(lNodes, QStringList({"Bolos", "Bolo de fubá", "Doces", "Pudim"}));
  BackUpTo(File("livro.fbk"));
  ASSERT_EQ(MessageTexts(),
            QStringList{QStringLiteral("Cópia de segurança gravada em \"%1\".").arg(File("livro.fbk"))});
  // Clears the backup's message, so the later comparison of the whole list sees the restore's
  // message by itself.
  Messages.clear();

  ChangeBook();
  // Proves that the change took. Without it, the final comparison with lBackedUp would also pass
  // if neither the change nor the restore had done anything.
  ASSERT_NE(Snapshot(), lBackedUp);
  ASSERT_EQ(Nodes(), QStringList({"Doces", "Pudim"}));

  RestoreFrom(File("livro.fbk"), QStringLiteral("btnSim"));
  // The book being replaced is kept under PreviousFileName(), and the message must name that very
  // file; its existence is checked at the end.
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Cópia restaurada. O livro anterior foi guardado em \"%1\".")
                                            .arg(TCopiaSeguranca::PreviousFileName(DatabaseFile()))});
  EXPECT_EQ(Snapshot(), lBackedUp);
  EXPECT_EQ(Nodes(), lNodes) << "the window reloads the restored book";
  EXPECT_TRUE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));
}

struct TUnchangedCase {
  const char* Name;
  std::function<void(const QString&)> Damage;  // done to the backup's file before the restore
  const char* Answer;                          // the confirmation's button; null: no question may come
  const char* Message;                         // the start of the one message shown, or null for none
};

// GoogleTest finds this through argument-dependent lookup and so prints a case by its name;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const TUnchangedCase& aCase, std::ostream* aStream) { *aStream << aCase.Name; }

// WithParamInterface adds GetParam() to a fixture that has no parameter of its own, so the plain
// TEST_F tests and this suite can share TBackupCommandTest.
class TRestoreLeavesTheBookTest : public TBackupCommandTest, public ::testing::WithParamInterface<TUnchangedCase> {};

TEST_P(TRestoreLeavesTheBookTest, AndTheTreeUnchanged) {
  const TUnchangedCase& c = GetParam();
  BackUpTo(File("livro.fbk"));
  Messages.clear();
  QString lFile = File("livro.fbk");
  // NotConfirmed leaves Damage empty, and calling an empty std::function would throw, hence the
  // test.
  if (c.Damage) c.Damage(lFile);
  // The book is changed after the backup was made, so a restore that went ahead would show: Bolo
  // de milho would turn back into Bolo de fubá.
  Exec(QStringLiteral("update Receita set Descricao = 'Bolo de milho' where Descricao = 'Bolo de fubá'"));
  ReloadTree();
  const auto lBefore = Snapshot();
  const QStringList lNodes = Nodes();
  ASSERT_EQ(lNodes, QStringList({"Bolos", "Bolo de milho", "Doces", "Pudim"}));

  RestoreFrom(lFile, c.Answer ? QString::fromLatin1(c.Answer) : QString());

  if (c.Message) {
    // Fatal, because first() below needs a message to be there.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtError);
    // Case messages hold %1 for the backup's path. Matching just the start leaves whatever detail
    // follows "danificado" open.
    EXPECT_TRUE(Messages.first().Text.startsWith(QString::fromUtf8(c.Message).arg(lFile)))
        << qPrintable(Messages.first().Text);
  } else {
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(MessageTexts().join(QLatin1Char('\n')));
  }
  EXPECT_EQ(Snapshot(), lBefore);
  EXPECT_EQ(Nodes(), lNodes);
  // A restore that did not happen must leave no side files either, neither the kept previous book
  // nor the restored one.
  EXPECT_FALSE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));
  EXPECT_FALSE(QFileInfo::exists(TCopiaSeguranca::RestoredFileName(DatabaseFile())));
}

// The last argument builds the test names from Name, so each Name must be unique and made of
// characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, TRestoreLeavesTheBookTest,
    ::testing::Values(TUnchangedCase{"DamagedBackup",
                                     [](const QString& aFile) {
                                       QFile lBackup(aFile);
                                       // ReadWrite keeps the contents; WriteOnly alone would empty
                                       // the file on opening, and the half kept below would be
                                       // half of nothing.
                                       ASSERT_TRUE(lBackup.open(QIODevice::ReadWrite));
                                       // The first half stays genuine, so the file still begins as
                                       // a backup does and the damage lies in its missing end.
                                       ASSERT_TRUE(lBackup.resize(lBackup.size() / 2));
                                     },
                                     nullptr,
                                     "A cópia de segurança \"%1\" não pôde ser restaurada: o arquivo está danificado"},
                      TUnchangedCase{"NoBackupAtAll",
                                     [](const QString& aFile) {
                                       QFile lBackup(aFile);
                                       ASSERT_TRUE(lBackup.open(QIODevice::WriteOnly | QIODevice::Truncate));
                                       lBackup.write("Bolo de fubá: 2 xícaras de fubá, 3 ovos.\n");
                                     },
                                     nullptr,
                                     "A cópia de segurança \"%1\" não pôde ser restaurada: o arquivo está danificado"},
                      TUnchangedCase{"NotConfirmed", {}, "btnNao", nullptr}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// The book's automatic copies come first at a restore, each with its day and recipes, the newest
// chosen; any other backup file is one button away.
class TAutomaticCopiesRestoreTest : public TBackupCommandTest {
protected:
  void TearDown() override {
    // The copies lie in a folder of their own beside the tests' other files. Left behind, they
    // could make a later restore of a book at the same path open with the list of copies.
    QDir(TCopiasAutomaticas::Pasta(DatabaseFile())).removeRecursively();
    TBackupCommandTest::TearDown();
  }
  // The copy the program's end makes, of the book as it stands.
  void MakeCopy(const QDate& aDay) {
    // The count goes into the copy's name, so it is read while the connection is still open,
    // before the Close() below.
    TCopiasAutomaticas lCopia(DatabaseFile(), aDay, Scalar(QStringLiteral("select count(*) from Receita")).toInt());
    Connection.Close();
    // Conclui() runs only if Prepara() succeeded. The check is not fatal, so the connection is
    // opened again even after a failure and the test can go on.
    EXPECT_TRUE(lCopia.Prepara() && lCopia.Conclui());
    Connection.Open();
  }
  QString Copy(const QDate& aDay, int aRecipes) const {
    return TCopiasAutomaticas::Pasta(DatabaseFile()) + QLatin1Char('/') +
           TCopiasAutomaticas::NomeDaCopia(DatabaseFile(), aDay, aRecipes);
  }
};

TEST_F(TAutomaticCopiesRestoreTest, TheNewestCopyIsOfferedFirstAndRestores) {
  // The two copies differ in day and count, 2 recipes here and 1 in the next. The days lie on
  // either side of a new year: ordering by day or month number alone would put 30 December ahead
  // of 2 January.
  MakeCopy(QDate(2026, 12, 30));
  Exec(QStringLiteral("delete from ReceitaFinal where RECEITA_ID = (select min(ID) from Receita)"));
  Exec(QStringLiteral("delete from Receita where ID = (select min(ID) from Receita)"));
  const auto lNewest = Snapshot();
  MakeCopy(QDate(2027, 1, 2));
  ASSERT_TRUE(QFileInfo::exists(Copy(QDate(2027, 1, 2), 1)));
  // Removes the last recipe too, so the book is empty of recipes before the restore and Pudim can
  // come back only from a copy.
  ChangeBook();
  ASSERT_NE(Snapshot(), lNewest);

  QStringList lRows;
  QString lCurrent;
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmCopias"),
          [&](QWidget* d) {
            auto* lList = Control<QTreeWidget>(d, "lstCopias");
            for (int i = 0; i < lList->topLevelItemCount(); ++i)
              lRows << lList->topLevelItem(i)->text(0) + QLatin1Char('|') + lList->topLevelItem(i)->text(1);
            // With no row current, the text stays empty and the comparison below fails instead of
            // a null item being read.
            lCurrent = lList->currentItem() ? lList->currentItem()->text(0) : QString();
            // No row is clicked first, so what gets restored is the copy the dialog chose by
            // itself.
            ClickButton(d, QStringLiteral("btnRestaurar"));
          })
      .On(QStringLiteral("dlgConfirmacao"), [&](QWidget* d) { ClickButton(d, QStringLiteral("btnSim")); });
  ChooseMenuItem(oForm->menuBar(), kRestoreMenu);
  ExpectDone(lDriver);

  EXPECT_EQ(lRows, QStringList({Notation::RegionalDateText(QDate(2027, 1, 2)) + QStringLiteral("|1"),
                                Notation::RegionalDateText(QDate(2026, 12, 30)) + QStringLiteral("|2")}));
  EXPECT_EQ(lCurrent, Notation::RegionalDateText(QDate(2027, 1, 2)));
  EXPECT_EQ(Snapshot(), lNewest);
  EXPECT_EQ(Nodes(), QStringList({"Doces", "Pudim"})) << "the window reloads the restored book";
}

TEST_F(TAutomaticCopiesRestoreTest, AnyOtherFileIsStillOneButtonAway) {
  MakeCopy(QDate(2027, 1, 2));
  BackUpTo(File("livro.fbk"));
  Messages.clear();
  const auto lBackedUp = Snapshot();
  ChangeBook();
  TModalDriver lDriver;
  // The handlers follow the order in which the dialogs come: the list of copies, then the file
  // dialog its button opens, then the confirmation.
  lDriver.On(QStringLiteral("frmCopias"), [&](QWidget* d) { ClickButton(d, QStringLiteral("btnOutroArquivo")); })
      .On(QStringLiteral("dlgRestaurarCopia"), [&](QWidget* d) { ChooseFile(d, File("livro.fbk")); })
      .On(QStringLiteral("dlgConfirmacao"), [&](QWidget* d) { ClickButton(d, QStringLiteral("btnSim")); });
  ChooseMenuItem(oForm->menuBar(), kRestoreMenu);
  ExpectDone(lDriver);
  EXPECT_EQ(Snapshot(), lBackedUp);
}

TEST_F(TAutomaticCopiesRestoreTest, CancelledLeavesTheBookAlone) {
  MakeCopy(QDate(2027, 1, 2));
  // After this the book differs from the copy, so a restore carried out in spite of the cancel
  // would change the snapshot.
  ChangeBook();
  const auto lBefore = Snapshot();
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmCopias"), [&](QWidget* d) { ClickButton(d, QStringLiteral("btnCancelar")); });
  ChooseMenuItem(oForm->menuBar(), kRestoreMenu);
  ExpectDone(lDriver);
  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(MessageTexts().join(QLatin1Char('\n')));
  EXPECT_EQ(Snapshot(), lBefore);
  EXPECT_FALSE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));
}

}  // namespace
