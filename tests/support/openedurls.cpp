/*
 * While it lives, this object handles the file, mailto, https and http schemes, so URLs that
 * QDesktopServices opens are collected in urls.
 */
#include "openedurls.h"

#include <QDesktopServices>

namespace {
const char* const Schemes[] = {"file", "mailto", "https", "http"};
}

OpenedUrls::OpenedUrls()
{
    for (const char* scheme : Schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

OpenedUrls::~OpenedUrls()
{
    for (const char* scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void OpenedUrls::open(const QUrl& url) { urls << url; }
