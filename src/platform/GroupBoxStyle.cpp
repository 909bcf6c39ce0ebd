// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GroupBoxStyle.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace {

// Where the caption starts from the box's edge, as the original platform draws it.
constexpr int kCaptionIndent = 8;

// A box with a check box in its caption, or a flat one, keeps the running style's drawing: the
// program has none, and their shapes are the style's own.
const QStyleOptionGroupBox* FramedBox(QStyle::ComplexControl aControl, const QStyleOptionComplex* aOption) {
  if (aControl != QStyle::CC_GroupBox) return nullptr;
  const auto* lBox = qstyleoption_cast<const QStyleOptionGroupBox*>(aOption);
  if (!lBox || (lBox->subControls & QStyle::SC_GroupBoxCheckBox) || (lBox->features & QStyleOptionFrame::Flat))
    return nullptr;
  return lBox;
}

// The etched frame's two lines of lineWidth each, with the middle line between them.
int FrameWidth(const QStyleOptionGroupBox& aBox) { return 2 * aBox.lineWidth + aBox.midLineWidth; }

}  // namespace

TGroupBoxStyle::TGroupBoxStyle(QStyle* aBase) : QProxyStyle(aBase) {}

QRect TGroupBoxStyle::subControlRect(ComplexControl aControl, const QStyleOptionComplex* aOption,
                                     SubControl aSubControl, const QWidget* aWidget) const {
  const QStyleOptionGroupBox* lBox = FramedBox(aControl, aOption);
  if (!lBox) return QProxyStyle::subControlRect(aControl, aOption, aSubControl, aWidget);
  const QRect lRect = lBox->rect;
  const int lTextHeight = lBox->fontMetrics.height();
  const int lFrameWidth = FrameWidth(*lBox);
  const int lFrameTop = qMax(0, (lTextHeight - lFrameWidth) / 2);
  switch (aSubControl) {
    case SC_GroupBoxFrame:
      return lRect.adjusted(0, lFrameTop, 0, 0);
    case SC_GroupBoxContents:
      return lRect.adjusted(lFrameWidth, qMax(lTextHeight, lFrameTop + lFrameWidth), -lFrameWidth, -lFrameWidth);
    case SC_GroupBoxLabel: {
      if (lBox->text.isEmpty()) return {};
      const int lRoom = qMax(0, lRect.width() - 2 * kCaptionIndent);
      const int lWidth = qMin(lRoom, lBox->fontMetrics.size(Qt::TextShowMnemonic, lBox->text).width());
      int lLeft = kCaptionIndent;
      const Qt::Alignment lAlign = lBox->textAlignment & Qt::AlignHorizontal_Mask;
      if (lAlign & Qt::AlignHCenter) lLeft = (lRect.width() - lWidth) / 2;
      if (lAlign & Qt::AlignRight) lLeft = lRect.width() - kCaptionIndent - lWidth;
      return visualRect(lBox->direction, lRect,
                        QRect(lRect.left() + lLeft, lRect.top(), lWidth, qMin(lTextHeight, lRect.height())));
    }
    default:
      return {};
  }
}

void TGroupBoxStyle::drawComplexControl(ComplexControl aControl, const QStyleOptionComplex* aOption, QPainter* aPainter,
                                        const QWidget* aWidget) const {
  const QStyleOptionGroupBox* lBox = FramedBox(aControl, aOption);
  if (!lBox) {
    QProxyStyle::drawComplexControl(aControl, aOption, aPainter, aWidget);
    return;
  }
  const QRect lCaption = subControlRect(aControl, lBox, SC_GroupBoxLabel, aWidget);
  aPainter->save();
  if (lBox->subControls & SC_GroupBoxFrame) {
    // The line stops either side of the caption, which stands over it.
    QRegion lVisible(lBox->rect);
    lVisible -= lCaption;
    aPainter->setClipRegion(lVisible);
    qDrawShadeRect(aPainter, subControlRect(aControl, lBox, SC_GroupBoxFrame, aWidget), lBox->palette, true,
                   lBox->lineWidth, lBox->midLineWidth);
    aPainter->setClipping(false);
  }
  if ((lBox->subControls & SC_GroupBoxLabel) && !lCaption.isEmpty()) {
    int lFlags = Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignVCenter;
    if (!proxy()->styleHint(SH_UnderlineShortcut, lBox, aWidget)) lFlags |= Qt::TextHideMnemonic;
    // The caption in the window's text colour of its state, as the box's other texts are.
    proxy()->drawItemText(aPainter, lCaption, lFlags, lBox->palette, lBox->state & State_Enabled, lBox->text,
                          QPalette::WindowText);
    if (lBox->state & State_HasFocus) {
      QStyleOptionFocusRect lFocus;
      lFocus.QStyleOption::operator=(*lBox);
      lFocus.rect = lCaption;
      proxy()->drawPrimitive(PE_FrameFocusRect, &lFocus, aPainter, aWidget);
    }
  }
  aPainter->restore();
}
