/*
 * A hidden window whose timer, started on load, calls ShowDateTime every ten seconds.
 */
#include "shell/controls_window.h"

#include "shell/main_window.h"

#include <QTimer>

wndControls::wndControls() : Form(FormKind::TopLevel) {
    Timer = new QTimer(this);
    Timer->setInterval(10000);
    connect(Timer, &QTimer::timeout, this, [] { ShowDateTime(); });
}

void wndControls::formLoad() {
    Timer->start();
}
