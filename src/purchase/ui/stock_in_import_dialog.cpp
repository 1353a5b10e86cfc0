/*
 * Builds the setup for the stock-in spreadsheet import dialog: captions, instructions, the sample
 * file, button object names, a warning to confirm, and the run step that reads lines from the
 * sheet and passes them to the caller's callback.
 */
#include "purchase/ui/stock_in_import_dialog.h"

#include "data/database.h"
#include "data/seams.h"
#include "purchase/stock_in_import.h"

namespace {

SheetImportSetup setup(std::function<void(const QList<stockin::Line>&)> add) {
    SheetImportSetup s;
    s.objectName = QStringLiteral("TJH_rkdrFrm");
    s.title = QStringLiteral("入库数据导入");
    s.instructions = {QStringLiteral("1、要导入的信息文件必须为Excel电子表格格式。"),
                      QStringLiteral("3、共15列，第一行为列标题；数量须大于0，价格须为数值，无用的价格可设置为0。"),
                      QStringLiteral("4、选择编辑完的Excel文件位置：")};
    s.sampleFile = stockin::importSampleFile();
    s.chooseName = QStringLiteral("SpeedButton3");
    s.importName = QStringLiteral("SpeedButton1");
    s.cancelName = QStringLiteral("SpeedButton2");
    // The warning says that rows with the same part code and origin are merged, keeping the first
    // row's cost price and adding up the quantities.
    s.confirm = [] {
        return seams::confirm(
            QStringLiteral("stockin.import"),
            QStringLiteral(
                "存在 配件编号 和 产地 完全相同的配件，\r\r成本价为先出现的配件价格，数量累加，确定导入吗？"),
            QStringLiteral("警告"), MessageIcon::Warning);
    };
    // The lambda holds its own copy of `add`, so it still works after setup returns; when
    // importLines fails, its outcome is returned and `add` is never called, so no lines are handed
    // on.
    s.run = [add](const spreadsheet::Sheet& sheet, const SheetImportProgress& progress) -> Outcome {
        const auto lines = stockin::importLines(dm(), sheet, progress);
        if (!lines)
            return lines;
        add(lines.value);
        return Outcome::success();
    };
    return s;
}

}  // namespace

StockInImportDialog::StockInImportDialog(std::function<void(const QList<stockin::Line>&)> add, QWidget* parent)
    : SheetImportDialog(setup(std::move(add)), parent) {}
