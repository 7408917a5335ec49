// Small data sets the cases export.
using System;
using System.Data;

static class DataSets
{
    // Tables named T1..Tn, each with one column and one row.
    public static DataSet Tables(int count)
    {
        DataSet ds = new DataSet("Many");
        for (int i = 1; i <= count; i++)
        {
            DataTable t = ds.Tables.Add("T" + i);
            t.Columns.Add("C" + i);
            t.Rows.Add("v" + i);
        }
        return ds;
    }

    // A table with the given columns and rows rows of "r<row>c<column>" texts.
    public static DataTable Grid(DataSet ds, string name, int columns, int rows)
    {
        DataTable t = ds.Tables.Add(name);
        for (int k = 0; k < columns; k++) t.Columns.Add("H" + (k + 1));
        for (int r = 0; r < rows; r++)
        {
            object[] items = new object[columns];
            for (int k = 0; k < columns; k++) items[k] = "r" + (r + 1) + "c" + (k + 1);
            t.Rows.Add(items);
        }
        return t;
    }

    public static string[][] GridTexts(int columns, int rows)
    {
        string[][] texts = new string[rows][];
        for (int r = 0; r < rows; r++)
        {
            texts[r] = new string[columns];
            for (int k = 0; k < columns; k++) texts[r][k] = "r" + (r + 1) + "c" + (k + 1);
        }
        return texts;
    }

    public static string[] Headers(int columns)
    {
        string[] headers = new string[columns];
        for (int k = 0; k < columns; k++) headers[k] = "H" + (k + 1);
        return headers;
    }
}
