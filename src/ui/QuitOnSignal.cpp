#include "ui/QuitOnSignal.h"

#include "app/Process.h"

#ifndef _WIN32
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};
bool g_terminationRequested = false;

void OnSignal(int) {
    // The main loop may be waiting for a page being decoded ahead.
    EndDecodeWaits();
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

void QuitOnTerminationSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier =
        new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        g_terminationRequested = true;
        // Closes the windows as a quit does once the main loop runs; then
        // ends every running event loop, a start-up message box's included
        // (quit does nothing before the main loop), and those started after
        // this return at once.
        QCoreApplication::quit();
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

bool TerminationRequested() {
    return g_terminationRequested;
}
#else
void QuitOnTerminationSignals() {}
bool TerminationRequested() {
    return false;
}
#endif
