// SPDX-License-Identifier: GPL-3.0-or-later
// The guarded handlers every window connects through, and the browsers' grid binding.
#include "ui/common/DBGridBinding.h"
#include "platform/db/DataSource.h"
#include "platform/Dialogs.h"
#include "ui/common/Handlers.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A form whose handlers record what they saw, and raise when told to.
class TfrmProbe : public QDialog {
public:
  // Both ways of connecting are used: a member function for the click, a callable for the showing.
  TfrmProbe() {
    oButton = new QPushButton(this);
    OnClick(oButton, this, &TfrmProbe::btnClick);
    SetOnShow(this, [this] { FormShow(); });
  }
  // Counts before raising, so a call that fails is still seen to have happened.
  void btnClick() {
    ++Clicks;
    if (Raise) throw std::runtime_error("Falha do manipulador");
  }
  void FormShow() {
    // Noted on entry, which tells whether the handler ran before or after the form became visible.
    ShownWhileVisible << isVisible();
    if (Raise) throw std::runtime_error("Falha ao mostrar");
  }
  // A child of the form, deleted with it.
  QPushButton* oButton;
  bool Raise = false;
  int Clicks = 0;
  QList<bool> ShownWhileVisible;
};

// Gathers the text of each message request in Messages, where a test compares it with what it
// expects.
class THandlersTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The handler captures this fixture, so it must not stay installed after the test; the one it
    // replaces is kept for TearDown.
    oPrevious = SetMessageHandler([this](const TMessageBoxRequest& aRequest) { Messages << aRequest.Text; });
  }
  void TearDown() override { SetMessageHandler(oPrevious); }
  QStringList Messages;
  TMessageHandler oPrevious;
};

// The exception's text has no full stop and the expected report has one: the report adds it.
TEST_F(THandlersTest, WhatAHandlerRaisesEndsInTheGeneralErrorReport) {
  const struct {
    const char* Case;
    bool Raise;
    QStringList Expected;
  } lCases[] = {
      {"a handler that ends well shows nothing", false, {}},
      {"a handler that raises is reported, and the click returns", true, {"Falha do manipulador."}},
  };
  // A new form and an empty list for each case keep the counts from adding up.
  for (const auto& c : lCases) {
    Messages.clear();
    TfrmProbe lForm;
    lForm.Raise = c.Raise;
    lForm.oButton->click();
    // One click in both cases: reaching this line after a raise shows that the exception did not
    // escape from click().
    EXPECT_EQ(lForm.Clicks, 1) << c.Case;
    EXPECT_EQ(Messages, c.Expected) << c.Case;
  }
}

// Hiding between two showings must not stop the second from running the handler, hence two
// entries, both true.
TEST_F(THandlersTest, TheShowHandlerRunsAfterTheFormIsShownOnEveryShowingByTheProgram) {
  TfrmProbe lForm;
  lForm.show();
  lForm.hide();
  lForm.show();
  EXPECT_EQ(lForm.ShownWhileVisible, (QList<bool>{true, true}));
  lForm.hide();
  // Raising starts only now, so the two showings above leave no message.
  lForm.Raise = true;
  lForm.show();
  // The failure is reported but does not undo the showing.
  EXPECT_TRUE(lForm.isVisible());
  EXPECT_EQ(Messages, QStringList{"Falha ao mostrar."});
}

// Two handlers share one signal: the first takes the text, the second takes nothing. Each setText
// changes the text, so both run twice, and "x" makes the first raise.
TEST_F(THandlersTest, ACallableTakesTheSignalsArgumentsItWantsAndWhatItRaisesIsReported) {
  QDialog lForm;
  auto* lEdit = new QLineEdit(&lForm);
  QStringList lSeen;
  int lBare = 0;
  OnSignal(lEdit, &QLineEdit::textChanged, &lForm, [&](const QString& aText) {
    lSeen << aText;
    if (aText == QStringLiteral("x")) throw std::runtime_error("Falha do texto");
  });
  // Connected second, so it runs after the one that raises; lBare would stop at 1 if the exception
  // cut the signal short.
  OnSignal(lEdit, &QLineEdit::textChanged, &lForm, [&] { ++lBare; });
  lEdit->setText(QStringLiteral("a"));
  lEdit->setText(QStringLiteral("x"));
  EXPECT_EQ(lSeen, (QStringList{QStringLiteral("a"), QStringLiteral("x")}));
  EXPECT_EQ(lBare, 2) << "the handler after the one that raised runs too";
  EXPECT_EQ(Messages, QStringList{"Falha do texto."});
}

// The source is given no data, so the point clicked lies in an empty rows area and still has to
// count as one double click.
TEST(GridBinding, ADoubleClickOnTheRowsAreaIsReportedAndTheGridGoesCleanly) {
  QDialog lForm;
  auto* lSource = new TDataSource(&lForm);
  // A QPointer turns null when the grid is destroyed, which the last check relies on.
  QPointer<QTableView> lGrid = new QTableView(&lForm);
  auto* lBinding = new TDBGridBinding(lGrid, lSource, {{QStringLiteral("NOME"), QStringLiteral("Nome"), 80}});
  int lDblClicks = 0;
  QObject::connect(lBinding, &TDBGridBinding::DblClick, [&] { ++lDblClicks; });
  lForm.show();
  QTest::mouseDClick(lGrid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(lDblClicks, 1);
  // The binding still filters the viewport's last events while the grid is being destroyed.
  delete lGrid;
  EXPECT_TRUE(lGrid.isNull());
}

}  // namespace
