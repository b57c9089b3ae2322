#include "calculatorbuttons.h"

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Every capital X of a trigonometric formula is the operand to supply.
QString redX(const char* formula) { return s(formula).replace(u'X', QStringLiteral("{X}")); }

// Twips rectangle of the button in grid row r, column c of a group.
QRect cell(const std::vector<int>& columns, const std::vector<int>& rows, int r, int c, int width, int height)
{
    return {columns[c], rows[r], width, height};
}

// Places the buttons of a group on its grid; order lists the button indexes row by row.
void placeOnGrid(std::vector<FunctionButton>& buttons, const std::vector<int>& order, const std::vector<int>& columns,
                 const std::vector<int>& rows, int width, int height)
{
    const int perRow = static_cast<int>(columns.size());
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        buttons[order[i]].place = cell(columns, rows, i / perRow, i % perRow, width, height);
}

std::vector<FunctionButton> logicButtons()
{
    const QString hint = s("用操作数替换a和b");
    std::vector<FunctionButton> b = {
        {"NOT", "NOT({a})", s("逻辑非"), hint, CaretRule::EndOfText},
        {"AND", "({a})AND({b})", s("逻辑与"), hint, CaretRule::EndOfText},
        {"OR", "({a})OR({b})", s("逻辑或"), hint, CaretRule::EndOfText},
        {"XOR", "({a})XOR({b})", s("异或"), hint, CaretRule::EndOfText},
        {"EQV", "({a})EQV({b})", s("逻辑等于"), hint, CaretRule::EndOfText},
        {"IMP", "({a})IMP({b})", s("隐含"), hint, CaretRule::EndOfText},
    };
    placeOnGrid(b, {0, 1, 2, 3, 4, 5}, {360, 1320, 2280}, {3045, 3400}, 855, 290);
    return b;
}

std::vector<FunctionButton> numericButtons()
{
    const QString hint = s("用任何有效的数值表达式替换括号内的n");
    auto plain = [&](const char* name, const char* description) {
        return FunctionButton{name, QStringLiteral("%1({n})").arg(QLatin1String(name)), s(description), hint,
                              CaretRule::OneBeforeEnd};
    };
    std::vector<FunctionButton> b = {
        plain("Abs", "数值表达式的绝对值"),
        plain("Sqr", "非负数表达式的平方根"),
        plain("Exp", "e自然对数底数的幂"),
        plain("Log", "数值表达式的自然对数"),
        plain("Rnd", "随机数值"),
        plain("Sgn", "数值表达式符号"),
        plain("Int", "数值表达式取整"),
        plain("Fix", "截去小数部分化为整数"),
        plain("CInt", "小数四舍五入转换为整数,表达式取值在-32768～32767之间"),
        plain("CLng", "小数四舍五入转换为长整数,取值-2147483648～2147483647"),
        {"Round", "Round({e},{n})", s("指定小数位四舍五入"), s("用数值表达式和保留小数位数分别替换e和n"),
         CaretRule::AfterTemplate},
        plain("CBool", "转换成Boolean数据类型变量"),
        plain("CCur", "转为货币型,取值-922337203685477.5808 ~922337203685477.5807"),
        plain("CDbl",
              "转换为双精度,取值负数从 -1.79769313486232E308 ~ -4.94065645841247E-324；正数从 "
              "4.94065645841247E-324 ~ 1.79769313486232E308"),
        plain("CSng",
              "数值表达式转换为单精度值,取值负数为 -3.402823E38 ~ -1.401298E-45；正数为 1.401298E-45 ~ "
              "3.402823E38"),
        plain("CStr", "转换成String数据类型变量"),
        {s("以N为底的对数"), "Log({x}) / Log({n})", s("以N为底的对数Log(X) / Log(N)"), s("用数值表达式替换x和n"),
         CaretRule::AfterTemplate},
    };
    placeOnGrid(b, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {360, 1320, 2280},
                {4200, 4530, 4870, 5205, 5545, 5880}, 855, 290);
    b[16].place.setWidth(1810);
    return b;
}

std::vector<FunctionButton> trigButtons()
{
    const QString hint = s("请先用表达式代替X再继续");
    auto formula = [&](const char* caption, const char* text, const char* description) {
        return FunctionButton{s(caption), redX(text), s(description), hint, CaretRule::AfterTemplate};
    };
    std::vector<FunctionButton> b = {
        formula("正  弦", "Sin(X)", "正弦 Sin,结果取值范围在 -1到1之间。"),
        formula("余  弦", "Cos(X)", "余弦 Cos,结果取值范围在 -1到１之间。"),
        formula("正  切", "Tan(X)", "正切 Tan"),
        formula("反正切", "Atn(X)", "反正切 Atn,取值范围在 -π/2 和 π/2 弧度之间。"),
        formula("正  割", "1/Cos(X)", "正割  Sec(X) = 1 / Cos(X)"),
        formula("余  割", "1/Sin(X)", "余割  Cosec(X) = 1 / Sin(X) "),
        formula("余  切", "1/Tan(X)", "余切  Cotan(X) = 1 / Tan(X) "),
        formula("反正弦", "Atn(X/Sqr(-X*X+1))", "反正弦  Arcsin(X) = Atn(X / Sqr(-X * X + 1)) "),
        formula("反余弦", "Atn(-X/Sqr(-X*X+1))+2*Atn(1)",
                "反余弦  Arccos(X)  = Atn(-X / Sqr(-X * X + 1)) + 2 * Atn(1)"),
        // arcsec X = arccos(1/X) and arccosec X = arcsin(1/X), written through Atn; the sign
        // keeps both branches (X <= -1 as well as X >= 1) right.
        formula("反正割", "2*Atn(1)-Atn(Sgn(X)/Sqr(X*X-1))",
                "反正割 Arcsec(X) = 2 * Atn(1) - Atn(Sgn(X) / Sqr(X * X - 1)) "),
        formula("反余割", "Atn(Sgn(X)/Sqr(X*X-1))", "反余割 Arccosec(X) = Atn(Sgn(X) / Sqr(X * X - 1)) "),
        // The principal value lies between 0 and π.
        formula("反余切", "2*Atn(1)-Atn(X)", "反余切 Arccotan(X) = 2 * Atn(1) - Atn(X) "),
        formula("双曲正弦", "(Exp(X)-Exp(-X))/2 ", "双曲正弦  HSin(X) = (Exp(X) - Exp(-X)) / 2  "),
        formula("双曲余弦", "(Exp(X)+Exp(-X))/2", "双曲余弦  HCos(X) = (Exp(X) + Exp(-X)) / 2 "),
        formula("双曲正切", "(Exp(X)-Exp(-X))/(Exp(X)+Exp(-X))",
                "双曲正切 HTan(X) = (Exp(X) - Exp(-X)) / (Exp(X) + Exp(-X)) "),
        formula("双曲正割", "2/(Exp(X)+Exp(-X))", "双曲正割 HSec(X) = 2 / (Exp(X) + Exp(-X)) "),
        formula("双曲余割", "2/(Exp(X)-Exp(-X))", "双曲余割 HCosec(X) = 2 / (Exp(X) - Exp(-X)) "),
        formula("双曲余切", "(Exp(X)+Exp(-X))/(Exp(X)-Exp(-X))",
                "双曲余切 HCotan(X) = (Exp(X) + Exp(-X)) / (Exp(X) - Exp(-X)) "),
        formula("反双曲正弦", "Log(X+Sqr(X*X+1))", "反双曲正弦  HArcsin(X) = Log(X + Sqr(X * X + 1)) "),
        formula("反双曲余弦", "Log(X+Sqr(X*X-1))", "反双曲余弦 HArccos(X) = Log(X + Sqr(X * X - 1)) "),
        formula("反双曲正切", "Log((1+X)/(1-X))/2", "反双曲正切  HArctan(X) = Log((1 + X) / (1 - X)) / 2 "),
        formula("反双曲正割", "Log((Sqr(-X*X+1)+1)/X)", "反双曲正割 HArcsec(X) = Log((Sqr(-X * X + 1) + 1) / X) "),
        formula("反双曲余割", " Log((Sgn(X)*Sqr(X*X+1)+1)/X)",
                "反双曲余割  HArccosec(X) = Log((Sgn(X) * Sqr(X * X + 1) + 1) / X) "),
        formula("反双曲余切", "Log((X+1)/(X-1))/2", "反双曲余切 HArccotan(X) = Log((X + 1) / (X - 1)) / 2 "),
    };
    std::vector<int> rows;
    for (int top = 1920; top <= 5880; top += 360)
        rows.push_back(top);
    placeOnGrid(b, {0, 1, 2, 6, 4, 5, 7, 8, 3, 11, 9, 10, 12, 13, 14, 17, 15, 16, 18, 19, 20, 23, 21, 22}, {6480, 7800},
                rows, 1235, 300);
    return b;
}

std::vector<FunctionButton> radixButtons()
{
    const QString hint = s("用数值表达式替换变量n");
    auto radix = [&](const char* caption, const char* pattern, const char* description,
                     CalculatorMode mode = CalculatorMode::Evaluate) {
        return FunctionButton{s(caption), s(pattern), s(description), hint, CaretRule::OneBeforeEnd, mode};
    };
    std::vector<FunctionButton> b = {
        radix("10=>16", "Hex({n})", "十进制转十六进制,转换后的十六进制符不能大于８位"),
        radix("8=>16", "Hex(&O{n})", "八进制转十六进制,转换后的十六进制符不能大于８位"),
        radix("10=>8", "Oct({n})", "十进制转八进制，转换后的8进制符不大于11位"),
        radix("16=>8", "Oct(&H{n})", "十六进制转八进制，转换后的8进制符不大于11位"),
        radix("16=>10", "&H{n}", "十六进制转十进制,转换后的10进制数不能大于９位"),
        radix(" 8=>10", "&O{n}", "八进制转十进制,转换后的10进制数不能大于９位"),
        radix("10=>2", "{n}", "十进制转二进制,转换的10进制数不能大于９位", CalculatorMode::DecimalToBinary),
        radix("2=>10", "{n}", "二进制转十进制,转换后的10进制数不能大于９位", CalculatorMode::BinaryToDecimal),
    };
    placeOnGrid(b, {0, 2, 4, 6, 1, 3, 5, 7}, {360, 1070, 1770, 2490}, {1950, 2280}, 655, 290);
    return b;
}

std::vector<FunctionButton> stringButtons()
{
    const QString a = s("用字符串表达式替换引号内的s");
    const QString c = s("用字符表达式替换S,用取出字符个数替换n");
    auto string = [](const char* caption, const char* pattern, const char* description, const QString& hint) {
        return FunctionButton{caption, s(pattern), s(description), hint, CaretRule::TwoBeforeEnd};
    };
    std::vector<FunctionButton> b = {
        string("Asc", "Asc( \"{s}\" )", "获得字符表达式首字符的ASCII码值", a),
        string("Chr", "Chr(\"&H{hex}\")", "转换为字符", s("Hex为16进制数，使用10进制数转换，要替换引号内全部字符")),
        string("Len", "Len( \"{s}\" )", "字符串包含字符个数", a),
        string("Left", "Left(\"{S}\" ,{n})", "从字符串左端取字符", c),
        string("Mid", "Mid(\"{String}\",{start},{length})", "从字符串指定位置取字符",
               s("用字符表达式替换String,用开始位置替换start,用取出字符个数替换length")),
        string("Right", "Right(\"{S}\" ,{n})", "从字符串右端取字符", c),
        string("LTrim", "LTrim( \"{s}\" )", "去除字符串前空格", a),
        string("RTrim", "RTrim( \"{s}\" )", "去除字符串后空格", a),
        string("Trim", "Trim( \"{s}\" )", "去除字符串前后空格", a),
        string("InStr", "InStr({start},\"{string1}\" , \"{string2}\" )", "查找一字符串在另一字符串中的位置",
               s("用开始位置替换start，用字符串1替换string1，用字符串2替换string2")),
        string("LCase", "LCase( \"{s}\" )", "大写转小写", a),
        string("UCase", "UCase( \"{s}\" )", "小写转大写", a),
    };
    placeOnGrid(b, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {3480, 4370, 5260}, {4875, 5205, 5545, 5880}, 820, 280);
    return b;
}

std::vector<KeypadKey> makeKeypad()
{
    const std::vector<int> columns = {3480, 4140, 4810, 5490};
    const std::vector<int> rows = {1950, 2325, 2680, 3030, 3390, 3750, 4110};
    // Key indexes row by row, as they stand on the pad.
    const int grid[7][4] = {{24, 25, 26, 27}, {20, 21, 22, 23}, {10, 11, 12, 13}, {7, 8, 9, 14},
                            {4, 5, 6, 15},    {1, 2, 3, 16},    {0, 19, 18, 17}};
    std::vector<KeypadKey> keys(28);
    for (int d = 0; d <= 9; ++d)
        keys[d] = {QString::number(d), QString::number(d)};
    const char* hexDigits[] = {"A", "B", "C", "D", "E", "F"};
    const int hexIndexes[] = {10, 11, 12, 20, 21, 22};
    for (int i = 0; i < 6; ++i)
        keys[hexIndexes[i]] = {hexDigits[i], s("十六进制数") + QLatin1String(hexDigits[i])};
    keys[13] = {"/", s("除号")};
    keys[14] = {"*", s("乘号")};
    keys[15] = {"-", s("减号")};
    keys[16] = {"+", s("加号")};
    keys[17] = {"^", s("指数运算计算多次方或开多次方"), {}, true};
    keys[18] = {s("％"), s("百分之")};
    keys[19] = {".", s("小数点"), {}, true};
    keys[23] = {"\\", s("整除")};
    keys[24] = {"(", s("左括号")};
    keys[25] = {")", s("右括号")};
    keys[26] = {"<", s("小于")};
    keys[27] = {">", s("大于")};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 4; ++c)
            keys[grid[r][c]].place = QRect(columns[c], rows[r], 600, 300);
    keys[19].place.moveTop(4095);
    return keys;
}

} // namespace

const std::vector<FunctionButton>& functionButtons(FunctionGroup group)
{
    static const std::vector<FunctionButton> logic = logicButtons();
    static const std::vector<FunctionButton> numeric = numericButtons();
    static const std::vector<FunctionButton> trig = trigButtons();
    static const std::vector<FunctionButton> radix = radixButtons();
    static const std::vector<FunctionButton> string = stringButtons();
    switch (group) {
    case FunctionGroup::Logic: return logic;
    case FunctionGroup::Numeric: return numeric;
    case FunctionGroup::Trig: return trig;
    case FunctionGroup::Radix: return radix;
    case FunctionGroup::String: return string;
    }
    return logic;
}

const std::vector<KeypadKey>& keypadKeys()
{
    static const std::vector<KeypadKey> keys = makeKeypad();
    return keys;
}

GroupFrame groupFrame(FunctionGroup group)
{
    switch (group) {
    case FunctionGroup::Radix: return {s("进制转换"), {240, 1620, 735, 255}, {240, 1830, 3015, 855}};
    case FunctionGroup::Logic: return {s("逻辑运算"), {240, 2730, 735, 255}, {240, 2940, 3015, 855}};
    case FunctionGroup::Numeric: return {s("数值计算与转换函数"), {210, 3840, 1845, 255}, {240, 4110, 3015, 2145}};
    case FunctionGroup::String: return {s("字符串函数"), {3390, 4560, 1065, 255}, {3390, 4770, 2805, 1485}};
    case FunctionGroup::Trig: return {s("三角函数与导出函数"), {6360, 1620, 1815, 255}, {6330, 1830, 2835, 4425}};
    }
    return {};
}

GroupFrame keypadFrame() { return {s("算术计算"), {3360, 1620, 735, 255}, {3390, 1830, 2805, 2655}}; }

std::vector<TemplatePiece> templatePieces(const QString& pattern)
{
    std::vector<TemplatePiece> pieces;
    QString piece;
    for (QChar ch : pattern) {
        if (ch == u'{' || ch == u'}') {
            if (!piece.isEmpty())
                pieces.push_back({piece, ch == u'}'});
            piece.clear();
        } else {
            piece += ch;
        }
    }
    if (!piece.isEmpty())
        pieces.push_back({piece, false});
    return pieces;
}

QString templateText(const QString& pattern)
{
    QString text = pattern;
    return text.remove(u'{').remove(u'}');
}
