#pragma once
// Window tests on the formatted letter: written as an RTF file in the test's folder before each
// test, with its look and shape as the RTF reader gives them.

#include "platform/richtextbox.h"
#include "support/files.h"
#include "support/formattedletter.h"
#include "support/mainwindowtest.h"
#include "support/recordingsound.h"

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

    QString letterPath;
    std::string letterLook;
    std::string letterShape;
    RecordingSound sound;
};
