// SPDX-License-Identifier: GPL-3.0-or-later
// The ingredient register: its window, the price box's notation, and saving in both modes.
#include "DatabaseFixture.h"
#include "Controls.h"
#include "ui/registers/FIngrediente.h"
#include "ModalDriver.h"
#include "RegisterChecks.h"
#include "data/uDBConfiguration.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// These tests open the ingredient register, work its boxes and buttons as a user would, and then
// compare the table and the recorded messages. Where the register runs modally, exec or
// ExecuteToAlter returns only when it closes, so the driver's step is queued first and must end by
// closing it. exec is used for new ingredients, ExecuteToAlter for an existing row. Checks inside
// a step see the register while it is open; those after the call see the final result.
class TfrmIngredienteTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
  int Count() { return Scalar(QStringLiteral("select count(*) from Ingrediente")).toInt(); }
  // The values come in the order name, unit, price. A missing ID gives an empty vector, so a
  // comparison fails instead of reading a row that isn't there.
  QVector<QVariant> Row(int aID) {
    const auto lRows = Rows(QStringLiteral("select Nome, Unidade, Preco from Ingrediente where ID = %1").arg(aID));
    return lRows.isEmpty() ? QVector<QVariant>() : lRows.first();
  }
  static QString Text(QWidget* aForm, const char* aName) { return Control<QLineEdit>(aForm, aName)->text(); }
};

TEST_F(TfrmIngredienteTest, WindowAsDescribed) {
  TfrmIngrediente lForm;
  lForm.show();
  // The window must be active and not just visible, because focusWidget is null while no window of
  // the application is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&lForm));
  ExpectDialogFrame(&lForm, "frmIngrediente", QStringLiteral(".: Ingredientes :."), QSize(299, 139));
  ExpectPlaces(&lForm, {{"lblIngrediente", {8, 8, 124, 13}},
                        {"edtIngrediente", {8, 27, 281, 21}},
                        {"lblUnidadeMedida", {8, 54, 95, 13}},
                        {"edtUnidadeMedida", {8, 72, 153, 21}},
                        {"lblPreco", {171, 54, 55, 13}},
                        {"edtPreco", {171, 72, 118, 21}},
                        {"btnSalvarNovo", {36, 104, 81, 25}},
                        {"btnSalvarFechar", {123, 104, 81, 25}},
                        {"btnCancelar", {210, 104, 81, 25}}});
  // The labels are missing here because Tab doesn't stop at them.
  EXPECT_EQ(TabOrder(&lForm), (QStringList{"edtIngrediente", "edtUnidadeMedida", "edtPreco", "btnSalvarNovo",
                                           "btnSalvarFechar", "btnCancelar"}));
  for (const char* lName : {"edtIngrediente", "edtUnidadeMedida", "edtPreco"})
    EXPECT_EQ(Text(&lForm, lName), QString()) << lName;
  EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(&lForm, "edtIngrediente"));
  SaveScreenshot(&lForm);
}

TEST_F(TfrmIngredienteTest, EnterAndEscPressNoButton) {
  TfrmIngrediente lForm;
  lForm.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&lForm));
  // With a name in the box, a key that did press a save button would leave a row behind, which the
  // count would show.
  TypeInto(&lForm, QStringLiteral("edtIngrediente"), QStringLiteral("Sal"));
  ExpectEnterAndEscPressNothing(&lForm);
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TfrmIngredienteTest, TypedPricesAreStoredAsTheLocaleReadsThem) {
  // One "Salvar e Novo" a case: the name carries the text typed into the price box.
  const struct {
    // The comma is the decimal sign. Text that can't be read as a number in this notation, such as
    // "12.5" with a point, is stored as 0.00 and not refused; a negative price is accepted.
    const char* Typed;
    double Stored;
  } lCases[] = {{"12,5", 12.50}, {"12.5", 0.00}, {"1.234", 0.00}, {"", 0.00}, {"abc", 0.00}, {"-0,75", -0.75}};
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
    // All cases pass through one open register, since "Salvar e Novo" leaves it open with empty
    // boxes for the next one.
    for (const auto& c : lCases) {
      TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("preço %1").arg(QString::fromLatin1(c.Typed)));
      TypeInto(f, QStringLiteral("edtUnidadeMedida"), QStringLiteral("kg"));
      TypeInto(f, QStringLiteral("edtPreco"), QString::fromLatin1(c.Typed));
      ClickButton(f, QStringLiteral("btnSalvarNovo"));
      EXPECT_TRUE(f->isVisible());
      for (const char* lName : {"edtIngrediente", "edtUnidadeMedida", "edtPreco"})
        EXPECT_EQ(Text(f, lName), QString()) << lName;
    }
    ClickButton(f, QStringLiteral("btnCancelar"));
  });
  TfrmIngrediente lForm;
  lForm.exec();
  ExpectAllAnswered(lDriver);
  for (const auto& c : lCases) {
    const QVariant lPreco =
        Scalar(QStringLiteral("select Preco from Ingrediente where Nome = %1")
                   .arg(TDBConfig::QuotedStr(QStringLiteral("preço %1").arg(QString::fromLatin1(c.Typed)))));
    // Tells a row that was never written from one stored with 0.00, since both would convert to
    // zero.
    ASSERT_TRUE(lPreco.isValid()) << c.Typed;
    EXPECT_DOUBLE_EQ(lPreco.toDouble(), c.Stored) << c.Typed;
  }
  EXPECT_TRUE(Messages.isEmpty());
}

// The price box's text reaches the statement to the last cent; past the column's range the save is
// refused with the largest value, the register stays open and nothing is written.
TEST_F(TfrmIngredienteTest, APriceIsStoredExactlyOrRefusedWithTheLargestValue) {
  const struct {
    const char* Typed;
    // The second case has one digit more before the comma than the largest value. The third, in
    // exponent notation, is read as a number and refused for its size, where unreadable text would
    // have become 0.00.
    const char* Stored;  // none: refused
  } lCases[] = {{"9999999999999,99", "9999999999999.99"}, {"99999999999999,99", nullptr}, {"1e17", nullptr}};
  for (const auto& c : lCases) {
    const QString lName = QStringLiteral("preço %1").arg(QString::fromLatin1(c.Typed));
    // Cleared for each case, so that the single message expected at the end belongs to that case
    // alone.
    Messages.clear();
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
      TypeInto(f, QStringLiteral("edtIngrediente"), lName);
      TypeInto(f, QStringLiteral("edtPreco"), QString::fromLatin1(c.Typed));
      ClickButton(f, QStringLiteral("btnSalvarFechar"));
      // A register that has closed has accepted the price, and there is nothing left to click. One
      // still open has refused it and must be cancelled, or exec would not return.
      if (!f->isVisible()) return;
      EXPECT_FALSE(c.Stored) << c.Typed;
      EXPECT_EQ(Text(f, "edtPreco"), QString::fromLatin1(c.Typed));
      ClickButton(f, QStringLiteral("btnCancelar"));
    });
    TfrmIngrediente lForm;
    lForm.exec();
    ExpectAllAnswered(lDriver);
    // The price is fetched as text so that the cents are compared digit by digit, without a
    // conversion to double that might round them.
    const QVariant lPreco = Scalar(QStringLiteral("select cast(Preco as varchar(30)) from Ingrediente where Nome = %1")
                                       .arg(TDBConfig::QuotedStr(lName)));
    if (c.Stored) {
      EXPECT_EQ(lPreco.toString(), QString::fromLatin1(c.Stored));
      EXPECT_TRUE(Messages.isEmpty()) << c.Typed;
      continue;
    }
    EXPECT_FALSE(lPreco.isValid()) << c.Typed;
    ASSERT_EQ(Messages.size(), 1) << c.Typed;
    EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
    // Only the start of the message is compared, the part with the field's caption and the largest
    // value.
    EXPECT_TRUE(
        Messages[0].Text.startsWith(QStringLiteral("O campo \"Preço\" aceita no máximo o valor 9999999999999.99;")))
        << qPrintable(Messages[0].Text);
  }
}

TEST_F(TfrmIngredienteTest, SalvarEFecharInsertsTheTypedIngredientUntrimmedAndCloses) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
    // The spaces at both ends show that the name isn't trimmed, and the apostrophe shows that it
    // is quoted properly on its way into the statement.
    TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral(" D'água "));
    TypeInto(f, QStringLiteral("edtUnidadeMedida"), QStringLiteral("xícara"));
    TypeInto(f, QStringLiteral("edtPreco"), QStringLiteral("3,5"));
    ClickButton(f, QStringLiteral("btnSalvarFechar"));
  });
  TfrmIngrediente lForm;
  lForm.exec();
  ExpectAllAnswered(lDriver);
  EXPECT_FALSE(lForm.isVisible());
  const auto lRows = Rows(QStringLiteral("select Nome, Unidade, Preco from Ingrediente"));
  ASSERT_EQ(lRows.size(), 1);
  EXPECT_EQ(lRows[0][0].toString(), QStringLiteral(" D'água "));
  EXPECT_EQ(lRows[0][1].toString(), QStringLiteral("xícara"));
  EXPECT_DOUBLE_EQ(lRows[0][2].toDouble(), 3.5);
}

TEST_F(TfrmIngredienteTest, CancelarSavesNothing) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
    // Something is typed before cancelling, so that an unwanted save would have a name to write.
    TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Sal"));
    ClickButton(f, QStringLiteral("btnCancelar"));
  });
  TfrmIngrediente lForm;
  lForm.exec();
  ExpectAllAnswered(lDriver);
  EXPECT_EQ(Count(), 0);
}

TEST_F(TfrmIngredienteTest, ExecuteToAlterFillsTheBoxesAndEverySaveWritesThatSameRow) {
  const int lID = AddIngrediente(QStringLiteral("Açúcar"), QStringLiteral("kg"), 1234.5);
  // A second row that must stay as it is, which would show an update that reaches more than the
  // chosen ID.
  const int lOther = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), 1);
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
    EXPECT_EQ(Text(f, "edtIngrediente"), QStringLiteral("Açúcar"));
    EXPECT_EQ(Text(f, "edtUnidadeMedida"), QStringLiteral("kg"));
    // The price is shown with a decimal comma, two decimals and no thousands separator.
    EXPECT_EQ(Text(f, "edtPreco"), QStringLiteral("1234,50"));
    EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(f, "edtIngrediente"));
    TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Mel"));
    TypeInto(f, QStringLiteral("edtUnidadeMedida"), QStringLiteral("ml"));
    TypeInto(f, QStringLiteral("edtPreco"), QStringLiteral("2,5"));
    ClickButton(f, QStringLiteral("btnSalvarNovo"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Text(f, "edtIngrediente"), QString());
    // Read while the register is still open: "Salvar e Novo" has written to the same row, although
    // the boxes are now empty as for a new ingredient.
    EXPECT_EQ(Row(lID), (QVector<QVariant>{QStringLiteral("Mel"), QStringLiteral("ml"), 2.5}));
    TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Melado"));
    TypeInto(f, QStringLiteral("edtUnidadeMedida"), QStringLiteral("l"));
    TypeInto(f, QStringLiteral("edtPreco"), QStringLiteral("7"));
    ClickButton(f, QStringLiteral("btnSalvarNovo"));
    // Only the name is typed this time. Unit and price were emptied by the save before, so the row
    // ends with an empty unit and the price 0.
    TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Melaço"));
    ClickButton(f, QStringLiteral("btnSalvarFechar"));
  });
  TfrmIngrediente lForm;
  lForm.ExecuteToAlter(lID, QStringLiteral("Açúcar"), QStringLiteral("kg"), 1234.5);
  ExpectAllAnswered(lDriver);
  // Three saves and still two rows: none of them inserted a new one.
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Row(lID), (QVector<QVariant>{QStringLiteral("Melaço"), QString(), 0.0}));
  EXPECT_EQ(Row(lOther), (QVector<QVariant>{QStringLiteral("Sal"), QStringLiteral("g"), 1.0}));
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TfrmIngredienteTest, AFailedSaveKeepsTheRegisterOpenWithWhatWasTyped) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
    TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Fermento"));
    ClickButton(f, QStringLiteral("btnSalvarFechar"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Text(f, "edtIngrediente"), QStringLiteral("Fermento"));
    // The price 0 passed to ExecuteToAlter shows as "0,00", not as an empty box.
    EXPECT_EQ(Text(f, "edtPreco"), QStringLiteral("0,00"));
    // "Salvar e Novo" empties the boxes whatever the outcome.
    ClickButton(f, QStringLiteral("btnSalvarNovo"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Text(f, "edtIngrediente"), QString());
    ClickButton(f, QStringLiteral("btnCancelar"));
  });
  TfrmIngrediente lForm;
  // The table is empty, so no row has the ID 999 and each save finds nothing to change.
  lForm.ExecuteToAlter(999, QString(), QString(), 0);
  ExpectAllAnswered(lDriver);
  // One message for each of the two save buttons pressed.
  ASSERT_EQ(Messages.size(), 2);
  for (const TMessageBoxRequest& lBox : Messages) {
    EXPECT_EQ(lBox.Text, QStringLiteral("Não foi possível alterar Ingrediente."));
    EXPECT_EQ(lBox.Type, TMsgDlgType::mtError);
  }
  EXPECT_EQ(Count(), 0);
}

TEST_F(TfrmIngredienteTest, ADatabaseErrorIsReportedAndTheBoxesKeepTheirText) {
  // A name longer than its column makes the database refuse the statement.
  const QString lLong(101, QLatin1Char('x'));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
    TypeInto(f, QStringLiteral("edtIngrediente"), lLong);
    ClickButton(f, QStringLiteral("btnSalvarNovo"));
    EXPECT_TRUE(f->isVisible());
    // Here "Salvar e Novo" keeps the text, unlike after a save that merely found no row: the error
    // comes before the boxes are emptied.
    EXPECT_EQ(Text(f, "edtIngrediente"), lLong);
    ClickButton(f, QStringLiteral("btnCancelar"));
  });
  TfrmIngrediente lForm;
  lForm.exec();
  ExpectAllAnswered(lDriver);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
  // The message must differ from the general one for a failed insert, so that a database error can
  // be told apart from it.
  EXPECT_NE(Messages[0].Text, QStringLiteral("Não foi possível realizar a gravação do Ingrediente."));
  EXPECT_EQ(Count(), 0);
}

}  // namespace
