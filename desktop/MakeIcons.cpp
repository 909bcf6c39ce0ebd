// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's icon into the PNG sizes of the desktop's icon theme:
//   MakeIcons ICON.svg OUTDIR NAME SIZE...  writes OUTDIR/SIZExSIZE/apps/NAME.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Loads the SVG once, draws it afresh for each size asked for, and stops with a nonzero status at
// the first file it cannot write.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication lApplication(argc, argv);
  const QStringList lArgs = lApplication.arguments();
  // Five counts the program name, three fixed arguments and at least one size.
  if (lArgs.size() < 5) {
    std::fprintf(stderr, "usage: MakeIcons ICON.svg OUTDIR NAME SIZE...\n");
    return 2;
  }
  QSvgRenderer lRenderer(lArgs.at(1));
  if (!lRenderer.isValid()) {
    std::fprintf(stderr, "MakeIcons: cannot read %s\n", qPrintable(lArgs.at(1)));
    return 1;
  }
  for (qsizetype i = 4; i < lArgs.size(); ++i) {
    // Text that is no number gives 0 and so a null image, which save refuses below.
    const int lSize = lArgs.at(i).toInt();
    QImage lImage(lSize, lSize, QImage::Format_ARGB32);
    lImage.fill(Qt::transparent);
    QPainter lPainter(&lImage);
    lRenderer.render(&lPainter);
    // The painter must let go of the image before it is saved.
    lPainter.end();
    // One argument fills both %2: 48 gives 48x48.
    const QString lFolder = QStringLiteral("%1/%2x%2/apps").arg(lArgs.at(2)).arg(lSize);
    QDir().mkpath(lFolder);
    const QString lFile = lFolder + QLatin1Char('/') + lArgs.at(3) + QStringLiteral(".png");
    if (!lImage.save(lFile)) {
      std::fprintf(stderr, "MakeIcons: cannot write %s\n", qPrintable(lFile));
      return 1;
    }
  }
  return 0;
}
