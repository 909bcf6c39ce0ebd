// SPDX-License-Identifier: GPL-3.0-or-later
// The responsible register: its window, the user group, the telephone box and saving in both modes.
#include "DatabaseFixture.h"
#include "Controls.h"
#include "ui/registers/FResponsavel.h"
#include "ModalDriver.h"
#include "RegisterChecks.h"
#include "data/Senha.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives the responsible register with simulated keys and clicks against a connected database,
// then compares the form, the Responsavel rows and the collected Messages. Tests of the window
// itself show the form without blocking; the saving tests run it modally. There a handler for
// "frmResponsavel" must be registered on the TModalDriver before exec() or ExecuteToAlter(),
// because those calls block until the handler has closed the form. ExpectAllAnswered then follows,
// and the database is read back through Row, Count or a query of the test's own.
class TfrmResponsavelTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
  int Count() { return Scalar(QStringLiteral("select count(*) from Responsavel")).toInt(); }
  // The result is indexed by position: 0 Nome, 1 Telefone, 2 Email, 3 Login, 4 Senha, 5 IsUser. An
  // identifier without a row gives an empty vector, so a caller that indexes it directly must know
  // that the row exists.
  QVector<QVariant> Row(int aID) {
    const auto lRows = Rows(
        QStringLiteral("select Nome, Telefone, Email, Login, Senha, IsUser from Responsavel where ID = %1").arg(aID));
    return lRows.isEmpty() ? QVector<QVariant>() : lRows.first();
  }
  static QLineEdit* Edit(QWidget* aForm, const char* aName) { return Control<QLineEdit>(aForm, aName); }
  // Reads text(), which leaves out the blanks of an input mask. The telephone checks therefore
  // read displayText(), where the empty places can be seen.
  static QString Text(QWidget* aForm, const char* aName) { return Edit(aForm, aName)->text(); }
  static QCheckBox* User(QWidget* aForm) { return Control<QCheckBox>(aForm, "ckbUser"); }
  static QGroupBox* InfoUser(QWidget* aForm) { return Control<QGroupBox>(aForm, "gpbInfoUser"); }
  // Types into the telephone box from its first place, as a user who clicks into it and types.
  static void TypeTelefone(QWidget* aForm, const QString& aKeys) {
    QLineEdit* lBox = Edit(aForm, "edtTelefone");
    // The focus comes first, so that the form's own handling on entering the box has run before
    // the content changes.
    lBox->setFocus(Qt::TabFocusReason);
    // Selecting everything and deleting it empties the mask's places. Without this, typing fewer
    // digits than the box holds would leave old ones behind the new.
    lBox->selectAll();
    QTest::keyClick(lBox, Qt::Key_Delete);
    // The cursor has to return to the first place, since the mask fills from the cursor onwards.
    // Two leading spaces in aKeys then pass over the area code: "  33334444" ends as (
    // )3333-4444.
    lBox->home(false);
    QTest::keyClicks(lBox, aKeys);
  }
};

TEST_F(TfrmResponsavelTest, WindowAsDescribed) {
  TfrmResponsavel lForm;
  lForm.show();
  // Focus is only given to a widget of the active window, so the focus check further down depends
  // on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&lForm));
  ExpectDialogFrame(&lForm, "frmResponsavel", QStringLiteral(".: Responsável :."), QSize(418, 202));
  // Positions are relative to each control's parent: ckbUser at 30,16 is measured inside
  // gpbUsuario, and edtLogin at 56,21 inside gpbInfoUser.
  ExpectPlaces(&lForm, {{"lblNome", {8, 8, 31, 13}},
                        {"edtNome", {8, 27, 273, 21}},
                        {"lblTelefone", {289, 8, 46, 13}},
                        {"edtTelefone", {289, 27, 119, 21}},
                        {"lblMail", {8, 54, 32, 13}},
                        {"edtEmail", {8, 73, 273, 21}},
                        {"gpbUsuario", {289, 54, 119, 40}},
                        {"ckbUser", {30, 16, 59, 17}},
                        {"gpbInfoUser", {8, 100, 233, 93}},
                        {"lblLogin", {10, 24, 40, 13}},
                        {"edtLogin", {56, 21, 169, 21}},
                        {"lblSenha", {10, 60, 34, 13}},
                        {"edtSenha", {56, 57, 169, 21}},
                        {"btnSalvarNovo", {277, 108, 106, 25}},
                        {"btnSalvarFechar", {277, 137, 106, 25}},
                        {"btnCancelar", {277, 167, 106, 25}}});
  EXPECT_EQ(User(&lForm)->parentWidget()->objectName(), QStringLiteral("gpbUsuario"));
  EXPECT_EQ(Edit(&lForm, "edtLogin")->parentWidget(), InfoUser(&lForm));
  EXPECT_EQ(Edit(&lForm, "edtSenha")->parentWidget(), InfoUser(&lForm));
  EXPECT_EQ(User(&lForm)->text(), QStringLiteral("Usuário"));
  EXPECT_FALSE(User(&lForm)->isChecked());
  EXPECT_FALSE(InfoUser(&lForm)->isEnabled());
  EXPECT_EQ(Edit(&lForm, "edtSenha")->echoMode(), QLineEdit::Password);
  // Qt leaves the blank out of the mask's text when it is the default one.
  EXPECT_EQ(Edit(&lForm, "edtTelefone")->inputMask(), QStringLiteral("(00)9999-9999"));
  EXPECT_EQ(Edit(&lForm, "edtTelefone")->displayText(), QStringLiteral("(  )    -    "));
  // The mask sets the length: ten digits and the three separators "(", ")" and "-" make 13.
  EXPECT_EQ(Edit(&lForm, "edtTelefone")->maxLength(), 13);
  EXPECT_EQ(QApplication::focusWidget(), Edit(&lForm, "edtNome"));
  // The user group is out of the way while it is disabled.
  EXPECT_EQ(TabOrder(&lForm), (QStringList{"edtNome", "edtTelefone", "edtEmail", "ckbUser", "btnSalvarNovo",
                                           "btnSalvarFechar", "btnCancelar"}));
  // Set from code and not by a click, so the group has to follow the check box's state for the two
  // user boxes to join the tab order.
  User(&lForm)->setChecked(true);
  EXPECT_EQ(TabOrder(&lForm), (QStringList{"edtNome", "edtTelefone", "edtEmail", "ckbUser", "edtLogin", "edtSenha",
                                           "btnSalvarNovo", "btnSalvarFechar", "btnCancelar"}));
  // Back to the opening state, so that the screenshot shows the window as it first appears.
  User(&lForm)->setChecked(false);
  SaveScreenshot(&lForm);
}

// "Usuário" exactly where the form places it, as a screen reader is told it (the window's own
// coordinates), its caption whole in that width, and the whole control reacting to a click.
TEST_F(TfrmResponsavelTest, UsuarioIsWhereTheFormPlacesItForTheScreenReaderToo) {
  TfrmResponsavel lForm;
  lForm.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&lForm));
  QCheckBox* lUser = User(&lForm);
  // Prints a rectangle in failure messages. Inside this test it hides the fixture's Text.
  const auto Text = [](const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
  };
  EXPECT_EQ(lUser->geometry(), QRect(30, 16, 59, 17)) << Text(lUser->geometry());
  // The size hint is the width the style wants for the box and its caption; above 59 the caption
  // would not fit whole.
  EXPECT_LE(lUser->sizeHint().width(), 59);
  QAccessibleInterface* lAccessible = QAccessible::queryAccessibleInterface(lUser);
  ASSERT_NE(lAccessible, nullptr);
  // Accessibility rectangles are in screen coordinates, so the window's origin is subtracted to
  // make the check independent of where the window opened.
  const QRect lTold = lAccessible->rect().translated(-lForm.mapToGlobal(QPoint(0, 0)));
  // The group's place plus the check box's place inside it: 289 + 30 = 319 and 54 + 16 = 70.
  EXPECT_EQ(lTold, QRect(319, 70, 59, 17)) << Text(lTold);
  // The last pixels of a 59 by 17 control are x = 58 and y = 16. Each click must flip the state
  // left by the one before, so the starting state does not matter.
  for (const QPoint lCorner : {QPoint(58, 0), QPoint(0, 16), QPoint(58, 16)}) {
    const bool lBefore = lUser->isChecked();
    QTest::mouseClick(lUser, Qt::LeftButton, {}, lCorner);
    EXPECT_NE(lUser->isChecked(), lBefore) << lCorner.x() << "," << lCorner.y();
  }
}

TEST_F(TfrmResponsavelTest, EnterAndEscPressNoButton) {
  TfrmResponsavel lForm;
  lForm.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&lForm));
  // Checking the box first enables the login and password boxes, so the form is tested with its
  // user group in use.
  QTest::mouseClick(User(&lForm), Qt::LeftButton);
  ExpectEnterAndEscPressNothing(&lForm);
  // A save set off by Enter would have left a row here or a message below.
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TfrmResponsavelTest, ClickingUsuarioEnablesTheGroupAndMovesToTheLogin) {
  TfrmResponsavel lForm;
  lForm.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&lForm));
  // A real click is needed here: the test is about the focus moving as well as the group being
  // enabled.
  QTest::mouseClick(User(&lForm), Qt::LeftButton);
  EXPECT_TRUE(InfoUser(&lForm)->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), Edit(&lForm, "edtLogin"));
  QTest::keyClicks(Edit(&lForm, "edtLogin"), QStringLiteral("ana"));
  QTest::mouseClick(User(&lForm), Qt::LeftButton);
  EXPECT_FALSE(InfoUser(&lForm)->isEnabled());
  // The box is disabled through its parent group, while its text stays, so unchecking by mistake
  // loses nothing typed.
  EXPECT_FALSE(Edit(&lForm, "edtLogin")->isEnabled());
  EXPECT_EQ(Text(&lForm, "edtLogin"), QStringLiteral("ana"));
}

TEST_F(TfrmResponsavelTest, SalvarEFecharInsertsThePersonWithTheTelephonesDigits) {
  // The digits are stored without the mask's separators or blanks. Ten digits stay ten, two
  // leading spaces leave the area code empty and eight digits are stored, and an empty Typed
  // leaves the box untouched and stores an empty text.
  const struct {
    const char* Typed;   // keys typed into the telephone box
    const char* Stored;  // Telefone as stored
  } lCases[] = {{"1133334444", "1133334444"}, {"  33334444", "33334444"}, {"", ""}};
  for (const auto& c : lCases) {
    // Each case must start from an empty table, since it expects exactly one row afterwards.
    Exec(QStringLiteral("delete from Responsavel"));
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
      // The apostrophe would end a quoted SQL text early if the name were pasted into the
      // statement unescaped.
      TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("D'Ávila"));
      // Tests the first character, so the empty case skips the box altogether and never gives it
      // the focus.
      if (*c.Typed) TypeTelefone(f, QString::fromLatin1(c.Typed));
      TypeInto(f, QStringLiteral("edtEmail"), QStringLiteral("a@b.c"));
      ClickButton(f, QStringLiteral("btnSalvarFechar"));
    });
    TfrmResponsavel lForm;
    lForm.exec();
    ExpectAllAnswered(lDriver);
    const auto lRows = Rows(QStringLiteral("select Nome, Telefone, Email, Login, Senha, IsUser from Responsavel"));
    // Stops the test before the row is indexed, as lRows[0] is not valid on an empty result.
    ASSERT_EQ(lRows.size(), 1) << c.Typed;
    EXPECT_EQ(lRows[0][0].toString(), QStringLiteral("D'Ávila"));
    EXPECT_EQ(lRows[0][1].toString(), QString::fromLatin1(c.Stored)) << c.Typed;
    EXPECT_EQ(lRows[0][2].toString(), QStringLiteral("a@b.c"));
    // toString() gives an empty text for NULL as well, so these checks do not tell a NULL login or
    // password from an empty one.
    EXPECT_EQ(lRows[0][3].toString(), QString());
    EXPECT_EQ(lRows[0][4].toString(), QString());
    EXPECT_EQ(lRows[0][5].toInt(), 0);
  }
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TfrmResponsavelTest, AUserIsStoredWithLoginAndAHashOfThePassword) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
    TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("Ana"));
    QTest::mouseClick(User(f), Qt::LeftButton);
    QTest::keyClicks(Edit(f, "edtLogin"), QStringLiteral("ana"));
    TypeInto(f, QStringLiteral("edtSenha"), QStringLiteral("segredo"));
    // In password mode displayText() holds the masking characters, while text() would still return
    // what was typed.
    EXPECT_NE(Edit(f, "edtSenha")->displayText(), QStringLiteral("segredo"));
    ClickButton(f, QStringLiteral("btnSalvarFechar"));
  });
  TfrmResponsavel lForm;
  lForm.exec();
  ExpectAllAnswered(lDriver);
  const auto lRows = Rows(QStringLiteral("select Login, Senha, IsUser, ID from Responsavel"));
  ASSERT_EQ(lRows.size(), 1);
  EXPECT_EQ(lRows[0][0].toString(), QStringLiteral("ana"));
  // A plain select of Senha shows only "*" once a password is stored. StoredSenha is what reads
  // the real value, which is why the row's ID is selected too.
  EXPECT_EQ(lRows[0][1].toString(), QStringLiteral("*"));
  // The hash is checked by verifying the password against it, not by comparing it with an expected
  // text.
  EXPECT_TRUE(VerifySenha(StoredSenha(lRows[0][3].toInt()), QStringLiteral("segredo")));
  EXPECT_EQ(lRows[0][2].toInt(), 1);
}

// The password box takes 32,767 characters and cuts a longer paste without a word: a password is
// hashed whole or refused, never hashed cut.
TEST_F(TfrmResponsavelTest, APasswordIsHashedWholeOrRefusedNeverCut) {
  // A box holding 32767 characters looks the same whether it was filled exactly or a longer paste
  // was cut, so both are refused. One character fewer, 32766, proves that nothing was lost.
  const struct {
    const char* Name;
    int Length;
    bool Stored;
  } lCases[] = {{"the longest the box keeps whole", 32766, true},
                {"filling the box", 32767, false},
                {"a paste past the box", 40000, false}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    Exec(QStringLiteral("delete from Responsavel"));
    // Messages gathers over the whole test, and the refused cases expect exactly one of their own.
    Messages.clear();
    // The text ends in a different character: 32766 gives 32765 times "s" and then "!". In the
    // paste of 40000 the "!" lies beyond the cut.
    const QString lSenha = QString(c.Length - 1, QLatin1Char('s')) + QLatin1Char('!');
    bool lOpen = false;
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
      TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("Ana"));
      QTest::mouseClick(User(f), Qt::LeftButton);
      // setText cuts at the box's maximum length, as a paste does, and avoids thousands of key
      // events.
      Edit(f, "edtSenha")->setText(lSenha);  // pasted
      ClickButton(f, QStringLiteral("btnSalvarFechar"));
      // Read right after the click, because it tells a refusal, which leaves the form open, from a
      // save, which closes it.
      lOpen = f->isVisible();
      // A refused save leaves exec() running, so the handler has to close the form itself or the
      // test would never end.
      if (lOpen) ClickButton(f, QStringLiteral("btnCancelar"));
    });
    TfrmResponsavel lForm;
    lForm.exec();
    ExpectAllAnswered(lDriver);
    EXPECT_EQ(lOpen, !c.Stored);
    if (c.Stored) {
      EXPECT_TRUE(Messages.isEmpty());
      // The single row also makes the unfiltered "select ID" below unambiguous.
      ASSERT_EQ(Count(), 1);
      EXPECT_TRUE(VerifySenha(StoredSenha(Scalar(QStringLiteral("select ID from Responsavel")).toInt()), lSenha));
    } else {
      ASSERT_EQ(Messages.size(), 1);
      // Only the beginning is compared; whatever follows the limit in the message is left free.
      EXPECT_TRUE(Messages[0].Text.startsWith(QStringLiteral("A senha pode ter no máximo 32766 caracteres")))
          << Messages[0].Text.toStdString();
      EXPECT_EQ(Count(), 0);
    }
  }
}

// A text past its column is refused with the field and its limit, and the register stays open
// with what was typed; "Salvar e Novo" keeps it too.
TEST_F(TfrmResponsavelTest, ATextLongerThanItsColumnKeepsTheRegisterOpen) {
  // 150 + 450 + 2 = 602 characters against a limit of 150. The first 150 would fit by themselves,
  // so a silent cut would show up as a stored row instead of a refusal.
  const QString lEmail = QString(150, QLatin1Char('e')) + QString(450, QLatin1Char(' ')) + QStringLiteral("@x");
  // Both buttons are tried because "Salvar e Novo" empties the boxes after a successful save and
  // must not do so after a refused one.
  for (const char* lButton : {"btnSalvarFechar", "btnSalvarNovo"}) {
    SCOPED_TRACE(lButton);
    Messages.clear();
    bool lOpen = false;
    QString lKept;
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
      TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("Ana"));
      Edit(f, "edtEmail")->setText(lEmail);
      ClickButton(f, QString::fromLatin1(lButton));
      lOpen = f->isVisible();
      // Copied while the form is still open, before Cancelar closes it, and compared once exec()
      // has returned.
      lKept = Text(f, "edtEmail");
      ClickButton(f, QStringLiteral("btnCancelar"));
    });
    TfrmResponsavel lForm;
    lForm.exec();
    ExpectAllAnswered(lDriver);
    EXPECT_TRUE(lOpen);
    EXPECT_EQ(lKept, lEmail);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].Text.startsWith(QStringLiteral("O campo \"E-Mail\" aceita no máximo 150 caracteres")))
        << Messages[0].Text.toStdString();
    EXPECT_EQ(Count(), 0);
  }
}

TEST_F(TfrmResponsavelTest, ExecuteToAlterShowsTheTelephoneThroughTheMaskFromTheRight) {
  // Digits are lined up with the right end of the mask. Eight digits leave the area code blank,
  // and nine put the extra one in its second place: "133334444" shows as ( 1)3333-4444.
  const struct {
    const char* Stored;
    const char* Shown;
  } lCases[] = {{"1133334444", "(11)3333-4444"},
                {"33334444", "(  )3333-4444"},
                {"", "(  )    -    "},
                {"133334444", "( 1)3333-4444"}};
  for (const auto& c : lCases) {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
      EXPECT_EQ(Edit(f, "edtTelefone")->displayText(), QString::fromLatin1(c.Shown)) << c.Stored;
      ClickButton(f, QStringLiteral("btnCancelar"));
    });
    TfrmResponsavel lForm;
    // The boxes are filled from the arguments and the form is cancelled, so the test adds no row
    // for identifier 1.
    lForm.ExecuteToAlter(1, QStringLiteral("Ana"), QString::fromLatin1(c.Stored), QString(), QString(), false);
    ExpectAllAnswered(lDriver);
  }
}

TEST_F(TfrmResponsavelTest, AnIncompleteTelephoneIsRefusedWhenLeftAndEscUndoesTheChange) {
  const int lID = AddResponsavel(QStringLiteral("Ana"));
  // Gives the row the same number that ExecuteToAlter is handed below, so a changed value at the
  // end can only come from the save.
  Exec(QStringLiteral("update Responsavel set Telefone = '33334444' where ID = %1").arg(lID));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
    QLineEdit* lBox = Edit(f, "edtTelefone");
    // Six digits fill the area code and the first four places, (11)3333-, and leave the last four
    // empty.
    TypeTelefone(f, QStringLiteral("113333"));
    // Leaving with Tab: refused, the focus stays.
    QTest::keyClick(lBox, Qt::Key_Tab);
    // Waits for the message instead of reading it at once, since it need not have arrived when the
    // key event returns. The counts 1, 2 and 3 show one message for each refused attempt.
    QTRY_COMPARE(Messages.size(), 1);
    EXPECT_EQ(Messages[0].Text, TfrmResponsavel::TelefoneIncompletoText());
    EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(QApplication::focusWidget(), lBox);
    // Clicking a button: refused the same way, and the click does nothing.
    ClickButton(f, QStringLiteral("btnSalvarFechar"));
    QTRY_COMPARE(Messages.size(), 2);
    // The refusal keeps the focus in the telephone box, so the button's save must not go through
    // and the form must still be open.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), lBox);
    // Enter runs the same check.
    QTest::keyClick(lBox, Qt::Key_Return);
    QTRY_COMPARE(Messages.size(), 3);
    // Esc puts back what the box held when it was entered, and the box can be left.
    QTest::keyClick(lBox, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    // The blank area code is accepted when the box is left: in the mask a 0 marks a place that may
    // stay empty, while a 9 requires a digit.
    EXPECT_EQ(lBox->displayText(), QStringLiteral("(  )3333-4444"));
    QTest::keyClick(lBox, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Edit(f, "edtEmail"));
    // A complete number leaves freely.
    TypeTelefone(f, QStringLiteral("2122223333"));
    QTest::keyClick(lBox, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Edit(f, "edtEmail"));
    // Lets a late message arrive before the count is read; otherwise an unwanted fourth could go
    // unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages.size(), 3);
    ClickButton(f, QStringLiteral("btnSalvarFechar"));
  });
  TfrmResponsavel lForm;
  lForm.ExecuteToAlter(lID, QStringLiteral("Ana"), QStringLiteral("33334444"), QString(), QString(), false);
  ExpectAllAnswered(lDriver);
  EXPECT_EQ(Row(lID)[1].toString(), QStringLiteral("2122223333"));
}

TEST_F(TfrmResponsavelTest, ExecuteToAlterOfAUserOpensWithTheGroupEnabledAndTheFocusInTheLogin) {
  // The login is passed in both cases, so the focus and the state of the group depend on IsUser
  // alone and not on whether a login exists.
  const struct {
    bool IsUser;
    const char* Focus;
  } lCases[] = {{true, "edtLogin"}, {false, "edtNome"}};
  for (const auto& c : lCases) {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
      EXPECT_EQ(User(f)->isChecked(), c.IsUser);
      EXPECT_EQ(InfoUser(f)->isEnabled(), c.IsUser);
      EXPECT_EQ(Text(f, "edtLogin"), QStringLiteral("ana"));
      // The password box opens empty even for a user. An empty box at saving therefore means
      // "unchanged" in alteration mode.
      EXPECT_EQ(Text(f, "edtSenha"), QString());
      EXPECT_EQ(QApplication::focusWidget(), Edit(f, c.Focus)) << c.IsUser;
      ClickButton(f, QStringLiteral("btnCancelar"));
    });
    TfrmResponsavel lForm;
    lForm.ExecuteToAlter(1, QStringLiteral("Ana"), QString(), QString(), QStringLiteral("ana"), c.IsUser);
    ExpectAllAnswered(lDriver);
  }
}

TEST_F(TfrmResponsavelTest, AlteringWithoutAPasswordKeepsTheStoredOneTypingOneReplacesIt) {
  const int lID = AddResponsavel(QStringLiteral("Ana"));
  // Compared only as text in this test; no password is verified against it.
  const QString lStored = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
  Exec(QStringLiteral("update Responsavel set Login = 'ana', Senha = '%1', IsUser = 1 where ID = %2")
           .arg(lStored)
           .arg(lID));
  // Opens a fresh register on the same row each time. An empty aSenha leaves the password box
  // untouched.
  const auto lAlter = [&](const QString& aSenha) {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
      TypeInto(f, QStringLiteral("edtEmail"), QStringLiteral("ana@casa"));
      if (!aSenha.isEmpty()) TypeInto(f, QStringLiteral("edtSenha"), aSenha);
      ClickButton(f, QStringLiteral("btnSalvarFechar"));
    });
    TfrmResponsavel lForm;
    lForm.ExecuteToAlter(lID, QStringLiteral("Ana"), QString(), QString(), QStringLiteral("ana"), true);
    ExpectAllAnswered(lDriver);
  };
  lAlter(QString());
  EXPECT_EQ(Row(lID), (QVector<QVariant>{QStringLiteral("Ana"), QString(), QStringLiteral("ana@casa"),
                                         QStringLiteral("ana"), QStringLiteral("*"), 1}));
  // The "*" in the row looks the same for any stored password, so only StoredSenha can show that
  // this one was left alone.
  EXPECT_EQ(StoredSenha(lID), lStored);
  lAlter(QStringLiteral("nova"));
  EXPECT_EQ(Row(lID)[4].toString(), QStringLiteral("*"));
  const QString lNew = StoredSenha(lID);
  // Three checks together: the value was replaced, it was not emptied, and it is not the plain
  // text "nova".
  EXPECT_NE(lNew, lStored);
  EXPECT_FALSE(lNew.isEmpty());
  EXPECT_NE(lNew, QStringLiteral("nova"));
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TfrmResponsavelTest, SalvarENovoInAlterationModeKeepsWritingTheSameRowAndUnchecksUsuario) {
  const int lID = AddResponsavel(QStringLiteral("Ana"));
  // A second row that must stay as it is, to show that the saves reach only the row with lID.
  const int lOther = AddResponsavel(QStringLiteral("Bia"));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
    TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("Ana Maria"));
    // Saves, empties the boxes and unchecks the user box but leaves the form open, still bound to
    // lID. The next save alters the same row instead of inserting one.
    ClickButton(f, QStringLiteral("btnSalvarNovo"));
    EXPECT_TRUE(f->isVisible());
    for (const char* lName : {"edtNome", "edtEmail", "edtLogin", "edtSenha"})
      EXPECT_EQ(Text(f, lName), QString()) << lName;
    EXPECT_EQ(Edit(f, "edtTelefone")->displayText(), QStringLiteral("(  )    -    "));
    EXPECT_FALSE(User(f)->isChecked());
    EXPECT_FALSE(InfoUser(f)->isEnabled());
    // Read while the form is still open: the first save has already written the name and IsUser =
    // 1 before the boxes were emptied.
    EXPECT_EQ(Row(lID)[0].toString(), QStringLiteral("Ana Maria"));
    EXPECT_EQ(Row(lID)[5].toInt(), 1);
    TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("Ana Clara"));
    ClickButton(f, QStringLiteral("btnSalvarFechar"));
  });
  TfrmResponsavel lForm;
  lForm.ExecuteToAlter(lID, QStringLiteral("Ana"), QStringLiteral("1133334444"), QStringLiteral("a@b"),
                       QStringLiteral("ana"), true);
  ExpectAllAnswered(lDriver);
  // Two rows went in and two remain, so neither save inserted a new one.
  EXPECT_EQ(Count(), 2);
  // The password box was empty at every save: the stored password (none) was left alone.
  EXPECT_EQ(Row(lID), (QVector<QVariant>{QStringLiteral("Ana Clara"), QString(), QString(), QString(), QVariant(), 0}));
  // The second save wrote the emptied boxes over the telephone, e-mail, login and user mark of
  // lID, yet nothing reached this row.
  EXPECT_EQ(Row(lOther)[0].toString(), QStringLiteral("Bia"));
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TfrmResponsavelTest, AFailedSaveClosesTheRegisterAllTheSame) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
    TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("Ninguém"));
    ClickButton(f, QStringLiteral("btnSalvarFechar"));
  });
  TfrmResponsavel lForm;
  // No row has identifier 999, so the update finds nothing to change. Unlike a text that is too
  // long, this failure reports its message and still closes the form.
  lForm.ExecuteToAlter(999, QString(), QString(), QString(), QString(), false);
  ExpectAllAnswered(lDriver);
  EXPECT_FALSE(lForm.isVisible());
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Não foi possível alterar Responsável."));
  // An alteration that finds no row must not turn into an insertion.
  EXPECT_EQ(Count(), 0);
}

TEST_F(TfrmResponsavelTest, ADatabaseErrorKeepsTheRegisterOpenWithItsBoxes) {
  // A name of 101 characters is refused at saving. The test checks that one message appears, not
  // what it says.
  const QString lLong(101, QLatin1Char('x'));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
    TypeInto(f, QStringLiteral("edtNome"), lLong);
    ClickButton(f, QStringLiteral("btnSalvarFechar"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Text(f, "edtNome"), lLong);
    // The refused save left the form open, so the handler must cancel it for exec() to return.
    ClickButton(f, QStringLiteral("btnCancelar"));
  });
  TfrmResponsavel lForm;
  lForm.exec();
  ExpectAllAnswered(lDriver);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Count(), 0);
}

}  // namespace
