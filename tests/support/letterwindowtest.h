#pragma once
// Window tests on the formatted letter: written as an RTF file in the test's folder before each
// test, with its look and shape as the RTF reader gives them.

#include "platform/richtextbox.h"
#include "support/files.h"
#include "support/formattedletter.h"
#include "support/mainwindowtest.h"
#include "support/recordingsound.h"

#include <QTest>
#include <string>

class LetterWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        letterPath = workFile(QStringLiteral("通知.rtf"));
        writeLetter(letterPath);
        RichTextBox read;
        read.LoadFile(letterPath);
        letterLook = lookOf(*read.document());
        letterShape = shapeOf(*read.document());
    }

    // The letter as written, opened from the command line.
    void openLetter()
    {
        writeLetter(letterPath);
        openWindow(u'"' + letterPath + u'"');
        ASSERT_EQ(doc().Text(), LetterText);
    }

    // A tool run on the letter just opened, on the whole text where selectAll, each of its
    // questions answered 是.
    void runOnTheLetter(ToolId tool, bool selectAll, int questions)
    {
        openLetter();
        if (selectAll)
            QTest::keyClick(&doc(), Qt::Key_A, Qt::ControlModifier);
        for (int i = 0; i < questions; ++i)
            prompts.answer(MsgBoxResult::Yes);
        click(tool);
    }

    QString letterPath;
    std::string letterLook;
    std::string letterShape;
    RecordingSound sound;
};
