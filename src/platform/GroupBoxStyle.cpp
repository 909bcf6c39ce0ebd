// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GroupBoxStyle.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace {

// Where the caption starts from the box's edge, as the original platform draws it.
constexpr int kCaptionIndent = 8;

// Where a check box's caption starts from its left edge on the original platform: a 13-pixel box
// and a gap of 4.
constexpr int kCheckBoxTextLeft = 17;

bool InGroupBox(const QWidget* aWidget) {
  return qobject_cast<const QCheckBox*>(aWidget) && qobject_cast<const QGroupBox*>(aWidget->parentWidget());
}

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
  // A caption whose letters reach above the font's ascent (the form's face draws the accent of a
  // capital such as "É" there) comes down by as much, so that the box does not cut the accent off.
  const int lAccent =
      lBox->text.isEmpty()
          ? 0
          : qMax(0, -lBox->fontMetrics.tightBoundingRect(lBox->text).top() - lBox->fontMetrics.ascent());
  const int lFrameTop = lAccent + qMax(0, (lTextHeight - lFrameWidth) / 2);
  switch (aSubControl) {
    case SC_GroupBoxFrame:
      return lRect.adjusted(0, lFrameTop, 0, 0);
    case SC_GroupBoxContents:
      return lRect.adjusted(lFrameWidth, qMax(lAccent + lTextHeight, lFrameTop + lFrameWidth), -lFrameWidth,
                            -lFrameWidth);
    case SC_GroupBoxLabel: {
      if (lBox->text.isEmpty()) return {};
      const int lRoom = qMax(0, lRect.width() - 2 * kCaptionIndent);
      const int lWidth = qMin(lRoom, lBox->fontMetrics.size(Qt::TextShowMnemonic, lBox->text).width());
      int lLeft = kCaptionIndent;
      const Qt::Alignment lAlign = lBox->textAlignment & Qt::AlignHorizontal_Mask;
      if (lAlign & Qt::AlignHCenter) lLeft = (lRect.width() - lWidth) / 2;
      if (lAlign & Qt::AlignRight) lLeft = lRect.width() - kCaptionIndent - lWidth;
      return visualRect(lBox->direction, lRect,
                        QRect(lRect.left() + lLeft, lRect.top() + lAccent, lWidth, qMin(lTextHeight, lRect.height())));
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

int TGroupBoxStyle::pixelMetric(PixelMetric aMetric, const QStyleOption* aOption, const QWidget* aWidget) const {
  if (aMetric == PM_CheckBoxLabelSpacing && InGroupBox(aWidget))
    return qMax(0, kCheckBoxTextLeft - QProxyStyle::pixelMetric(PM_IndicatorWidth, aOption, aWidget));
  return QProxyStyle::pixelMetric(aMetric, aOption, aWidget);
}

QRect TGroupBoxStyle::subElementRect(SubElement aElement, const QStyleOption* aOption, const QWidget* aWidget) const {
  // The running style would give the box and the caption's text only, a few pixels short of the
  // control the form places.
  if (aElement == SE_CheckBoxClickRect && aOption && InGroupBox(aWidget)) return aOption->rect;
  return QProxyStyle::subElementRect(aElement, aOption, aWidget);
}
