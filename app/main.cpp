#include <QApplication>
#include <csignal>
#include <iostream>

#include "retry_loop.h"

int main(int argc, char** argv) {
    // A file-size limit then fails a save with a reason on stderr, instead of
    // killing the program with its windows.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // Between the two windows none is open; that is no reason to stop.
    QApplication::setQuitOnLastWindowClosed(false);
    RunInputs inputs;
    runRetryLoop(inputs, std::cerr);
    return 0;
}
