// The fixed texts of the colour names, chart-type names and phrase value tables, each keyed by
// the spreadsheet's own constant (colours as 0x00BBGGRR).
#include "OptTopic/Tabrix/PhraseTables.h"

#include <algorithm>

namespace {

// The colours of the standard palette, and automatic.
const PHRASECODETEXT kPhraseColours[] = {
    {0x00000000, "黑色"},
    {0x00000080, "深红色"},
    {0x000000FF, "红色"},
    {0x00003300, "深绿色"},
    {0x00003333, "橄榄色"},
    {0x00003399, "褐色"},
    {0x000066FF, "桔黄色"},
    {0x00008000, "绿色"},
    {0x00008080, "深黄色"},
    {0x000099FF, "浅桔黄色"},
    {0x0000CC99, "酸橙色"},
    {0x0000FF00, "鲜绿色"},
    {0x0000FFFF, "黄色"},
    {0x00333333, "灰色-80%"},
    {0x00663300, "深灰色"},
    {0x00663399, "梅红色"},
    {0x00669933, "海绿色"},
    {0x00800000, "深蓝色"},
    {0x00800080, "紫色"},
    {0x00808000, "青色"},
    {0x00808080, "灰色-50%"},
    {0x00993333, "靛蓝色"},
    {0x00996666, "蓝-灰色"},
    {0x00999999, "灰色-40%"},
    {0x0099CCFF, "棕黄色"},
    {0x0099FFFF, "浅黄色"},
    {0x00C0C0C0, "灰色-25%"},
    {0x00CC00FF, "金色"},
    {0x00CC99FF, "玫瑰色"},
    {0x00CCCC33, "宝石蓝色"},
    {0x00CCFFCC, "浅绿色"},
    {0x00FF0000, "蓝色"},
    {0x00FF00FF, "粉红色"},
    {0x00FF6633, "浅蓝色"},
    {0x00FF99CC, "淡紫色"},
    {0x00FFCC00, "天蓝色"},
    {0x00FFCC99, "淡蓝色"},
    {0x00FFFF00, "青绿色"},
    {0x00FFFFCC, "浅青绿色"},
    {0x00FFFFFF, "白色"},
    {static_cast<LONG>(0xFF000000), "自动"},
};

// Chart types by their constants.
const PHRASECODETEXT kPhraseChartTypes[] = {
    {-4169, "散点图"},
    {-4151, "雷达图"},
    {-4120, "圆环图"},
    {-4102, "三维饼图"},
    {-4101, "三维折线图"},
    {-4100, "三维柱形图"},
    {-4098, "三维面积图"},
    {1, "面积图"},
    {4, "折线图"},
    {5, "饼图"},
    {15, "气泡图"},
    {51, "簇状柱形图"},
    {52, "堆积柱形图"},
    {53, "百分比堆积柱形图"},
    {54, "三维簇状柱形图"},
    {55, "三维堆积柱形图"},
    {56, "三维百分比堆积柱形图"},
    {57, "簇状条形图"},
    {58, "堆积条形图"},
    {59, "百分比堆积条形图"},
    {60, "三维簇状条形图"},
    {61, "三维堆积条形图"},
    {62, "三维百分比堆积条形图"},
    {63, "堆积折线图"},
    {64, "百分比堆积折线图"},
    {65, "数据点折线图"},
    {66, "堆积数据点折线图"},
    {67, "百分比堆积数据点折线图"},
    {68, "复合饼图"},
    {69, "分离型饼图"},
    {70, "三维分离型饼图"},
    {71, "复合柱饼图"},
    {72, "平滑线散点图"},
    {73, "无数据点平滑线散点图"},
    {74, "折线散点图"},
    {75, "无数据点折线散点图"},
    {76, "堆积面积图"},
    {77, "百分比堆积面积图"},
    {78, "三维堆积面积图"},
    {79, "三维百分比堆积面积图"},
    {80, "分离型圆环图"},
    {81, "数据点雷达图"},
    {82, "填充雷达图"},
    {83, "三维曲面图"},
    {84, "三维曲面图（框架图）"},
    {85, "曲面图（俯视图）"},
    {86, "曲面图（俯视框架图）"},
    {87, "三维气泡图"},
    {88, "股价图 盘高-盘低-收盘图"},
    {89, "开盘-盘高-盘低-收盘图"},
    {90, "成交量-盘高-盘低-收盘图"},
    {91, "成交量-开盘-盘高-盘低-收盘图"},
    {92, "簇状柱形圆柱图"},
    {93, "堆积柱形圆柱图"},
    {94, "百分比堆积柱形圆柱图"},
    {95, "簇状条形圆柱图"},
    {96, "堆积条形圆柱图"},
    {97, "百分比堆积条形圆柱图"},
    {98, "三维柱形圆柱图"},
    {99, "簇状柱形圆锥图"},
    {100, "堆积柱形圆锥图"},
    {101, "百分比堆积柱形圆锥图"},
    {102, "簇状条形圆锥图"},
    {103, "堆积条形圆锥图"},
    {104, "百分比堆积条形圆锥图"},
    {105, "三维柱形圆锥图"},
    {106, "簇状柱形棱锥图"},
    {107, "堆积柱形棱锥图"},
    {108, "百分比堆积柱形棱锥图"},
    {109, "簇状条形棱锥图"},
    {110, "堆积条形棱锥图"},
    {111, "百分比堆积条形棱锥图"},
    {112, "三维柱形棱锥图"},
};

// Horizontal alignment phrases.
const PHRASECODETEXT kPhraseHorizontalAlignments[] = {
    {-4152, "水平对齐设为靠右、"},
    {-4131, "水平对齐设为靠左、"},
    {-4130, "水平对齐设为两端对齐、"},
    {-4117, "水平对齐设为分散对齐、"},
    {-4108, "水平对齐设为居中、"},
    {1, "水平对齐设为常规、"},
    {5, "水平对齐设为填充、"},
    {7, "水平对齐设为跨列居中、"},
};

// Vertical alignment phrases.
const PHRASECODETEXT kPhraseVerticalAlignments[] = {
    {-4160, "垂直对齐设为靠上、"},
    {-4130, "垂直对齐设为两端对齐、"},
    {-4117, "垂直对齐设为分散对齐、"},
    {-4108, "垂直对齐设为居中、"},
    {-4107, "垂直对齐设为靠下、"},
};

// Underline style phrases.
const PHRASECODETEXT kPhraseUnderlines[] = {
    {2, "下划线设为单下加线、"},
    {-4119, "下划线设为双下划线、"},
    {-4142, "下划线设为无、"},
    {4, "下划线设为会计用单下加线、"},
    {5, "下划线设为会计用双下加线、"},
};

// Interior pattern phrases.
const PHRASECODETEXT kPhrasePatterns[] = {
    {-4166, "图案设为垂直条纹、"},
    {-4162, "图案设为对角线条纹、"},
    {-4142, "图案设为无、"},
    {-4128, "图案设为水平条纹、"},
    {-4126, "图案设为75%灰色、"},
    {-4125, "图案设为50%灰色、"},
    {-4124, "图案设为25%灰色、"},
    {-4121, "图案设为逆对角线条纹、"},
    {1, "图案设为原色、"},
    {9, "图案设为对角线剖面线、"},
    {10, "图案设为粗对角线剖面线、"},
    {11, "图案设为细水平条纹、"},
    {12, "图案设为细垂直条纹、"},
    {13, "图案设为细逆对角线条纹、"},
    {14, "图案设为细对角线条纹、"},
    {15, "图案设为细水平剖面线、"},
    {16, "图案设为对细角线剖面线、"},
    {17, "图案设为12.5%灰色、"},
    {18, "图案设为6.25%灰色、"},
};

// Paper size phrases; the text for any other size is the caller's.
const PHRASECODETEXT kPhrasePapers[] = {
    {1, "纸张大小为信纸(8.5*11 in.)、"},
    {5, "纸张大小为法律纸(8.5*14 in.)、"},
    {7, "纸张大小为行政纸(7.25*10.5 in.)、"},
    {9, "纸张大小为A4(210*297 mm)、"},
    {11, "纸张大小为B5(148*210 mm)、"},
    {13, "纸张大小为B5(JIS)"},
    {14, "纸张大小为对开纸(8.5*13 in.)、"},
    {20, "纸张大小为信封 #10(4.12*9.5 in.)、"},
    {27, "纸张大小为信封 DL(110*220 mm)、"},
    {28, "纸张大小为信封 C5(162*229 mm)、"},
    {31, "纸张大小为信封 C6(114*162 mm)、"},
    {34, "纸张大小为信封 B5(176*250 mm)、"},
    {37, "纸张大小为信封 Monarch(3.87*7.5 in.)、"},
    {70, "纸张大小为A6(105*148 mm)、"},
};

}  // namespace

// Searches from the front and stops at the first match, so the tables need no sorting (the
// underline table starts 2, -4119, -4142), but a repeated code further down would never be found.
// The pointer leads to a string literal, which lives as long as the program and must not be freed.
const char* LookupPhraseText(std::span<const PHRASECODETEXT> table, LONG nCode) {
  // Codes are compared as signed LONG. That is why the automatic colour's row casts 0xFF000000: it
  // is stored as -16777216, the same number a LONG with those bits holds.
  auto it = std::find_if(table.begin(), table.end(), [nCode](const PHRASECODETEXT& row) { return row.nCode == nCode; });
  // The end test must come before the dereference, since an unlisted code leaves no row to read.
  return it == table.end() ? nullptr : it->pszText;
}

// These spans are the only way to the arrays, which are private to this namespace. Each takes its
// length from its array, so adding a row needs no count changed. Colours match exactly, with red
// in the low byte: 0x000000FF is "红色", 0x00FF0000 is "蓝色", and 0x000000FE has no row.
const std::span<const PHRASECODETEXT> g_phraseColours = kPhraseColours;
// The texts are bare names, so whoever uses them adds the wording around them: 51 is just "簇状柱形图",
// and ChartStyle in Phrase.cpp supplies the prefix and the "、".
const std::span<const PHRASECODETEXT> g_phraseChartTypes = kPhraseChartTypes;
// From here on the rows are finished phrases that FromTable copies without change, so a new row
// must bring its own prefix and closing "、".
const std::span<const PHRASECODETEXT> g_phraseHorizontalAlignments = kPhraseHorizontalAlignments;
// A code means something only within its own table: -4130, -4117 and -4108 also stand in the
// horizontal table, and swapping the two spans would give a plausible phrase about the wrong
// direction.
const std::span<const PHRASECODETEXT> g_phraseVerticalAlignments = kPhraseVerticalAlignments;
// "No underline" is a row of its own: -4142 gives "下划线设为无、", whereas a code without a row, such as
// 3, gives an empty phrase.
const std::span<const PHRASECODETEXT> g_phraseUnderlines = kPhraseUnderlines;
// Here -4128 is the horizontal stripe pattern, while TextOrientation compares the same number as
// horizontal text, another reason not to merge the tables.
const std::span<const PHRASECODETEXT> g_phrasePatterns = kPhrasePatterns;
// A size without a row, such as 8, comes back from the lookup as nullptr, becomes "" in FromTable
// and is then worded by PaperSize as "纸张大小为未知纸张、". Giving a size its own wording takes only a new
// row.
const std::span<const PHRASECODETEXT> g_phrasePapers = kPhrasePapers;
