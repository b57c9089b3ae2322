// Feeds arbitrary bytes to the RTF reader, then writes what it read and reads that again.
// Run: rtf_fuzz -dict=tests/fuzz/rtf.dict CORPUS_DIR tests/fixtures/rtf
#include "platform/rtf/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Pictures need the GUI side of Qt; no display is needed for it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTextDocument document;
    Rtf::read(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &document);
    QTextDocument again;
    Rtf::read(Rtf::write(&document), &again);
    return 0;
}
