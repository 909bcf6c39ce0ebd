// What holds for every window of the program alike.
#include "DatabaseFixture.h"
#include "ui/recipe/FAddIngrediente.h"
#include "ui/registers/FIngrediente.h"
#include "ui/main/FMain.h"
#include "ui/recipe/FReceita.h"
#include "ui/registers/FResponsavel.h"
#include "ui/registers/FShowIngredientes.h"
#include "ui/registers/FShowResponsaveis.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TFormCase {
  const char* Name;
  std::function<QWidget*()> Make;
};

void PrintTo(const TFormCase& aCase, std::ostream* aStream) { *aStream << aCase.Name; }

// The recipe editor fills its lists from the book when it is made.
class EveryForm : public TDatabaseFixture, public ::testing::WithParamInterface<TFormCase> {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
};

// The controls a screen reader must name: edit boxes, drop-down lists, lists and grids of the form
// itself (not the drop-down lists' popups, nor the grids' headers).
QList<QWidget*> Inputs(QWidget* aForm) {
  QList<QWidget*> lInputs;
  for (QWidget* lChild : aForm->findChildren<QWidget*>()) {
    if (lChild->window() != aForm || qobject_cast<QHeaderView*>(lChild)) continue;
    if (qobject_cast<QComboBox*>(lChild->parentWidget())) continue;  // an editable box's own line edit
    if (qobject_cast<QLineEdit*>(lChild) || qobject_cast<QPlainTextEdit*>(lChild) ||
        qobject_cast<QComboBox*>(lChild) || qobject_cast<QAbstractItemView*>(lChild))
      lInputs << lChild;
  }
  return lInputs;
}

// A name of its own or a label that names it (a label's buddy), as the accessibility bus tells it.
TEST_P(EveryForm, EveryInputHasAnAccessibleName) {
  std::unique_ptr<QWidget> lForm(GetParam().Make());
  const QList<QWidget*> lInputs = Inputs(lForm.get());
  ASSERT_FALSE(lInputs.isEmpty());
  for (QWidget* lInput : lInputs) {
    SCOPED_TRACE(lInput->objectName().toStdString());
    QAccessibleInterface* lAccessible = QAccessible::queryAccessibleInterface(lInput);
    ASSERT_NE(lAccessible, nullptr);
    const bool lNamed = !lInput->accessibleName().isEmpty();
    const bool lLabelled = !lAccessible->relations(QAccessible::Label).isEmpty();
    EXPECT_TRUE(lNamed || lLabelled);
    if (lNamed) {
      EXPECT_EQ(lAccessible->text(QAccessible::Name), lInput->accessibleName());
    }
  }
}

// Every caption shows whole at the form's font: a label or check box is at least as large as its
// text needs, where the form description places it.
TEST_P(EveryForm, EveryCaptionShowsWhole) {
  std::unique_ptr<QWidget> lForm(GetParam().Make());
  lForm->show();
  for (QWidget* lChild : lForm->findChildren<QWidget*>()) {
    if (lChild->window() != lForm.get()) continue;
    SCOPED_TRACE(lChild->objectName().toStdString());
    auto* lLabel = qobject_cast<QLabel*>(lChild);
    if ((lLabel && !lLabel->text().isEmpty()) || qobject_cast<QCheckBox*>(lChild)) {
      EXPECT_GE(lChild->width(), lChild->sizeHint().width());
      EXPECT_GE(lChild->height(), lChild->fontMetrics().height());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EveryForm,
    ::testing::Values(TFormCase{"frmMain", [] { return new TfrmMain(); }},
                      TFormCase{"frmReceita", [] { return new TfrmReceita(); }},
                      TFormCase{"frmAddIngrediente", [] { return new TfrmAddIngrediente(); }},
                      TFormCase{"frmIngrediente", [] { return new TfrmIngrediente(); }},
                      TFormCase{"frmShowIngredientes", [] { return new TfrmShowIngredientes(); }},
                      TFormCase{"frmResponsavel", [] { return new TfrmResponsavel(); }},
                      TFormCase{"frmShowResponsaveis", [] { return new TfrmShowResponsaveis(); }}),
    [](const ::testing::TestParamInfo<TFormCase>& aInfo) { return std::string(aInfo.param.Name); });

}  // namespace
