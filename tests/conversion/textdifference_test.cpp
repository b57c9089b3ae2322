#include "conversion/textdifference.h"

#include <QRandomGenerator>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The text after, made of the text before outside the stretches and of the text after inside
// them: equal to the text after exactly when the stretches tell every difference and the
// characters between them are the same in both texts.
QString rebuilt(const QString& before, const QString& after, const std::vector<DifferingStretch>& stretches)
{
    QString text;
    qsizetype at = 0;
    for (const DifferingStretch& s : stretches) {
        EXPECT_GE(s.before, at);
        text += QStringView(before).sliced(at, s.before - at);
        EXPECT_EQ(text.size(), s.after);
        text += QStringView(after).sliced(s.after, s.afterLength);
        at = s.before + s.beforeLength;
    }
    return text.append(QStringView(before).sliced(at));
}

// No boundary of a stretch parts a CR from its LF or a surrogate pair, in either text.
void expectWholeCharacters(const QString& before, const QString& after, const std::vector<DifferingStretch>& stretches)
{
    const auto parts = [](const QString& text, qsizetype at) {
        return at > 0 && at < text.size()
            && ((text[at - 1] == u'\r' && text[at] == u'\n')
                || (text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()));
    };
    for (const DifferingStretch& s : stretches) {
        EXPECT_FALSE(parts(before, s.before) || parts(before, s.before + s.beforeLength)) << s.before;
        EXPECT_FALSE(parts(after, s.after) || parts(after, s.after + s.afterLength)) << s.after;
    }
}

std::vector<DifferingStretch> checked(const QString& before, const QString& after)
{
    const std::vector<DifferingStretch> stretches = differingStretches(before, after);
    EXPECT_EQ(rebuilt(before, after, stretches), after);
    expectWholeCharacters(before, after, stretches);
    return stretches;
}

struct StretchCase {
    const char* what;
    QString before;
    QString after;
    std::vector<DifferingStretch> stretches;
};

} // namespace

void PrintTo(const DifferingStretch& s, std::ostream* out)
{
    *out << '{' << s.before << ", " << s.beforeLength << ", " << s.after << ", " << s.afterLength << '}';
}

// What a rewrite changed is found to the character where it is cheap to: spaces taken out or put
// in, characters converted one for one, breaks taken out or put in; a picture's object character
// and the paragraph breaks a rewrite keeps stay out of every stretch.
TEST(TextDifference, FindsExactlyWhatARewriteChanged)
{
    const StretchCase cases[] = {
        {"equal", u"会议通知\r\n"_qs, u"会议通知\r\n"_qs, {}},
        {"leading spaces taken out",
         u"  各位同事\r\n  会后\r\n"_qs,
         u"各位同事\r\n会后\r\n"_qs,
         {{0, 2, 0, 0}, {8, 2, 6, 0}}},
        {"leading spaces taken out before a blank line",
         u"  各位同事\r\n\r\n  会后"_qs,
         u"各位同事\r\n\r\n会后"_qs,
         {{0, 2, 0, 0}, {10, 2, 8, 0}}},
        {"leading spaces put in", u"甲乙\r\n丙丁"_qs, u"　　甲乙\r\n　　丙丁"_qs, {{0, 0, 0, 2}, {4, 0, 6, 2}}},
        {"every space taken out",
         u"a b c d\r\ne f"_qs,
         u"abcd\r\nef"_qs,
         {{1, 1, 1, 0}, {3, 1, 2, 0}, {5, 1, 3, 0}, {10, 1, 7, 0}}},
        {"one character for one",
         u"会议通知：下周一开会。\uFFFC"_qs,
         u"會議通知：下週一開會。\uFFFC"_qs,
         {{0, 2, 0, 2}, {6, 4, 6, 4}}},
        {"one for two", u"Straße und Fuß"_qs, u"STRASSE UND FUSS"_qs, {{1, 13, 1, 15}}},
        {"blank lines taken out", u"A\r\n\r\n\r\nB\r\n"_qs, u"A\r\nB\r\n"_qs, {{3, 4, 3, 0}}},
        {"lines joined", u"第一行\r\n第二行\r\n"_qs, u"第一行第二行\r\n"_qs, {{3, 2, 3, 0}}},
        {"blank lines put between", u"A\r\nB"_qs, u"A\r\n\r\nB"_qs, {{3, 0, 3, 2}}},
        {"a picture between changes", u"甲\uFFFC乙"_qs, u"丙\uFFFC丁"_qs, {{0, 1, 0, 1}, {2, 1, 2, 1}}},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checked(c.before, c.after), c.stretches);
    }
}

// Whatever the rewrite, the stretches give the rewritten text exactly: texts of random words,
// spaces and breaks, each rewritten by random removals, insertions and replacements.
TEST(TextDifference, AnyRewriteIsToldExactly)
{
    QRandomGenerator random(20261215);
    const QString alphabet = u"ab 甲乙\r\n\uFFFC\U0001F600"_qs;
    const auto pick = [&] {
        const qsizetype at = random.bounded(int(alphabet.size()));
        if (alphabet[at].isHighSurrogate() || alphabet[at].isLowSurrogate())
            return QString(u"\U0001F600"_qs);
        if (alphabet[at] == u'\r' || alphabet[at] == u'\n')
            return QStringLiteral("\r\n");
        return QString(alphabet[at]);
    };
    for (int round = 0; round < 400; ++round) {
        QString before;
        const int length = random.bounded(1, 400);
        while (before.size() < length)
            before += pick();
        QString after;
        for (qsizetype at = 0; at < before.size();) {
            const int choice = random.bounded(10);
            const qsizetype whole = before[at] == u'\r' || before[at].isHighSurrogate() ? 2 : 1;
            if (choice == 0) {
                at += whole; // removed
            } else if (choice == 1) {
                after += pick(); // put in
            } else if (choice == 2) {
                after += pick(); // replaced
                at += whole;
            } else {
                after += QStringView(before).sliced(at, whole);
                at += whole;
            }
        }
        SCOPED_TRACE(round);
        checked(before, after);
    }
}

// A long text rewritten everywhere, or wholly other, is told in stretches that still give it
// exactly, found without comparing every character with every other.
TEST(TextDifference, LongRewritesAreToldToo)
{
    QString before;
    QString converted;
    QString codes;
    for (int line = 0; line < 20000; ++line) {
        const QString words = QStringLiteral("第%1行：汉字和English words混在一起。").arg(line);
        before += words + u"\r\n"_qs;
        converted += QString(words).replace(u'汉', u'漢').replace(u'字', u'字').replace(u'一', u'壹') + u"\r\n"_qs;
        for (QChar c : words)
            codes += QString::number(c.unicode(), 16).toUpper();
        codes += u"\r\n"_qs;
    }
    const std::vector<DifferingStretch> conversion = checked(before, converted);
    // One stretch for each changed run, none across a paragraph's end.
    for (const DifferingStretch& s : conversion)
        EXPECT_FALSE(QStringView(before).sliced(s.before, s.beforeLength).contains(u'\r'));
    const std::vector<DifferingStretch> hexadecimal = checked(before, codes);
    // The breaks stay: one stretch per paragraph.
    EXPECT_EQ(hexadecimal.size(), 20000u);
    checked(before, QString(before.size() / 2, u'x'));
    checked(QString(), before);
    checked(before, QString());
}

// Lines laid out with runs of spaces, as manual pages and tables in text are: a tool that takes
// the spaces off the lines' beginnings changes just those, however many spaces both texts hold
// elsewhere, so that everything else keeps its formats.
TEST(TextDifference, RunsOfSpacesDoNotMisleadTheSearch)
{
    QString before;
    QString after;
    int indented = 0;
    for (int line = 0; line < 2000; ++line) {
        const QString body
            = QStringLiteral("-%1        选项%2          说明%3            ").arg(line % 7).arg(line % 3).arg(line);
        const int spaces = line % 3 == 0 ? 0 : 4 + line % 9;
        indented += spaces > 0;
        before += QString(spaces, u' ') + body + u"\r\n"_qs;
        after += body + u"\r\n"_qs;
    }
    const std::vector<DifferingStretch> stretches = checked(before, after);
    EXPECT_EQ(stretches.size(), std::size_t(indented));
    for (const DifferingStretch& s : stretches) {
        EXPECT_EQ(QStringView(before).sliced(s.before, s.beforeLength).trimmed().size(), 0) << s.before;
        EXPECT_EQ(s.afterLength, 0);
    }
}

// A character written in place of others stands for the one it replaced: ß for both letters of SS,
// a character put in for its neighbour, and where the stretches are long, by its share.
TEST(TextDifference, WrittenCharactersStandForTheOnesTheyReplace)
{
    const struct {
        QString replaced;
        QString written;
        std::vector<qsizetype> sources;
    } cases[] = {
        {u"traße"_qs, u"TRASSE"_qs, {0, 1, 2, 3, 3, 4}},
        {u"traße und Fuß"_qs, u"TRASSE UND FUSS"_qs, {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12}},
        {u"甲乙"_qs, u"丙丁"_qs, {0, 1}},
        {u"ab"_qs, u"xaby"_qs, {0, 0, 1, 1}},
        {u"abc"_qs, u"b"_qs, {1}},
        {u"abc"_qs, QString(), {}},
        {QString(), u"abc"_qs, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaced.toStdString() + " -> " + c.written.toStdString());
        EXPECT_EQ(replacedCharacters(c.replaced, c.written), c.sources);
    }
    const std::vector<qsizetype> shares = replacedCharacters(QString(1000, u'a'), QString(3000, u'b'));
    EXPECT_EQ(shares.front(), 0);
    EXPECT_EQ(shares[1500], 500);
    EXPECT_EQ(shares.back(), 999);
}
