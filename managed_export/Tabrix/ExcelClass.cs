// Exports the tables of a data set into a new workbook, saved under a caller-given name
// followed by the date (yyMMdd). GetFile puts each table on its own sheet with a coloured,
// bordered header and an auto-filter; GetFileB stacks all tables on the first sheet. The work
// runs on a worker thread while the caller's thread shows a modal wait box; EnableBtn is
// raised when it ends, whether it succeeded or not.
using System;
using System.Data;
using System.Threading;
using System.Windows.Forms;
using NS_Methods;
using WaitBoxes;
using Excel = ExcelInterop;

namespace Tabrix
{
    public class ExcelClass
    {
        private const string NoExcelMessage = "您的机器可能未按照Excel,或者Excel版本太低";
        private const string WaitText = "Excel导出中请稍候";
        private const string WaitCaption = "Excel导出";
        private const int HeaderColorIndex = 35;
        private const int FirstColumn = 2;
        private const int FirstRow = 2;

        public Excel.Application MyExcel;
        public Excel.Workbook wb;
        public static object miss;
        private EventHandler enableBtnHandlers;
        public Thread td;
        public DataSet _ds;
        public string _fileName;

        private readonly object startLock = new object();

        static ExcelClass()
        {
            miss = System.Reflection.Missing.Value;
        }

        // Starts the spreadsheet application invisibly with one new workbook.
        // Throws the application's own exception when it cannot be created.
        public ExcelClass()
        {
            MyExcel = new Excel.Application();
            if (MyExcel == null) throw new Exception(NoExcelMessage);
            MyExcel.Visible = false;
            wb = MyExcel.Workbooks.Add(true);
        }

        // Raised on the worker thread once at the end of every export that was started.
        public event EventHandler EnableBtn
        {
            add { lock (startLock) enableBtnHandlers = (EventHandler)Delegate.Combine(enableBtnHandlers, value); }
            remove { lock (startLock) enableBtnHandlers = (EventHandler)Delegate.Remove(enableBtnHandlers, value); }
        }

        protected void raise_EnableBtn(object sender, EventArgs e)
        {
            EventHandler handlers;
            lock (startLock) handlers = enableBtnHandlers;
            if (handlers != null) handlers(sender, e);
        }

        // Exports ds with one sheet per table; returns when the wait box closes. Does nothing
        // while an earlier export of this instance is still running.
        public void GetFile(DataSet ds, string filename)
        {
            StartExport(ds, filename, new ThreadStart(MyGetFile));
        }

        // Exports ds with all tables on the first sheet; otherwise as GetFile.
        public void GetFileB(DataSet ds, string filename)
        {
            StartExport(ds, filename, new ThreadStart(MyGetFileB));
        }

        // Worker body of GetFile.
        public void MyGetFile()
        {
            try
            {
                int sheetCounter = 0;
                foreach (DataTable table in _ds.Tables)
                {
                    Excel.Worksheet sheet = SheetFor(sheetCounter);
                    sheetCounter++;
                    sheet.Name = table.TableName;
                    if (table.Columns.Count > 0) WriteTable(sheet, table, FirstRow);
                    // One column wider than the table, and also on a table without columns.
                    CellRange(sheet, FirstRow, FirstColumn, FirstRow + table.Rows.Count, FirstColumn + table.Columns.Count)
                        .AutoFilter(1, "<>0", Excel.XlAutoFilterOperator.xlAnd, miss, true);
                }
                ShowAndSave();
            }
            catch (Exception e)
            {
                Console.WriteLine(e.Message);
            }
            finally
            {
                Complete();
            }
        }

        // Worker body of GetFileB.
        public void MyGetFileB()
        {
            try
            {
                Excel.Worksheet sheet = (Excel.Worksheet)wb.Sheets[1];
                sheet.Name = _ds.Tables[0].TableName;
                int row = FirstRow;
                foreach (DataTable table in _ds.Tables)
                {
                    if (table.Columns.Count == 0) continue;
                    WriteTable(sheet, table, row);
                    row += table.Rows.Count + 2;
                }
                ShowAndSave();
            }
            catch (Exception e)
            {
                Console.WriteLine(e.Message);
            }
            finally
            {
                Complete();
            }
        }

        private void StartExport(DataSet ds, string filename, ThreadStart body)
        {
            Thread worker;
            lock (startLock)
            {
                if (td != null && td.IsAlive) return;
                _ds = ds;
                _fileName = filename;
                worker = new Thread(body);
                td = worker;
                worker.Start();
            }
            WaitBox.Show(WaitText, WaitCaption, MessageBoxButtons.OK, MessageBoxIcon.Information, worker);
        }

        // The existing sheet after counter sheets, or a new one added after the last sheet.
        private Excel.Worksheet SheetFor(int counter)
        {
            Excel.Sheets sheets = wb.Sheets;
            if (counter < sheets.Count) return (Excel.Worksheet)sheets[counter + 1];
            return (Excel.Worksheet)sheets.Add(miss, sheets[sheets.Count], miss, miss);
        }

        // Writes a table with its header at row top: header fill, borders round every cell,
        // column names, then the rows as text.
        private static void WriteTable(Excel.Worksheet sheet, DataTable table, int top)
        {
            int rows = table.Rows.Count;
            int lastColumn = FirstColumn + table.Columns.Count - 1;
            CellRange(sheet, top, FirstColumn, top, lastColumn).Interior.ColorIndex = HeaderColorIndex;
            Excel.Borders borders = CellRange(sheet, top, FirstColumn, top + rows, lastColumn).Borders;
            borders.LineStyle = 1;
            borders.ColorIndex = 1;
            for (int k = 0; k < table.Columns.Count; k++)
                sheet.Cells[top, FirstColumn + k] = table.Columns[k].ColumnName;
            for (int r = 0; r < rows; r++)
            {
                object[] items = table.Rows[r].ItemArray;
                for (int k = 0; k < table.Columns.Count; k++)
                    sheet.Cells[top + 1 + r, FirstColumn + k] = CellText.Of(items[k]);
            }
        }

        private static Excel.Range CellRange(Excel.Worksheet sheet, int row1, int column1, int row2, int column2)
        {
            return sheet.get_Range(sheet.Cells[row1, column1], sheet.Cells[row2, column2]);
        }

        private void ShowAndSave()
        {
            MyExcel.Visible = true;
            string name = _fileName + ExportClock.Now.ToString("yyMMdd", System.Globalization.CultureInfo.InvariantCulture);
            wb.SaveAs(name, miss, miss, miss, miss, miss, Excel.XlSaveAsAccessMode.xlNoChange, miss, miss, miss, miss, miss);
        }

        // Runs after every export: closes the wait box, drops the application reference and
        // tells the subscribers. A failing step is reported and does not stop the next.
        private void Complete()
        {
            try
            {
                Method_Public.CloseWindow(WaitCaption);
            }
            catch (Exception e)
            {
                Console.WriteLine(e.Message);
            }
            if (MyExcel != null)
            {
                MyExcel = null;
                GC.Collect();
            }
            raise_EnableBtn(this, new EventArgs());
        }
    }
}
