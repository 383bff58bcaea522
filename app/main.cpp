#include <QApplication>
#include <iostream>

#include "retry_loop.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Between the two windows none is open; that is no reason to stop.
    QApplication::setQuitOnLastWindowClosed(false);
    RunInputs inputs;
    runRetryLoop(inputs, std::cerr);
    return 0;
}
