// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// Group boxes as the form descriptions expect them: the frame's top line at half the caption's
// text height, the caption drawn over it from the left edge, so that a control placed a little
// below the caption stays inside the frame. Qt's styles put the line below the whole caption and
// cut through those controls. A check box inside a group box is drawn and reports itself as the
// form places it: its text where the original platform starts it, so that the caption fits the
// width the form gives, and the whole control as the part that reacts to the pointer (which is also
// the place a screen reader is told). Everything else is the running style's.
class TGroupBoxStyle : public QProxyStyle {
  Q_OBJECT

public:
  // Takes ownership of aBase, the style drawn for everything but a group box's frame and caption.
  explicit TGroupBoxStyle(QStyle* aBase);

  QRect subControlRect(ComplexControl aControl, const QStyleOptionComplex* aOption, SubControl aSubControl,
                       const QWidget* aWidget = nullptr) const override;
  void drawComplexControl(ComplexControl aControl, const QStyleOptionComplex* aOption, QPainter* aPainter,
                          const QWidget* aWidget = nullptr) const override;
  int pixelMetric(PixelMetric aMetric, const QStyleOption* aOption = nullptr,
                  const QWidget* aWidget = nullptr) const override;
  QRect subElementRect(SubElement aElement, const QStyleOption* aOption,
                       const QWidget* aWidget = nullptr) const override;
};
