// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's pictures, taken of the program itself: the real start-up (main window, data module,
// event loop) on the sample book beside this program's Bin folder, each window the guide shows
// opened through its own command, filled as a cook would fill it, photographed, and closed
// without saving. MakeScreenshots OUTPUT_FOLDER
#include "app/Startup.h"
#include "platform/Forms.h"
#include "ui/main/FMain.h"

#include "ModalDriver.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <stdexcept>

namespace {

// Takes the pictures from inside the running program. main queues TakeAll for the event loop that
// RunMexolar starts; TakeAll photographs the main window, then calls Shoot for each dialog, which
// registers handlers with a TModalDriver and triggers the menu action. Save records the files
// written, and failures gather in a list. Once the program has ended, main prints both lists and
// derives the exit status from them.
QString gOutput;
QStringList gSaved;
// Holds failures of single dialogs and the exception that ended TakeAll, if one did; any entry
// makes the exit status 1.
QStringList gProblems;

// Few colours make a small file: a window's picture has a few hundred at most.
void Save(const QPixmap& aPicture, const QString& aName) {
  // ThresholdDither takes the nearest colour instead of scattering dots, so flat areas stay flat
  // and compress well.
  const QImage lImage = aPicture.toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  const QString lFile = gOutput + QLatin1Char('/') + aName + QStringLiteral(".png");
  // For PNG, quality 0 means the strongest compression; nothing is lost by it.
  if (!lImage.save(lFile, "PNG", 0)) throw std::runtime_error("cannot write " + lFile.toStdString());
  gSaved << lFile;
}

// Events handled in one round may post others, such as layouts and repaints, so five rounds with
// 20 ms waits, about 100 ms in all, let them follow.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(20);
  }
}

// Looks up the object name, not the caption, and throws instead of returning null, so callers use
// the result unchecked.
QAction* Action(const char* aName) {
  auto* lAction = frmMain->findChild<QAction*>(QString::fromLatin1(aName));
  if (!lAction) throw std::runtime_error(std::string("no action ") + aName);
  return lAction;
}

// The type counts as well as the name: a control of another class is reported as missing.
template <typename T>
T* Child(QWidget* aForm, const char* aName) {
  auto* lChild = aForm->findChild<T*>(QString::fromLatin1(aName));
  if (!lChild) throw std::runtime_error(std::string("no control ") + aName);
  return lChild;
}

// Searches every level of the tree and takes the first exact match. The item belongs to the tree,
// so the pointer must not be kept across a reload.
QTreeWidgetItem* Node(const QString& aText) {
  auto* lTree = Child<QTreeWidget>(frmMain, "trvReceita");
  const QList<QTreeWidgetItem*> lFound = lTree->findItems(aText, Qt::MatchExactly | Qt::MatchRecursive);
  if (lFound.isEmpty()) throw std::runtime_error("no node " + aText.toStdString());
  return lFound.first();
}

// A text that is not in the list gives index -1, which clears the choice without an error;
// spelling must match the sample book.
void Choose(QComboBox* aCombo, const QString& aText) { aCombo->setCurrentIndex(aCombo->findText(aText)); }

// Opens a dialog through aAction; aFill fills it, then it is photographed as aName and closed.
void Shoot(const char* aAction, const QString& aDialog, const QString& aName, std::function<void(QWidget*)> aFill,
           std::function<void(TModalDriver&)> aMore = {}) {
  TModalDriver lDriver;
  lDriver.On(aDialog, [aName, aFill](QWidget* aForm) {
    // Passing {} gives an empty function, for dialogs photographed as they open.
    if (aFill) aFill(aForm);
    Settle();
    Save(aForm->grab(), aName);
    aForm->close();
  });
  // Registers handlers for further dialogs opened from the first one; like the one above, they
  // must be in place before the trigger.
  if (aMore) aMore(lDriver);
  Action(aAction)->trigger();
  // A dialog that never came or a failed step is noted, and the next window still gets its turn. A
  // missing action throws instead and ends TakeAll.
  if (!lDriver.AllDone() || !lDriver.Failures().isEmpty())
    gProblems << aName + QStringLiteral(": ") + lDriver.Failures().join(QStringLiteral("; "));
}

void TakeAll() {
  auto* lTree = Child<QTreeWidget>(frmMain, "trvReceita");
  lTree->setCurrentItem(Node(QStringLiteral("Bolo de fubá")));
  Settle();
  Save(frmMain->grab(), QStringLiteral("janela-principal"));

  // The tree's popup over the window, where a right click opens it.
  auto* lPopup = Child<QMenu>(frmMain, "ppmMain");
  const QRect lNode = lTree->visualItemRect(lTree->currentItem());
  // popup returns at once, where exec would wait for a choice and hold up the picture.
  lPopup->popup(lTree->viewport()->mapToGlobal(lNode.center()));
  Settle();
  QPixmap lWithPopup = frmMain->grab();
  {
    // The popup is a window of its own, so the main window's grab lacks it; it is drawn in at its
    // own position, mapped to the window's coordinates. The block ends the painter before the
    // picture is saved.
    QPainter lPainter(&lWithPopup);
    lPainter.drawPixmap(frmMain->mapFromGlobal(lPopup->pos()), lPopup->grab());
  }
  lPopup->close();
  Save(lWithPopup, QStringLiteral("menu-da-arvore"));

  Shoot("actCadastrarResponsavel", QStringLiteral("frmResponsavel"), QStringLiteral("cadastrar-responsavel"),
        [](QWidget* aForm) {
          TypeInto(aForm, QStringLiteral("edtNome"), QStringLiteral("Joana"));
          Child<QLineEdit>(aForm, "edtTelefone")->setText(QStringLiteral("1133335555"));
          TypeInto(aForm, QStringLiteral("edtEmail"), QStringLiteral("joana@example.org"));
        });
  Shoot("actCadastrarIngrediente", QStringLiteral("frmIngrediente"), QStringLiteral("cadastrar-ingrediente"),
        [](QWidget* aForm) {
          TypeInto(aForm, QStringLiteral("edtIngrediente"), QStringLiteral("Coco ralado"));
          TypeInto(aForm, QStringLiteral("edtUnidadeMedida"), QStringLiteral("g"));
          TypeInto(aForm, QStringLiteral("edtPreco"), QStringLiteral("0,04"));
        });
  // The editor of a new recipe, with its first line being added through the picker.
  Shoot(
      "actCadastroReceita", QStringLiteral("frmReceita"), QStringLiteral("cadastrar-receita"),
      [](QWidget* aForm) {
        TypeInto(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Cocada"));
        TypeInto(aForm, QStringLiteral("edtRendimento"), QStringLiteral("20"));
        Choose(Child<QComboBox>(aForm, "cmbResponsavel"), QStringLiteral("Dona Benta"));
        Choose(Child<QComboBox>(aForm, "cmbCategoria"), QStringLiteral("Dôces"));
        Child<QPlainTextEdit>(aForm, "mmoPreparo")
            ->setPlainText(QStringLiteral("Leve ao fogo o coco com o açúcar, mexendo até soltar do fundo."));
        // The click waits until Shoot's Settle runs events, after this fill has returned. With
        // aForm as its context, the timer is dropped if the form goes first.
        QTimer::singleShot(0, aForm, [aForm] { ClickButton(aForm, QStringLiteral("btnAdd")); });
      },
      [](TModalDriver& aDriver) {
        // The picker saves a picture of its own, so this one Shoot gives two files.
        aDriver.On(QStringLiteral("frmAddIngrediente"), [](QWidget* aPicker) {
          Choose(Child<QComboBox>(aPicker, "cmbIngrediente"), QStringLiteral("Açúcar"));
          TypeInto(aPicker, QStringLiteral("edtQtde"), QStringLiteral("2"));
          Settle();
          Save(aPicker->grab(), QStringLiteral("escolher-ingrediente"));
          ClickButton(aPicker, QStringLiteral("btnSalvar"));
        });
      });
  // A command that changed the book reloads it, and a reload leaves no node selected.
  auto lSelect = [lTree] { lTree->setCurrentItem(Node(QStringLiteral("Bolo de fubá"))); };
  // The node is looked up anew at each call, as earlier items may be gone; it is selected again
  // before the cost dialog for the same reason.
  lSelect();
  Shoot("actAlterarReceita", QStringLiteral("frmReceita"), QStringLiteral("alterar-receita"), {});
  Shoot("actAlterIngrediente", QStringLiteral("frmShowIngredientes"), QStringLiteral("ingredientes"), {});
  Shoot("actAltResponsavel", QStringLiteral("frmShowResponsaveis"), QStringLiteral("responsaveis"), {});
  Shoot("actBuscarReceitas", QStringLiteral("frmBuscaReceitas"), QStringLiteral("buscar-receitas"), [](QWidget* aForm) {
    TypeInto(aForm, QStringLiteral("edtBusca"), QStringLiteral("bolo"));
    // Gives the form time to react to the typed text, on top of the wait in Settle.
    QTest::qWait(400);
  });
  lSelect();
  Shoot("actCustoReceita", QStringLiteral("frmCustoReceita"), QStringLiteral("custo-da-receita"), {});
  Shoot("actListaCompras", QStringLiteral("frmListaCompras"), QStringLiteral("lista-de-compras"), [](QWidget* aForm) {
    auto* lList = Child<QTreeWidget>(aForm, "lstReceitas");
    for (int i = 0; i < lList->topLevelItemCount(); ++i) {
      QTreeWidgetItem* lItem = lList->topLevelItem(i);
      // Ticks whichever recipes start with "Bolo", capital included; with none, the picture shows
      // an unticked list and no problem is noted.
      if (lItem->text(0).startsWith(QStringLiteral("Bolo"))) lItem->setCheckState(0, Qt::Checked);
    }
  });
  Shoot("actImportarReceitas", QStringLiteral("frmImportar"), QStringLiteral("importar-receitas"), [](QWidget* aForm) {
    // Only the text of the path is shown; no import is started here.
    Child<QLineEdit>(aForm, "edtArquivo")->setText(QStringLiteral("/home/ana/receitas.mmf"));
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  TApplication lApplication(argc, argv);
  // A steady text cursor: the same window gives the same picture on every run.
  QApplication::setCursorFlashTime(0);
  // An absolute path keeps the output in place even if the working folder changes later.
  gOutput = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(gOutput);
  // The timer cannot fire before an event loop runs, so frmMain must exist by the time RunMexolar
  // starts its loop.
  QTimer::singleShot(0, [] {
    try {
      TakeAll();
    } catch (const std::exception& e) {
      gProblems << QString::fromUtf8(e.what());
    }
    // Runs after a failure too; otherwise the program would stay open waiting for a user.
    frmMain->close();
  });
  const int lStatus = RunReportingApplicationError([&lApplication] { return RunMexolar(lApplication); });
  // Pictures written before a failure are still listed.
  for (const QString& lFile : gSaved) std::printf("%s\n", qPrintable(lFile));
  for (const QString& lProblem : gProblems) std::fprintf(stderr, "%s\n", qPrintable(lProblem));
  return lStatus != 0 || !gProblems.isEmpty() ? 1 : 0;
}
