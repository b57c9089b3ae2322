#pragma once
// Money amounts in the upper-case Chinese numerals of cheques and invoices.

#include <QString>
#include <QStringView>
#include <optional>

// The words for the amount in a selected text, such as 壹仟零伍元整 for 1005 or 壹拾元零伍分 for
// 10.05. Only the digits (ASCII or full-width) and the point ("." or "．") of the text are read,
// so "1,234.567元" reads as 1234.56: decimals past the second are cut, not rounded. An amount
// without decimals ends with 整, and an amount that reads as zero is 零元整.
//
// Gives nothing for a text that holds no amount the words can say: no digit at all, a minus sign
// (also full-width), more than one point, more than 16 digits before the point, or anything
// between two digits but digits, the point, thousands separators ("," or "，") before the point
// and spaces (1O00, 1e5, 1.234,5). A currency sign or word before or after the number is read
// past, and so is a plus sign. The pictures of the text (object characters) stay: those before
// the first digit before the words, the others after them.
std::optional<QString> AmountToChineseUpper(QStringView amount);
