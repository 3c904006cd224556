#include "hosts/sdl/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace plim::sdl {
namespace {

// Xlib's handler takes no context of ours, so the one action lives here while a DisplayLoss does.
std::function<void()>* loss_action = nullptr;
XIOErrorHandler previous_handler = nullptr;

int on_io_error(Display*) {
    if (loss_action) {
        (*loss_action)();
    }
    std::fputs("plim: lost the connection to the display (the X server went away)\n", stderr);
    std::fflush(stderr);
    // Nothing of the window can be closed any more; the files are written.
    _exit(1);
}

}  // namespace

DisplayLoss::DisplayLoss(std::function<void()> on_loss) {
    loss_action = new std::function<void()>(std::move(on_loss));
    previous_handler = XSetIOErrorHandler(&on_io_error);
}

DisplayLoss::~DisplayLoss() {
    XSetIOErrorHandler(previous_handler);
    delete loss_action;
    loss_action = nullptr;
}

}  // namespace plim::sdl
