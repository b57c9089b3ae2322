#pragma once
// A printer that exists only in memory: it records every operation asked of it and keeps the
// pages of each job as images of the printable area.

#include "printer.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>

class MemoryPrinter : public Printer {
public:
    struct Device {
        QString name;
        QList<QPageSize> pageSizes; // the first is the paper in force at first
        int defaultPaper = 0; // where the device's default paper stands among them
    };

    // The first device is the default; with none, no printer is installed. The printable margins
    // are the ones its driver reports, on every paper.
    explicit MemoryPrinter(QList<Device> devices = {standardDevice()}, int dotsPerInch = 100,
                           QMarginsF printableMarginsMm = {5, 4, 5, 6});
    ~MemoryPrinter() override;

    static Device standardDevice();

    QStringList calls; // "Name" or "Name=value", in order
    QList<QList<QImage>> jobs; // the pages of every job ended
    int copiesInForce = 1;
    PrinterColorMode colorModeInForce = PrinterColorMode::Color;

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
    void record(const QString& call) override;

private:
    const Device* deviceNamed(const QString& deviceName) const;
    void beginPage();

    QList<Device> devices_;
    int dotsPerInch_;
    QMarginsF printableMarginsMm_;
    QPageLayout layout_;
    QList<QImage> pages_;
    QPainter painter_;
};
