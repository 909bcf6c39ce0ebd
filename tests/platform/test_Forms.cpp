// A form held for as long as a handler needs it.
#include "Forms.h"

#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class TfrmProbe : public QDialog {};
TfrmProbe* frmProbe = nullptr;

TEST(FormScope, HoldsTheFormInItsReferenceWithoutOwnerAndReleasesItOnEveryPath) {
  QPointer<TfrmProbe> lSeen;
  {
    TFormScope<TfrmProbe> lForm(frmProbe);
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
  EXPECT_EQ(frmProbe, lOuter.Get());
}

}  // namespace
