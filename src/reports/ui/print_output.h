#pragma once
// The two ways out of a prepared document shared by the print procedure and
// the preview window: the default printer (with the PDF offer when it
// cannot print) and a PDF file the operator names.

#include "reports/ui/document_printer.h"

namespace printing {
PrintResult printPrepared(const PreparedPrint& prepared);
PrintResult saveAsPdf(const PreparedPrint& prepared);
}  // namespace printing
