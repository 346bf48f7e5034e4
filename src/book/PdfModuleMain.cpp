// The PDF module: the only code that links the PDF library.
#include "book/PdfModule.h"
#include "common/ModuleExport.h"

#include <QPdfDocument>

namespace {

// Passes each call straight to one QPdfDocument, a public member so that Open can load it and read
// its error.
class QtPdf final : public PdfDocument {
public:
    int PageCount() const override { return document_.pageCount(); }
    QSizeF PagePointSize(int page) const override { return document_.pagePointSize(page); }
    QImage Render(int page, QSize size) override { return document_.render(page, size); }
    QPdfDocument document_;
};

std::unique_ptr<PdfDocument> Open(QIODevice* device, const QString& password, PdfOpenError* error) {
    auto pdf = std::make_unique<QtPdf>();
    // Set before load, because load is where an encrypted document is unlocked.
    pdf->document_.setPassword(password);
    pdf->document_.load(device);
    switch (pdf->document_.error()) {
    // No error is not enough: a load that has not reached Ready counts as Unknown.
    case QPdfDocument::Error::None:
        *error = pdf->document_.status() == QPdfDocument::Status::Ready ? PdfOpenError::None
                                                                          : PdfOpenError::Unknown;
        break;
    case QPdfDocument::Error::FileNotFound: *error = PdfOpenError::FileNotFound; break;
    case QPdfDocument::Error::IncorrectPassword: *error = PdfOpenError::IncorrectPassword; break;
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        *error = PdfOpenError::UnsupportedSecurityScheme;
        break;
    default: *error = PdfOpenError::Unknown; break;
    }
    if (*error != PdfOpenError::None) return nullptr;
    return pdf;
}

} // namespace

// C linkage keeps the exported name plain, to match kPdfModuleSymbol. The table and the documents'
// code live in this module, so it must stay loaded while either is in use.
extern "C" FOLVANE_EXPORT const FolvanePdfModule* folvane_pdf() {
    static constexpr FolvanePdfModule kModule{Open};
    return &kModule;
}
