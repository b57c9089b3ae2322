#pragma once
// The system's printers, reached through CUPS. A job is drawn into a file of its own and sent to
// the current printer's queue when it ends, under the job's name; a job dropped is never sent.

#include "printer.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <memory>

class SystemPrinter : public Printer {
public:
    SystemPrinter();
    ~SystemPrinter() override;

protected:
    QStringList installedPrinters() const override;
    std::optional<QList<QPageSize>> pageSizesOf(const QString& deviceName) const override;
    std::optional<QPageSize> defaultPageSizeOf(const QString& deviceName) const override;
    void usePrinter(const QString& deviceName) override;
    bool usePageSize(const QPageSize& size) override;
    bool useOrientation(PrinterOrientation orientation) override;
    QPageLayout pageLayout() const override;
    int resolution() const override;
    void useCopies(int copies) override;
    void useColorMode(PrinterColorMode mode) override;
    QPainter& beginJob() override;
    void startNewPage() override;
    void finishJob() override;
    void dropJob() override;

private:
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
    std::unique_ptr<QTemporaryFile> jobFile_;
};
