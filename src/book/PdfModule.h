#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

class QIODevice;

// The PDF library lives in a module of its own, loaded when the first PDF
// is opened: it and what it pulls in (a network module, Kerberos, OpenJPEG
// with OpenMP) cost every start-up several milliseconds. Module and program
// are built together, so the interface speaks C++.

// One open document; used by one thread at a time.
class PdfDocument {
public:
    virtual ~PdfDocument() = default;
    virtual int PageCount() const = 0;
    // The page's size in points; empty when the page cannot be had.
    virtual QSizeF PagePointSize(int page) const = 0;
    // The page drawn at size pixels, as the library gives it (alpha where
    // nothing was painted).
    virtual QImage Render(int page, QSize size) = 0;
};

enum class PdfOpenError { None, FileNotFound, IncorrectPassword, UnsupportedSecurityScheme, Unknown };

struct FolvanePdfModule {
    // Opens a document read from device as it is needed (the device stays
    // open while the document is); nullptr with the error otherwise.
    std::unique_ptr<PdfDocument> (*open)(QIODevice* device, const QString& password, PdfOpenError* error);
};
inline constexpr char kPdfModuleSymbol[] = "folvane_pdf";
