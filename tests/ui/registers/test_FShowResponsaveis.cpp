// SPDX-License-Identifier: GPL-3.0-or-later
// The responsible browser: its window and grid, the search, and the register opened on a row.
#include "DatabaseFixture.h"
#include "Controls.h"
#include "ui/registers/FResponsavel.h"
#include "ui/registers/FShowResponsaveis.h"
#include "ModalDriver.h"
#include "RegisterChecks.h"
#include "data/uDBConfiguration.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Each test fills the Responsavel table, queues on a TModalDriver what to do in each window by its
// object name, and then calls RunBrowser, which shows the browser modally. The queued handlers run
// while Execute blocks, so checks on live widgets sit inside them and checks on the database, the
// messages or collected values follow RunBrowser. A double click in the grid opens the register
// inside the browser's own handler, and the next statement there runs only once the register's
// handler has closed it. Every browser handler ends by pressing btnSair, which lets Execute
// return.
class TfrmShowResponsaveisTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
  static QTableView* Grid(QWidget* aForm) { return Control<QTableView>(aForm, "grdReponsavel"); }
  static int Rows(QWidget* aForm) { return Grid(aForm)->model()->rowCount(); }
  static QLineEdit* Edit(QWidget* aForm, const char* aName) { return Control<QLineEdit>(aForm, aName); }
  // Inserts by name first and fills the other columns by an update on the new ID. The three texts
  // go in together already quoted, and the flag and the ID take %4 and %5 in the later calls, so a
  // text must not hold a % followed by a digit. The password is always the plain word 'guardada',
  // a marker the tests look for in the grid and in the table.
  int AddPerson(const QString& aNome, const QString& aTel, const QString& aEmail, const QString& aLogin, bool aIsUser) {
    const int lID = AddResponsavel(aNome);
    Exec(QStringLiteral("update Responsavel set Telefone = %1, Email = %2, Login = %3, Senha = 'guardada', "
                        "IsUser = %4 where ID = %5")
             .arg(TDBConfig::QuotedStr(aTel), TDBConfig::QuotedStr(aEmail), TDBConfig::QuotedStr(aLogin))
             .arg(aIsUser ? 1 : 0)
             .arg(lID));
    return lID;
  }
  // The handlers must be queued before this call, since nothing after Execute runs until the
  // browser closes. Handlers capture the test's locals by reference, which stay alive because the
  // test body is still waiting here.
  void RunBrowser(TModalDriver& aDriver) {
    TfrmShowResponsaveis lForm;
    lForm.Execute();
    ExpectAllAnswered(aDriver);
  }
};

TEST_F(TfrmShowResponsaveisTest, WindowAndGridAsDescribed) {
  AddPerson(QStringLiteral("Ana"), QStringLiteral("1133334444"), QStringLiteral("a@b"), QStringLiteral("ana"), true);
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmShowResponsaveis"), [&](QWidget* f) {
    auto* lForm = static_cast<QDialog*>(f);
    ExpectDialogFrame(lForm, "frmShowResponsaveis", QStringLiteral("Reposnsáveis"), QSize(385, 299));
    // Each place is left, top, width and height. The grid ends at 8 + 369 = 377 and btnSair at 302
    // + 75 = 377, which leaves the same 8 pixels at the right of the 385 wide window as at its
    // left.
    ExpectPlaces(lForm, {{"grdReponsavel", {8, 8, 369, 242}},
                         {"lblNome", {8, 256, 31, 13}},
                         {"edtNome", {8, 270, 209, 21}},
                         {"btnBuscar", {223, 266, 75, 25}},
                         {"btnSair", {302, 266, 75, 25}}});
    EXPECT_EQ(TabOrder(lForm), (QStringList{"grdReponsavel", "edtNome", "btnBuscar", "btnSair"}));
    EXPECT_EQ(Control<QLabel>(f, "lblNome")->text(), QStringLiteral("Nome:"));
    EXPECT_EQ(QApplication::focusWidget(), Grid(f));
    // A double click must open the register, so it may not start editing the cell instead.
    EXPECT_EQ(Grid(f)->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Only the name and the telephone: e-mail, login, password, date and flag stay out of sight.
    ExpectColumns(Grid(f), {{"NOME", "Nome", 253}, {"TELEFONE", "Telefone", 98}});
    // The grid shows the bare digits; the mask with parentheses and dash belongs to the register's
    // edit box.
    EXPECT_EQ(CellText(Grid(f), 0, "TELEFONE"), QStringLiteral("1133334444"));
    SaveScreenshot(f);
    // Has to come before btnSair: the window must still be open after both keys.
    ExpectEnterAndEscPressNothing(lForm);
    ClickButton(f, QStringLiteral("btnSair"));
  });
  RunBrowser(lDriver);
  EXPECT_TRUE(Messages.isEmpty());
}

// The grid's model, hidden columns and all, is what the accessibility bus can read: no stored
// password hash may be in it.
TEST_F(TfrmShowResponsaveisTest, NoPasswordHashReachesTheGrid) {
  AddPerson(QStringLiteral("Ana"), QStringLiteral("33334444"), QStringLiteral("ana@casa"), QStringLiteral("ana"), true);
  QStringList lCells;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmShowResponsaveis"), [&](QWidget* f) {
    const QAbstractItemModel* lModel = Grid(f)->model();
    // Goes by the model's column count and not the view's, so a column that is merely hidden is
    // read as well. The texts are copied out because the model is out of reach once the browser is
    // gone.
    for (int c = 0; c < lModel->columnCount(); ++c) {
      lCells << lModel->headerData(c, Qt::Horizontal).toString();
      for (int r = 0; r < lModel->rowCount(); ++r) lCells << lModel->index(r, c).data().toString();
    }
    ClickButton(f, QStringLiteral("btnSair"));
  });
  RunBrowser(lDriver);
  // Shows that cells were really read; with an empty list the two checks below would pass without
  // proving anything.
  EXPECT_TRUE(lCells.contains(QStringLiteral("Ana")));
  EXPECT_FALSE(lCells.contains(QStringLiteral("guardada"))) << lCells.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(lCells.contains(QStringLiteral("SENHA"), Qt::CaseInsensitive));
}

TEST_F(TfrmShowResponsaveisTest, OpensListingEveryPersonAndBuscarNarrowsByName) {
  AddResponsavel(QStringLiteral("Ana"));
  AddResponsavel(QStringLiteral("Mariana"));
  AddResponsavel(QStringLiteral("Bia"));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmShowResponsaveis"), [&](QWidget* f) {
    EXPECT_EQ(Rows(f), 3);
    // Matches "Ana" and "Mariana" but not "Bia": the search ignores case and finds the text
    // anywhere in the name.
    TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("an"));
    ClickButton(f, QStringLiteral("btnBuscar"));
    EXPECT_EQ(Rows(f), 2);
    // An empty search box sets no limit, so all three rows come back.
    Edit(f, "edtNome")->clear();
    ClickButton(f, QStringLiteral("btnBuscar"));
    EXPECT_EQ(Rows(f), 3);
    ClickButton(f, QStringLiteral("btnSair"));
  });
  RunBrowser(lDriver);
}

TEST_F(TfrmShowResponsaveisTest, APersonStoredAsAUserOpensWithTheGroupEnabledAndTheFocusInTheLogin) {
  AddPerson(QStringLiteral("Ana"), QStringLiteral("33334444"), QStringLiteral("ana@casa"), QStringLiteral("ana"), true);
  AddPerson(QStringLiteral("Bia"), QString(), QString(), QStringLiteral("bia"), false);
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmShowResponsaveis"),
          [&](QWidget* f) {
            // The two frmResponsavel handlers answer in the order they were queued: the first gets
            // row 0, Ana, and the second row 1, Bia.
            DoubleClickRow(Grid(f), 0);
            DoubleClickRow(Grid(f), 1);
            ClickButton(f, QStringLiteral("btnSair"));
          })
      .On(QStringLiteral("frmResponsavel"),
          [&](QWidget* f) {
            // The global points at the register while it is open and is null again after the run,
            // as the last check of this test requires.
            EXPECT_EQ(frmResponsavel, f);
            EXPECT_EQ(f->parentWidget(), nullptr);
            EXPECT_EQ(Edit(f, "edtNome")->text(), QStringLiteral("Ana"));
            // Eight stored digits fill the number from the right part of the mask, and the two
            // places of the area code stay blank.
            EXPECT_EQ(Edit(f, "edtTelefone")->displayText(), QStringLiteral("(  )3333-4444"));
            EXPECT_EQ(Edit(f, "edtEmail")->text(), QStringLiteral("ana@casa"));
            EXPECT_EQ(Edit(f, "edtLogin")->text(), QStringLiteral("ana"));
            // The row does hold a password, yet the box stays empty.
            EXPECT_EQ(Edit(f, "edtSenha")->text(), QString());
            EXPECT_TRUE(Control<QCheckBox>(f, "ckbUser")->isChecked());
            EXPECT_TRUE(Control<QGroupBox>(f, "gpbInfoUser")->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), Edit(f, "edtLogin"));
            ClickButton(f, QStringLiteral("btnCancelar"));
          })
      .On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
        EXPECT_EQ(Edit(f, "edtNome")->text(), QStringLiteral("Bia"));
        // The login is loaded even for a person who is not a user, though its group is disabled
        // and the focus goes to the name.
        EXPECT_EQ(Edit(f, "edtLogin")->text(), QStringLiteral("bia"));
        EXPECT_FALSE(Control<QCheckBox>(f, "ckbUser")->isChecked());
        EXPECT_FALSE(Control<QGroupBox>(f, "gpbInfoUser")->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), Edit(f, "edtNome"));
        ClickButton(f, QStringLiteral("btnCancelar"));
      });
  RunBrowser(lDriver);
  EXPECT_EQ(frmResponsavel, nullptr);
}

TEST_F(TfrmShowResponsaveisTest, ATelephoneTypedWithItsMaskIsListedAsItsTenDigits) {
  const int lID = AddPerson(QStringLiteral("Ana"), QString(), QString(), QString(), false);
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmShowResponsaveis"),
          [&](QWidget* f) {
            DoubleClickRow(Grid(f), 0);
            // Read straight after the double click returns, with no new search: saving in the
            // register must already have refreshed the grid.
            EXPECT_EQ(CellText(Grid(f), 0, "TELEFONE"), QStringLiteral("1133334444"));
            ClickButton(f, QStringLiteral("btnSair"));
          })
      .On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
        QLineEdit* lBox = Edit(f, "edtTelefone");
        lBox->setFocus(Qt::TabFocusReason);
        // In a masked box typing starts at the cursor, so it is moved to the first place;
        // otherwise the ten digits could land past the area code.
        lBox->home(false);
        QTest::keyClicks(lBox, QStringLiteral("1133334444"));
        EXPECT_EQ(lBox->displayText(), QStringLiteral("(11)3333-4444"));
        ClickButton(f, QStringLiteral("btnSalvarFechar"));
      });
  RunBrowser(lDriver);
  EXPECT_EQ(Scalar(QStringLiteral("select Telefone from Responsavel where ID = %1").arg(lID)).toString(),
            QStringLiteral("1133334444"));
  // The stored password was never read, so the alteration left it alone.
  EXPECT_EQ(StoredSenha(lID), QStringLiteral("guardada"));
}

TEST_F(TfrmShowResponsaveisTest, CancelarChangesNothingAndTheGridIsRefreshedAllTheSame) {
  const int lID = AddResponsavel(QStringLiteral("Ana"));
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmShowResponsaveis"),
          [&](QWidget* f) {
            DoubleClickRow(Grid(f), 0);
            EXPECT_EQ(CellText(Grid(f), 0, "NOME"), QStringLiteral("Ana Paula"));
            ClickButton(f, QStringLiteral("btnSair"));
          })
      .On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
        TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("Outra"));
        // Changes the row behind the open register, after the grid has loaded "Ana". Seeing "Ana
        // Paula" in the grid afterwards proves that it was read again, and finding it in the table
        // proves that the typed "Outra" was not saved.
        Exec(QStringLiteral("update Responsavel set Nome = 'Ana Paula' where ID = %1").arg(lID));
        ClickButton(f, QStringLiteral("btnCancelar"));
      });
  RunBrowser(lDriver);
  EXPECT_EQ(Scalar(QStringLiteral("select Nome from Responsavel where ID = %1").arg(lID)).toString(),
            QStringLiteral("Ana Paula"));
}

TEST_F(TfrmShowResponsaveisTest, DoubleClickOnAnEmptyGridOpensTheRegisterForIdentifierZero) {
  TModalDriver lDriver;
  lDriver
      .On(QStringLiteral("frmShowResponsaveis"),
          [&](QWidget* f) {
            ASSERT_EQ(Rows(f), 0);
            // With no row to hit, the click lands in the empty area, and the register still opens,
            // with blank fields.
            DoubleClickBelowRows(Grid(f));
            ClickButton(f, QStringLiteral("btnSair"));
          })
      .On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
        for (const char* lName : {"edtNome", "edtEmail", "edtLogin", "edtSenha"})
          EXPECT_EQ(Edit(f, lName)->text(), QString()) << lName;
        EXPECT_EQ(Edit(f, "edtTelefone")->displayText(), QStringLiteral("(  )    -    "));
        EXPECT_FALSE(Control<QCheckBox>(f, "ckbUser")->isChecked());
        TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("Novo"));
        // Saving is an alteration of ID 0, which no row has, so it ends in the message checked
        // below.
        ClickButton(f, QStringLiteral("btnSalvarFechar"));
      });
  RunBrowser(lDriver);
  // Stops the test here when there is no message, because Messages[0] would then be out of range.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Não foi possível alterar Responsável."));
  // The failed alteration must not turn into an insertion of "Novo".
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Responsavel")).toInt(), 0);
}

}  // namespace
