#pragma once
// StockInImportDialog (`TJH_rkdrFrm`, "入库数据导入"): stock-in lines from a
// spreadsheet, on the kit's sheet-import dialog. The lines read are handed
// to the stock-in screen, which adds them to its document; nothing is
// stored before the stock-in completes.

#include "app/ui/sheet_import_dialog.h"
#include "purchase/stock_in.h"

#include <functional>

class StockInImportDialog : public SheetImportDialog {
    Q_OBJECT
public:
    StockInImportDialog(std::function<void(const QList<stockin::Line>&)> add, QWidget* parent = nullptr);
};
