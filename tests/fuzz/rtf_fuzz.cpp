// Feeds arbitrary bytes to the RTF reader, writes what it read and reads that again: the second
// document must be the first (text, formats, pictures and what is kept of pictures), and written
// again it must give the same bytes. Any difference aborts, so the fuzzer keeps the input.
// Run: rtf_fuzz -dict=tests/fuzz/rtf.dict CORPUS_DIR tests/fixtures/rtf
#include "support/rtf_test_util.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    const QString fault
        = RtfTest::fixpointFault(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
