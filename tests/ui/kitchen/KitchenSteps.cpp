// SPDX-License-Identifier: GPL-3.0-or-later
#include "KitchenSteps.h"

#include "Controls.h"
#include "ui/main/FMain.h"
#include "MenuDriver.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// Stores a small book of four recipes, opens the main window on it and gives the kitchen tests
// their steps for working that window and reading the result. The recipes have to be stored before
// the window is created, and the window has to go before the base class tears down the rest. Steps
// on the window look up its controls by object name at each call, while the keyboard steps send
// keys to whatever has the focus. Several steps throw when what they need is absent, so a test
// stops there instead of going on with a null pointer.
void TKitchenTest::SetUp() {
  TRecipeDialogTest::SetUp();
  const int lDiz = AddResponsavel(QStringLiteral("Diz Vevar"));
  oFuba = AddIngrediente(QStringLiteral("Fubá"), QStringLiteral("xícara"), 1.25);
  oOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"), 0.75);
  oLeite = AddIngrediente(QStringLiteral("Leite"), QStringLiteral("l"), 4.99);
  oPolvilho = AddIngrediente(QStringLiteral("Polvilho"), QStringLiteral("g"), 0.02);
  // Pairs of ingredient and quantity, then the yield: 2 of Fubá, 3 of Ovo and 0.5 of Leite for 12.
  oBolo = StoreReceita(QStringLiteral("Bolo de fubá"), QStringLiteral("Dôces"), lDiz,
                       {{oFuba, 2}, {oOvo, 3}, {oLeite, 0.5}}, 12);
  oPao = StoreReceita(QStringLiteral("Pão de queijo"), QStringLiteral("Salgados"), lDiz,
                      {{oPolvilho, 500}, {oOvo, 2}, {oLeite, 0.25}}, 6);
  // The same title in another category, so a test that finds recipes by title alone would get the
  // wrong one.
  oBoloSemGluten = StoreReceita(QStringLiteral("Bolo de fubá"), QStringLiteral("Sem glúten"), lDiz, {{oFuba, 1}}, 8);
  // A yield of 0, for the cases where a quantity cannot be divided by it.
  oAgua = StoreReceita(QStringLiteral("Água"), QStringLiteral("Sem glúten"), lDiz, {{oLeite, 1}}, 0);
  oForm = new TfrmMain();
  oForm->show();
  // Mouse and key events need a window that is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(oForm));
  // Drops what was reported while starting, so a test sees only its own messages.
  Messages.clear();
}

void TKitchenTest::TearDown() {
  delete oForm;
  TRecipeDialogTest::TearDown();
}

QTreeWidget* TKitchenTest::Tree() const { return Control<QTreeWidget>(oForm, "trvReceita"); }
QMenu* TKitchenTest::Popup() const { return Control<QMenu>(oForm, "ppmMain"); }
QString TKitchenTest::Sheet() const { return Control<QPlainTextEdit>(oForm, "edtReceita")->toPlainText(); }

// A parent is required, which skips the category nodes, and its text must match too, since "Bolo
// de fubá" stands under two categories.
QTreeWidgetItem* TKitchenTest::Node(const QString& aCategoria, const QString& aTitulo) const {
  for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
    if ((*it)->text(0) == aTitulo && (*it)->parent() && (*it)->parent()->text(0) == aCategoria) return *it;
  throw std::runtime_error("no node " + aTitulo.toStdString());
}

void TKitchenTest::Click(QTreeWidgetItem* aNode) {
  // Scrolled first, because the rectangle is in viewport coordinates and a click outside the
  // visible part would miss the node.
  Tree()->scrollToItem(aNode);
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(aNode).center());
}

void TKitchenTest::ChooseFromMenu(const QString& aCaption) {
  ChooseMenuItem(oForm->menuBar(), {QStringLiteral("Receitas"), aCaption});
}

void TKitchenTest::ChooseFromPopup(QTreeWidgetItem* aAt, const QString& aCaption) {
  Tree()->scrollToItem(aAt);
  ChoosePopupItem(Tree()->viewport(), Tree()->visualItemRect(aAt).center(), Popup(), aCaption);
}

// The command may return before its dialogs are done, so this waits up to 20 seconds until the
// driver has finished its steps and no modal is open. Failures are read last, when the list is
// complete.
void TKitchenTest::Drive(TModalDriver& aDriver, const std::function<void()>& aCommand) {
  aCommand();
  EXPECT_TRUE(QTest::qWaitFor([&] { return aDriver.AllDone() && !QApplication::activeModalWidget(); }, 20000));
  EXPECT_TRUE(aDriver.Failures().isEmpty()) << aDriver.Failures().join(QStringLiteral("; ")).toStdString();
}

QString PdfText(const QString& aArquivo) {
  QProcess lPdfToText;
  // The final "-" sends the text to standard output, and the encoding asked for is the one decoded
  // below.
  lPdfToText.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), aArquivo, QStringLiteral("-")});
  // Also covers a program that could not start, for which waitForFinished gives false.
  if (!lPdfToText.waitForFinished(30000) || lPdfToText.exitCode() != 0)
    throw std::runtime_error("pdftotext failed on " + aArquivo.toStdString());
  return QString::fromUtf8(lPdfToText.readAllStandardOutput()).simplified();
}

// Reais("1,25") gives the text with character 00A0 in the middle; an ordinary blank would look the
// same and compare unequal.
QString Reais(const char* aValor) { return QStringLiteral("R$") + QChar(0x00A0) + QString::fromLatin1(aValor); }

QList<QStringList> GridRows(QWidget* aForm, const char* aGrid) {
  auto* lGrid = Control<QTableWidget>(aForm, aGrid);
  QList<QStringList> lRows;
  for (int r = 0; r < lGrid->rowCount(); ++r) {
    QStringList lRow;
    // Each cell must have an item, since item() gives null for a cell never filled.
    for (int c = 0; c < lGrid->columnCount(); ++c) lRow << lGrid->item(r, c)->text();
    lRows << lRow;
  }
  return lRows;
}

// The path is copied but aProposed is held by reference, so the caller's string must still exist
// when the dialog opens.
std::function<void(QWidget*)> SaveAs(const QString& aArquivo, QString& aProposed) {
  return [aArquivo, &aProposed](QWidget* aModal) {
    auto* lDialog = static_cast<QFileDialog*>(aModal);
    auto* lNome = Control<QLineEdit>(lDialog, "fileNameEdit");
    aProposed = lNome->text();
    // Typed over the proposed name, a whole path, as a user may.
    lNome->setText(aArquivo);
    // Called through QDialog, where accept is public; in QFileDialog it is protected. Being
    // virtual, it still runs the file dialog's own version.
    static_cast<QDialog*>(lDialog)->accept();
  };
}

QWidget* Focused() {
  QWidget* lFocus = QApplication::focusWidget();
  if (!lFocus) throw std::runtime_error("no control has the focus");
  return lFocus;
}

// Unlike Focused, gives an empty name when nothing has the focus, so a test can compare without an
// exception.
QString FocusName() {
  QWidget* lFocus = QApplication::focusWidget();
  return lFocus ? lFocus->objectName() : QString();
}

void Press(Qt::Key aKey, Qt::KeyboardModifiers aModifiers) { QTest::keyClick(Focused(), aKey, aModifiers); }

void PressKeys(const QString& aDigits) {
  // The focus is looked up for each key, so if one key moves it, the next goes to the new control.
  for (const QChar c : aDigits) QTest::keyClick(Focused(), c.toLatin1());
}
