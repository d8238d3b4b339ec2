// A worksheet printed for a class: on A4, the title, 求下列函数的导数 and the
// problems numbered, "y = " and each typeset as FormulaView draws it; then,
// from a new page, 答案 and the answers, "y′ = ". A formula wider than the
// page is scaled down to the page's width.
#pragma once

#include <QImage>
#include <QString>

#include "worksheet.h"

namespace quorvel {

// Writes the worksheet as a PDF; false when the file cannot be written.
bool WriteWorksheetPdf(const practice::Worksheet& worksheet, const QString& path);
// Writes the worksheet's LaTeX document in UTF-8; false when the file cannot be written.
bool WriteWorksheetLatex(const practice::Worksheet& worksheet, const QString& path);

// Page `page` (from 0) as the PDF prints it, at `dpi` on white.
QImage WorksheetPageImage(const practice::Worksheet& worksheet, int page, int dpi);

}  // namespace quorvel
