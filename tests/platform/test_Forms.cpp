// SPDX-License-Identifier: GPL-3.0-or-later
// A form held for as long as a handler needs it; where a form is placed; Qt's own texts.
#include "platform/Forms.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// These tests check that TFormScope creates a form, keeps it in a global pointer and destroys it
// on leaving, that CenterOnScreen places windows within the available area, and that Qt's own
// context menus appear in Portuguese. The scope tests share frmProbe, which each scope sets and
// puts back to its former value when it ends, so scopes have to close in reverse order of opening.
class TfrmProbe : public QDialog {};
TfrmProbe* frmProbe = nullptr;

TEST(FormScope, HoldsTheFormInItsReferenceWithoutOwnerAndReleasesItOnEveryPath) {
  QPointer<TfrmProbe> lSeen;
  {
    TFormScope<TfrmProbe> lForm(frmProbe);
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching the freed form.
    lSeen = lForm.Get();
    EXPECT_EQ(frmProbe, lForm.Get());
    EXPECT_EQ(lForm->parentWidget(), nullptr);
  }
  EXPECT_TRUE(lSeen.isNull());
  EXPECT_EQ(frmProbe, nullptr);

  try {
    TFormScope<TfrmProbe> lForm(frmProbe);
    lSeen = lForm.Get();
    throw std::runtime_error("falhou");
  } catch (const std::runtime_error&) {
    // Unwinding has already left the scope by the time the handler runs, so the form must be gone
    // here.
    EXPECT_TRUE(lSeen.isNull());
    EXPECT_EQ(frmProbe, nullptr);
  }
}

TEST(FormScope, ANestedFormGivesTheReferenceBackToTheOneOutside) {
  TFormScope<TfrmProbe> lOuter(frmProbe);
  {
    TFormScope<TfrmProbe> lInner(frmProbe);
    EXPECT_EQ(frmProbe, lInner.Get());
  }
  // The inner scope restores the pointer it found, not null, so code still working with the outer
  // form keeps a valid reference.
  EXPECT_EQ(frmProbe, lOuter.Get());
}

// Centred on the available area while the form fits it; a form larger than the area in either
// direction starts at the area's edge there instead of above or left of it.
TEST(CenterOnScreen, CentresWithinTheAvailableAreaAndNeverAboveOrLeftOfIt) {
  QWidget lProbe;
  const QRect lArea = lProbe.screen()->availableGeometry();
  struct TCase {
    const char* Name;
    QSize Size;
  };
  const TCase lCases[] = {
      {"smaller", {lArea.width() / 2, lArea.height() / 3}},
      {"wider", {lArea.width() + 120, lArea.height() / 2}},
      {"taller", {lArea.width() / 2, lArea.height() + 75}},
      {"larger both ways", lArea.size() * 3 / 2},
  };
  for (const TCase& lCase : lCases) {
    SCOPED_TRACE(lCase.Name);
    QWidget lForm;
    lForm.resize(lCase.Size);
    CenterOnScreen(&lForm);
    const QRect lPlaced(lForm.pos(), lCase.Size);
    EXPECT_GE(lPlaced.left(), lArea.left());
    EXPECT_GE(lPlaced.top(), lArea.top());
    // The gaps on both sides may differ by one pixel when the spare width is odd: a form 501 wide
    // in an area of 1000 leaves 249 and 250. A form wider than the area is held only to the left
    // edge checked above.
    if (lCase.Size.width() <= lArea.width()) {
      EXPECT_LE(std::abs((lPlaced.left() - lArea.left()) - (lArea.right() - lPlaced.right())), 1);
    }
    if (lCase.Size.height() <= lArea.height()) {
      EXPECT_LE(std::abs((lPlaced.top() - lArea.top()) - (lArea.bottom() - lPlaced.bottom())), 1);
    }
  }
}

// Takes over the menu and deletes it once the texts are copied. Mnemonic marks and the shortcut
// after the tab are cut off, so "&Copiar\tCtrl+C" is compared as "Copiar".
QStringList ContextMenuTexts(QMenu* aMenu) {
  QStringList lTexts;
  for (const QAction* lAction : aMenu->actions())
    if (!lAction->isSeparator()) lTexts << lAction->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
  delete aMenu;
  return lTexts;
}

TEST(QtTexts, TheTextBoxesContextMenusAreInPortuguese) {
  QLineEdit lEdit(QStringLiteral("Bolo de fubá"));
  QPlainTextEdit lMemo(QStringLiteral("Misture bem."));
  for (const QStringList& lTexts :
       {ContextMenuTexts(lEdit.createStandardContextMenu()), ContextMenuTexts(lMemo.createStandardContextMenu())}) {
    SCOPED_TRACE(lTexts.join(QStringLiteral(", ")).toStdString());
    EXPECT_TRUE(lTexts.contains(QStringLiteral("Copiar")));
    EXPECT_TRUE(lTexts.contains(QStringLiteral("Selecionar tudo")));
    EXPECT_FALSE(lTexts.contains(QStringLiteral("Copy")));
  }
}

}  // namespace
