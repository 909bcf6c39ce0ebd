// SPDX-License-Identifier: GPL-3.0-or-later
// The ingredient picker: its window, its lists, the quantity it reads and "Novo".
#include "ui/recipe/FAddIngrediente.h"
#include "PlaceChecks.h"
#include "Controls.h"
#include "ui/registers/FIngrediente.h"
#include "ModalDriver.h"
#include "RecipeSteps.h"
#include "catalogue/uReceita.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Adds to the connected database a way to run the picker modally and collect its four outputs. A
// case stores its ingredients, queues the driver's answers and only then calls Execute, because
// the modal call does not return until an answer has closed the dialog.
class TAddIngredienteTest : public TRecipeDialogTest {
protected:
  // Starts from values that no case expects back ("?" and -1), so an output the picker did not
  // write shows up as a mismatch.
  struct TChoice {
    QString Ingrediente = QStringLiteral("?");
    QString Unidade = QStringLiteral("?");
    double Qtde = -1;
    QString ID = QStringLiteral("?");
  };
  // Runs Execute on a fresh picker while the driver answers it.
  TChoice Execute(TModalDriver& aDriver) {
    TChoice lChoice;
    TfrmAddIngrediente lPicker;
    lPicker.Execute(lChoice.Ingrediente, lChoice.Unidade, lChoice.Qtde, lChoice.ID);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // TChoice cannot do.
    EXPECT_TRUE(aDriver.AllDone());
    EXPECT_EQ(aDriver.Failures(), QStringList());
    return lChoice;
  }
};

TEST_F(TAddIngredienteTest, WindowHasTheControlsOfItsDescription) {
  TfrmAddIngrediente lPicker;
  EXPECT_EQ(lPicker.objectName(), QStringLiteral("frmAddIngrediente"));
  EXPECT_EQ(lPicker.windowTitle(), QStringLiteral("Ingrediente"));
  EXPECT_EQ(lPicker.size(), QSize(297, 90));
  // Equal minimum and maximum sizes keep the user from resizing the window.
  EXPECT_EQ(lPicker.minimumSize(), lPicker.maximumSize());
  EXPECT_FALSE(lPicker.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(lPicker.font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(lPicker.font().pixelSize(), 11);
  // Each rectangle is x, y, width, height: cmbIngrediente starts at 8 and is 201 wide, so it ends
  // at 209, 7 pixels before edtQtde at 216.
  const struct {
    const char* Name;
    const char* Text;
    QRect Geometry;
  } lControls[] = {
      {"lblIngrediente", "Ingrediente:", {8, 8, 60, 13}}, {"Label1", "Quantidade:", {216, 8, 60, 13}},
      {"cmbIngrediente", "", {8, 27, 201, 22}},           {"edtQtde", "", {216, 27, 73, 21}},
      {"btnSalvar", "Salvar", {214, 57, 75, 25}},         {"btnNovo", "Novo", {133, 57, 75, 25}},
  };
  for (const auto& c : lControls) {
    QWidget* lControl = lPicker.findChild<QWidget*>(QString::fromLatin1(c.Name));
    ASSERT_TRUE(lControl) << c.Name;
    ExpectPlaced(lControl, c.Geometry, c.Name);
    // An invalid variant means that the widget has no "text" property, and then there is nothing
    // to compare.
    const QVariant lText = lControl->property("text");
    if (lText.isValid() && !qobject_cast<QComboBox*>(lControl)) {
      EXPECT_EQ(lText.toString(), QString::fromUtf8(c.Text)) << c.Name;
    }
  }
  EXPECT_FALSE(Control<QComboBox>(&lPicker, "cmbIngrediente")->isEditable());
  // A push button inside a QDialog turns autoDefault on by itself, and Enter would then press it.
  // Both flags have to be off on each button for Enter to press nothing.
  for (QPushButton* lButton : lPicker.findChildren<QPushButton*>())
    EXPECT_FALSE(lButton->autoDefault() || lButton->isDefault()) << qPrintable(lButton->objectName());
  // Tab order: the list, the quantity, "Salvar", "Novo".
  QStringList lOrder;
  QWidget* lWidget = Control<QComboBox>(&lPicker, "cmbIngrediente");
  // The loop's step leaves the widget just recorded, and the inner loop skips those that Tab does
  // not reach, such as labels. The focus chain is a ring, so the walk needs at least one widget
  // with Tab focus to end.
  for (int i = 0; i < 4; ++i, lWidget = lWidget->nextInFocusChain()) {
    while (!(lWidget->focusPolicy() & Qt::TabFocus)) lWidget = lWidget->nextInFocusChain();
    lOrder << lWidget->objectName();
  }
  EXPECT_EQ(lOrder, (QStringList{"cmbIngrediente", "edtQtde", "btnSalvar", "btnNovo"}));
}

TEST_F(TAddIngredienteTest, ShowingFillsTheListByNameWithNothingSelected) {
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  AddIngrediente(QStringLiteral("Açúcar"), QStringLiteral("kg"));
  AddIngrediente(QStringLiteral("Farinha"), QStringLiteral("xícara"));
  TModalDriver lDriver;
  QStringList lItems;
  // 99 is no index of this list, so it remains visible if the answer did not run.
  int lSelected = 99;
  lDriver.On(QStringLiteral("frmAddIngrediente"), [&](QWidget* aForm) {
    auto* lCombo = aForm->findChild<QComboBox*>(QStringLiteral("cmbIngrediente"));
    for (int i = 0; i < lCombo->count(); ++i) lItems << lCombo->itemText(i);
    lSelected = lCombo->currentIndex();
    CloseForm(aForm);
  });
  TfrmAddIngrediente lPicker;
  QString lNome, lUnidade, lID;
  double lQtde = 0;
  // The answer closes the picker with nothing chosen, which makes Execute throw. The items were
  // copied out before that, while the dialog was open.
  EXPECT_THROW(lPicker.Execute(lNome, lUnidade, lQtde, lID), EListError);
  // The rows were stored as Sal, Açúcar, Farinha, so this order comes from sorting by name.
  EXPECT_EQ(lItems, (QStringList{"Açúcar", "Farinha", "Sal"}));
  EXPECT_EQ(lSelected, -1);
}

TEST_F(TAddIngredienteTest, ClosingWithoutAChoiceEndsWithTheListIndexError) {
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  for (const char* lWay : {"Salvar", "close box"}) {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmAddIngrediente"), [&](QWidget* aForm) {
      TypeIn(aForm, QStringLiteral("edtQtde"), QStringLiteral("2"));
      // Wrapped in QByteArray to compare characters; two const char* would compare addresses.
      if (QByteArray(lWay) == "Salvar")
        ClickButton(aForm, QStringLiteral("btnSalvar"));
      else
        CloseForm(aForm);
    });
    TfrmAddIngrediente lPicker;
    // Preset to "x" so that the checks below show the three texts emptied although the call ended
    // in an exception.
    QString lNome = QStringLiteral("x"), lUnidade = QStringLiteral("x"), lID = QStringLiteral("x");
    double lQtde = 0;
    try {
      lPicker.Execute(lNome, lUnidade, lQtde, lID);
      ADD_FAILURE() << lWay << ": no error";
    } catch (const EListError& e) {
      EXPECT_STREQ(e.what(), "List index out of bounds (-1)") << lWay;
    }
    EXPECT_EQ(lNome, QString()) << lWay;
    EXPECT_EQ(lUnidade, QString()) << lWay;
    EXPECT_EQ(lID, QString()) << lWay;
    EXPECT_TRUE(lDriver.AllDone());
  }
}

TEST_F(TAddIngredienteTest, ReadsTheTypedQuantityWithTheDecimalComma) {
  const int lSal = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  // The filter judges key by key: "2.5" loses its period and reads as 25, "-1" loses its sign and
  // reads as 1. A second comma is let through, but "1,2,3" is no number and reads as 0.
  const struct {
    const char* Typed;
    const char* Shown;  // what the key filter lets through
    double Qtde;
  } lCases[] = {
      {"", "", 0},    {"2,5", "2,5", 2.5}, {"1,2,3", "1,2,3", 0},   {"10", "10", 10},        {"2.5", "25", 25},
      {"-1", "1", 1}, {",5", ",5", 0.5},   {"1 000", "1000", 1000}, {"3,75x", "3,75", 3.75},
  };
  for (const auto& c : lCases) {
    TModalDriver lDriver;
    QString lShown;
    lDriver.On(QStringLiteral("frmAddIngrediente"), [&](QWidget* aForm) {
      ChooseItem(aForm, QStringLiteral("cmbIngrediente"), QStringLiteral("Sal"));
      TypeIn(aForm, QStringLiteral("edtQtde"), QString::fromUtf8(c.Typed));
      // Read inside the answer, because the box is destroyed together with the picker before
      // Execute of the fixture returns.
      lShown = Control<QLineEdit>(aForm, "edtQtde")->text();
      ClickButton(aForm, QStringLiteral("btnSalvar"));
    });
    const TChoice lChoice = Execute(lDriver);
    EXPECT_EQ(lShown, QString::fromUtf8(c.Shown)) << c.Typed;
    EXPECT_DOUBLE_EQ(lChoice.Qtde, c.Qtde) << c.Typed;
    EXPECT_EQ(lChoice.Ingrediente, QStringLiteral("Sal"));
    EXPECT_EQ(lChoice.Unidade, QStringLiteral("g"));
    EXPECT_EQ(lChoice.ID, QString::number(lSal));
  }
}

TEST_F(TAddIngredienteTest, QuantityFilterKeepsBackspaceEditingKeysAndTab) {
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  TModalDriver lDriver;
  QString lText;
  bool lTabMovedOn = false;
  lDriver.On(QStringLiteral("frmAddIngrediente"), [&](QWidget* aForm) {
    auto* lEdit = aForm->findChild<QLineEdit*>(QStringLiteral("edtQtde"));
    TypeIn(aForm, QStringLiteral("edtQtde"), QStringLiteral("123"));
    QTest::keyClick(lEdit, Qt::Key_Backspace);  // 12
    QTest::keyClick(lEdit, Qt::Key_Left);       // before the 2
    QTest::keyClick(lEdit, Qt::Key_Delete);     // 1
    QTest::keyClick(lEdit, Qt::Key_End);
    QTest::keyClick(lEdit, Qt::Key_Comma);                   // 1,
    QTest::keyClick(lEdit, Qt::Key_Period);                  // refused
    QTest::keyClick(lEdit, Qt::Key_5);                       // 1,5
    QTest::keyClick(lEdit, Qt::Key_V, Qt::ControlModifier);  // carries a character: refused
    lText = lEdit->text();
    QTest::keyClick(lEdit, Qt::Key_Tab);
    // The Tab must pass the filter and move the focus on; "btnSalvar" follows the quantity in the
    // tab order.
    lTabMovedOn = QApplication::focusWidget() == aForm->findChild<QWidget*>(QStringLiteral("btnSalvar"));
    // Enter and Esc press nothing: the picker is still open afterwards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Both keys also go to the quantity box, since a key that a widget ignores is passed up to the
    // dialog, whichever widget had it first.
    QTest::keyClick(lEdit, Qt::Key_Return);
    QTest::keyClick(lEdit, Qt::Key_Escape);
    // Checked here and not after Execute, when the dialog is closed in any case.
    EXPECT_TRUE(aForm->isVisible());
    EXPECT_EQ(lEdit->text(), QStringLiteral("1,5"));
    // Without a chosen ingredient Execute would end in the list index error and give no quantity
    // to compare.
    ChooseItem(aForm, QStringLiteral("cmbIngrediente"), QStringLiteral("Sal"));
    ClickButton(aForm, QStringLiteral("btnSalvar"));
  });
  const TChoice lChoice = Execute(lDriver);
  EXPECT_EQ(lText, QStringLiteral("1,5"));
  EXPECT_TRUE(lTabMovedOn);
  EXPECT_DOUBLE_EQ(lChoice.Qtde, 1.5);
}

TEST_F(TAddIngredienteTest, UnitAndIdentifierFollowThePositionWhenNamesRepeat) {
  const int lFirst = AddIngrediente(QStringLiteral("Leite"), QStringLiteral("l"));
  const int lSecond = AddIngrediente(QStringLiteral("Leite"), QStringLiteral("ml"));
  QStringList lStored = {
      QStringLiteral("%1 l").arg(lFirst),
      QStringLiteral("%1 ml").arg(lSecond),
  };
  QStringList lPicked;
  for (int lPick : {0, 1}) {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmAddIngrediente"), [&](QWidget* aForm) {
      auto* lCombo = aForm->findChild<QComboBox*>(QStringLiteral("cmbIngrediente"));
      lCombo->setFocus();
      // Moves by position, because ChooseItem searches by text and would reach the first "Leite"
      // both times.
      QTest::keyClick(lCombo, Qt::Key_Home);
      for (int i = 0; i < lPick; ++i) QTest::keyClick(lCombo, Qt::Key_Down);
      CloseForm(aForm);  // the close box gives the same as "Salvar"
    });
    const TChoice lChoice = Execute(lDriver);
    // Identifier and unit are joined into one string, so one row's identifier paired with the
    // other row's unit would fail the comparison.
    lPicked << lChoice.ID + QLatin1Char(' ') + lChoice.Unidade;
    EXPECT_EQ(lChoice.Ingrediente, QStringLiteral("Leite"));
    // No quantity was typed, and an empty box reads as 0.
    EXPECT_DOUBLE_EQ(lChoice.Qtde, 0);
  }
  // Which of the two comes first is the database's order of equal names; each pick is one whole
  // ingredient, and the two positions give the two ingredients.
  lPicked.sort();
  lStored.sort();
  EXPECT_EQ(lPicked, lStored);
}

// "Novo" opens the ingredient register over the picker; afterwards the list is read again and
// nothing is selected, whether the register saved or was cancelled.
TEST_F(TAddIngredienteTest, NovoRegistersAndRefillsTheListWithNothingSelected) {
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  TModalDriver lDriver;
  QStringList lAfterCancel, lAfterSave;
  int lSelectedAfterCancel = 99, lSelectedAfterSave = 99;
  // Appends to aItems, so each call is given an empty list of its own.
  auto lItems = [](QWidget* aForm, QStringList& aItems, int& aSelected) {
    auto* lCombo = aForm->findChild<QComboBox*>(QStringLiteral("cmbIngrediente"));
    for (int i = 0; i < lCombo->count(); ++i) aItems << lCombo->itemText(i);
    aSelected = lCombo->currentIndex();
  };
  // Clicking "btnNovo" returns only once the register it opens has been answered. The queued
  // frmIngrediente answer therefore runs inside the picker's answer before it, and lItems reads
  // the list after it was refilled.
  lDriver
      .On(QStringLiteral("frmAddIngrediente"),
          [&](QWidget* aForm) {
            ChooseItem(aForm, QStringLiteral("cmbIngrediente"), QStringLiteral("Sal"));
            ClickButton(aForm, QStringLiteral("btnNovo"));
            lItems(aForm, lAfterCancel, lSelectedAfterCancel);
          })
      .On(QStringLiteral("frmIngrediente"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnCancelar")); })
      .On(QStringLiteral("frmAddIngrediente"),
          [&](QWidget* aForm) {
            ChooseItem(aForm, QStringLiteral("cmbIngrediente"), QStringLiteral("Ovo"));
            ClickButton(aForm, QStringLiteral("btnNovo"));
            lItems(aForm, lAfterSave, lSelectedAfterSave);
          })
      .On(QStringLiteral("frmIngrediente"),
          [](QWidget* aForm) {
            TypeIn(aForm, QStringLiteral("edtIngrediente"), QStringLiteral("Manteiga"));
            TypeIn(aForm, QStringLiteral("edtUnidadeMedida"), QStringLiteral("colher"));
            TypeIn(aForm, QStringLiteral("edtPreco"), QStringLiteral("7,90"));
            ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
          })
      .On(QStringLiteral("frmAddIngrediente"), [](QWidget* aForm) {
        ChooseItem(aForm, QStringLiteral("cmbIngrediente"), QStringLiteral("Manteiga"));
        TypeIn(aForm, QStringLiteral("edtQtde"), QStringLiteral("2"));
        ClickButton(aForm, QStringLiteral("btnSalvar"));
      });
  const TChoice lChoice = Execute(lDriver);
  EXPECT_EQ(frmIngrediente, nullptr) << "the register was not released";
  EXPECT_EQ(lAfterCancel, (QStringList{"Ovo", "Sal"}));
  // "Sal" was chosen before the click, so -1 shows that the refill drops an earlier choice even
  // when nothing was registered.
  EXPECT_EQ(lSelectedAfterCancel, -1);
  EXPECT_EQ(lAfterSave, (QStringList{"Manteiga", "Ovo", "Sal"}));
  EXPECT_EQ(lSelectedAfterSave, -1);
  EXPECT_EQ(lChoice.Ingrediente, QStringLiteral("Manteiga"));
  EXPECT_EQ(lChoice.Unidade, QStringLiteral("colher"));
  // The database assigned this identifier during the case, so the expected value is looked up by
  // name.
  EXPECT_EQ(lChoice.ID, Scalar(QStringLiteral("select ID from Ingrediente where Nome = 'Manteiga'")).toString());
  EXPECT_DOUBLE_EQ(lChoice.Qtde, 2);
}

}  // namespace
