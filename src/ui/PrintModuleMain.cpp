// The print module: the only code that links the print support library.
#include "ui/PrintModule.h"
#include "common/ModuleExport.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// One screen pixel to one printer dot; the printer set up once is kept.
class Session final : public PrintSession {
public:
    void Setup(QWidget* parent) override { QPageSetupDialog(&printer_, parent).exec(); }

    void Print(QWidget* parent, bool preview, const std::function<void(QPaintDevice&)>& paint) override {
        if (preview) {
            QPrintPreviewDialog dialog(&printer_, parent);
            QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                             [&paint](QPrinter* target) { paint(*target); });
            dialog.exec();
        } else {
            QPrintDialog dialog(&printer_, parent);
            if (dialog.exec() == QDialog::Accepted) paint(printer_);
        }
    }

private:
    QPrinter printer_{QPrinter::ScreenResolution};
};

} // namespace

extern "C" FOLVANE_EXPORT PrintSession* folvane_print() {
    return new Session;
}
