// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program asks for is asked in one dialog: the same Portuguese labels, the type
// column in Portuguese, columns as wide as their titles, and a start in the home folder or in the
// folder last used for that kind of file.
#include "KitchenSteps.h"

#include "Controls.h"
#include "ui/main/FMain.h"
#include "MenuDriver.h"
#include "ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

struct TQuestion {
  const char* Name;
  QStringList Menu;
  const char* Form;  // the dialog whose "Procurar..." asks, or none when the command asks itself
  const char* Dialog;
  bool Save;
};

const TQuestion kQuestions[] = {
    {"backup", {"Arquivo", "Cópia de Segurança..."}, nullptr, "dlgCopiaSeguranca", true},
    {"restore", {"Arquivo", "Restaurar Cópia..."}, nullptr, "dlgRestaurarCopia", false},
    {"import", {"Arquivo", "Importar Receitas..."}, "frmImportar", "dlgImportarReceitas", false},
    {"export", {"Arquivo", "Exportar Receitas..."}, "frmExportar", "dlgExportarReceitas", true},
    {"pdf", {"Receitas", "Exportar Receita em PDF..."}, nullptr, "dlgExportarPDF", true},
};

QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mexolar"), QStringLiteral("Mexolar"));
}

class TFileDialogTest : public TKitchenTest {
protected:
  void SetUp() override {
    TKitchenTest::SetUp();
    Settings().remove(QStringLiteral("Pastas"));
  }

  // Asks as aQuestion's command does and runs aAnswer on the file dialog; the dialog the command
  // opened first, if any, is closed afterwards.
  void Ask(const TQuestion& aQuestion, const std::function<void(QFileDialog*)>& aAnswer) {
    // The PDF is of the selected recipe; an import reloads the tree, which selects nothing.
    Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
    TModalDriver lDriver;
    if (aQuestion.Form)
      lDriver.On(QString::fromLatin1(aQuestion.Form),
                 [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnProcurar")); });
    lDriver.On(QString::fromLatin1(aQuestion.Dialog), [&](QWidget* aModal) {
      auto* lDialog = qobject_cast<QFileDialog*>(aModal);
      ASSERT_NE(lDialog, nullptr);
      aAnswer(lDialog);
    });
    if (aQuestion.Form) lDriver.On(QString::fromLatin1(aQuestion.Form), CloseForm);
    Drive(lDriver, [&] { ChooseMenuItem(oForm->menuBar(), aQuestion.Menu); });
  }
};

// The same dialog for every question, starting in the home folder the first time.
TEST_F(TFileDialogTest, EveryQuestionHasOneShapeInPortugueseAndStartsAtHome) {
  for (const TQuestion& q : kQuestions) {
    SCOPED_TRACE(q.Name);
    Ask(q, [&](QFileDialog* aDialog) {
      EXPECT_EQ(aDialog->labelText(QFileDialog::LookIn), QStringLiteral("Examinar:"));
      EXPECT_EQ(aDialog->labelText(QFileDialog::FileName), QStringLiteral("Nome do arquivo:"));
      EXPECT_EQ(aDialog->labelText(QFileDialog::FileType), QStringLiteral("Tipo:"));
      EXPECT_EQ(aDialog->labelText(QFileDialog::Accept), q.Save ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
      EXPECT_EQ(aDialog->labelText(QFileDialog::Reject), QStringLiteral("Cancelar"));
      EXPECT_TRUE(aDialog->testOption(QFileDialog::DontUseNativeDialog));
      EXPECT_EQ(QDir(aDialog->directory()), QDir::home()) << aDialog->directory().path().toStdString();
      QHeaderView* lHeader = Control<QTreeView>(aDialog, "treeView")->header();
      for (int i = 0; i < lHeader->count(); ++i)
        EXPECT_GE(lHeader->sectionSize(i), lHeader->sectionSizeHint(i))
            << lHeader->model()->headerData(i, Qt::Horizontal).toString().toStdString();
      aDialog->reject();
    });
  }
}

// Backups are written and restored in the folder last used for either; a PDF remembers its own,
// and a kind never used still starts at home. A folder there is a "Pasta", a file of its type.
TEST_F(TFileDialogTest, EachKindStartsInTheFolderLastUsedForIt) {
  const QTemporaryDir lCopias;
  const QTemporaryDir lPdfs;
  ASSERT_TRUE(QDir(lCopias.path()).mkdir(QStringLiteral("Antigas")));
  const QString lCopia = lCopias.filePath(QStringLiteral("livro.fbk"));
  const auto Choose = [](const QString& aFile) {
    return [aFile](QFileDialog* aDialog) {
      Control<QLineEdit>(aDialog, "fileNameEdit")->setText(aFile);
      static_cast<QDialog*>(aDialog)->accept();
    };
  };
  Ask(kQuestions[0], Choose(lCopia));
  ASSERT_TRUE(QFile::exists(lCopia));
  EXPECT_EQ(Settings().value(QStringLiteral("Pastas/CopiaSeguranca")).toString(), lCopias.path());
  Ask(kQuestions[4], Choose(lPdfs.filePath(QStringLiteral("bolo"))));
  EXPECT_TRUE(QFile::exists(lPdfs.filePath(QStringLiteral("bolo.pdf"))));
  Messages.clear();
  const struct {
    const TQuestion& Question;
    QString Folder;
  } lCases[] = {{kQuestions[1], lCopias.path()},
                {kQuestions[0], lCopias.path()},
                {kQuestions[4], lPdfs.path()},
                {kQuestions[2], QDir::homePath()}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Question.Name);
    Ask(c.Question, [&](QFileDialog* aDialog) {
      EXPECT_EQ(QDir(aDialog->directory()), QDir(c.Folder)) << aDialog->directory().path().toStdString();
      if (c.Folder == lCopias.path()) {
        auto* lModel = aDialog->findChild<QFileSystemModel*>();
        ASSERT_NE(lModel, nullptr);
        const QModelIndex lFolder = lModel->index(lCopias.filePath(QStringLiteral("Antigas")), 2);
        const QModelIndex lFile = lModel->index(lCopia, 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return lFolder.data().toString() == QStringLiteral("Pasta"); }))
            << lFolder.data().toString().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return lFile.data().toString() == QStringLiteral("Arquivo FBK"); }))
            << lFile.data().toString().toStdString();
      }
      aDialog->reject();
    });
  }
  EXPECT_TRUE(Messages.isEmpty());
  // A remembered folder that is gone: home again.
  Settings().setValue(QStringLiteral("Pastas/CopiaSeguranca"), lCopias.filePath(QStringLiteral("sumiu")));
  Ask(kQuestions[1], [](QFileDialog* aDialog) {
    EXPECT_EQ(QDir(aDialog->directory()), QDir::home());
    aDialog->reject();
  });
}

}  // namespace
