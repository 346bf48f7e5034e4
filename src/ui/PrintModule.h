#pragma once

#include <functional>

class QPaintDevice;
class QWidget;

// Printing lives in a module of its own, loaded at the first print or page
// set-up: the print support library is mapped by no start that never
// prints. Module and program are built together, so the interface speaks
// C++.
class PrintSession {
public:
    virtual ~PrintSession() = default;
    // The page set-up dialog, over parent.
    virtual void Setup(QWidget* parent) = 0;
    // The print dialog (or its preview), which has paint draw each page.
    virtual void Print(QWidget* parent, bool preview, const std::function<void(QPaintDevice&)>& paint) = 0;
};

// The module's one symbol: a new session, its printer kept for the run.
using PrintSessionMaker = PrintSession* (*)();
inline constexpr char kPrintSymbol[] = "folvane_print";

// A new session, the module loaded on the first call; nullptr when the
// module is missing.
PrintSession* NewPrintSession();
