// How the plot tests name a PlotView in a table and in a failure message.
#pragma once

#include <QtTest>

#include "plot_view.h"

Q_DECLARE_METATYPE(quorvel::PlotView)

namespace quorvel {
inline char* toString(const PlotView& view) {
  return QTest::toString(QStringLiteral("x from %1 to %2, y from %3 to %4")
                             .arg(view.xMin)
                             .arg(view.xMax)
                             .arg(view.yMin)
                             .arg(view.yMax));
}
}  // namespace quorvel
