/*
 * Sorts SDL's events into two kinds of work. Keys, clicks, pointer moves, quitting and going away
 * are left in the inbox for the program to read later, while window, texture and sound device
 * changes are carried out on the spot. Window events go on to a second switch of their own, and
 * other events are ignored.
 */
#include "hosts/sdl/window_events.h"

#include "hosts/sdl/key_mapping.h"

namespace plim::sdl {

void WindowEvents::handle(const SDL_Event& event, realtime::Inbox& inbox) {
    switch (event.type) {
        case SDL_QUIT:
            inbox.quit_exit_code = 0;
            break;
        case SDL_KEYDOWN:
            // Repeats are dropped before either use of the key, so holding the full-screen key
            // down toggles once and a held game key is entered once.
            if (event.key.repeat != 0) {
                break;
            }
            if (toggles_fullscreen(event.key.keysym)) {
                window_.toggle_fullscreen();
            } else {
                inbox.keys.push_back(machine_key(event.key.keysym));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            inbox.clicked = true;
            break;
        case SDL_MOUSEMOTION:
            // Without a result the inbox keeps its earlier pointer; with one, the newest position
            // replaces it.
            if (const auto moved = window_.pointer_moved(event.motion.x, event.motion.y)) {
                inbox.pointer = moved;
                // SDL moves the mouse for a finger on a touch screen too, and says so.
                inbox.touched = inbox.touched || event.motion.which == SDL_TOUCH_MOUSEID;
            }
            break;
        case SDL_WINDOWEVENT:
            handle_window_event(event.window, inbox);
            break;
        case SDL_AUDIODEVICEREMOVED:
            // Removed capture devices (microphones) are of no concern to the player's sound.
            if (event.adevice.iscapture == 0) {
                sound_.device_removed(event.adevice.which, err_);
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            // After a device reset the textures themselves are lost; after a targets reset, below,
            // just their contents are, so a repaint is enough.
            window_.recreate_textures();
            break;
        case SDL_RENDER_TARGETS_RESET:
            window_.repaint_all();
            break;
        default:
            break;
    }
}

void WindowEvents::handle_window_event(const SDL_WindowEvent& event, realtime::Inbox& inbox) {
    switch (event.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            inbox.went_away = true;
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            window_.display_changed();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // The picture moved, or the window went to or from the full screen.
            window_.resized();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            window_.repaint_all();
            break;
        default:
            break;
    }
}

}  // namespace plim::sdl
