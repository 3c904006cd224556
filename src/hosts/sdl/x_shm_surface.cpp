/*
 * Shares an image's memory with a local X server, so that SDL draws into it and the server copies
 * from it without the pixels passing through the connection. `make` checks that the window allows
 * this, `make_image` builds the shared segment with its X image and SDL surface, and `free_image`
 * undoes that. Drawing goes in turns: `surface` hands out the memory once the server has finished
 * with the last frame, and `send` queues the changed areas and notes the request to wait for. The
 * X connection and window belong to SDL, so this object has to go before they do.
 */
#include "hosts/sdl/x_shm_surface.h"

#include <SDL_syswm.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace plim::sdl {

struct XShmSurface::Connection {
    ::Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};

// One segment of memory seen three ways: by the server through `segment`, by Xlib through `image`
// and by SDL through `surface`. Neither of the last two owns the pixels.
struct XShmSurface::Image {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    SDL_Surface* surface = nullptr;
    bool attached = false;
    // The request that sent the last areas; the memory is free again once the server is past it.
    unsigned long last_sent = 0;
};

namespace {

// Whether the display's connection is a local socket, where the server can share memory.
bool local_display(::Display* display) {
    const char* name = DisplayString(display);
    // ":0" and "unix:0" are local; "host:0" and "localhost:10.0" are not, as they name a network
    // connection.
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

}  // namespace

std::unique_ptr<XShmSurface> XShmSurface::make(SDL_Window* sdl_window) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the structure the caller has, so it must be
    // filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    auto connection = std::make_unique<Connection>();
    connection->display = info.info.x11.display;
    connection->window = info.info.x11.window;
    if (!local_display(connection->display) || !XShmQueryExtension(connection->display)) {
        return nullptr;
    }
    XWindowAttributes attributes{};
    // The colour masks have to match the RGB888 surface made in `make_image`, or red and blue,
    // say, would come out exchanged.
    if (!XGetWindowAttributes(connection->display, connection->window, &attributes) ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) ||
        attributes.visual->red_mask != 0xFF0000 || attributes.visual->green_mask != 0x00FF00 ||
        attributes.visual->blue_mask != 0x0000FF) {
        return nullptr;
    }
    connection->visual = attributes.visual;
    connection->depth = attributes.depth;
    connection->gc = XCreateGC(connection->display, connection->window, 0, nullptr);
    if (!connection->gc) {
        return nullptr;
    }
    // From here the surface owns the graphics context, so a failure below releases it through the
    // destructor.
    std::unique_ptr<XShmSurface> surface(new XShmSurface(sdl_window, std::move(connection)));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdl_window, &width, &height);
    if (!surface->make_image(width, height)) {
        return nullptr;
    }
    return surface;
}

XShmSurface::XShmSurface(SDL_Window* window, std::unique_ptr<Connection> connection)
    : window_(window), connection_(std::move(connection)) {}

XShmSurface::~XShmSurface() {
    // The image goes first, since detaching it still needs the connection.
    free_image();
    XFreeGC(connection_->display, connection_->gc);
}

bool XShmSurface::make_image(int width, int height) {
    // The old image goes before the new one is tried, so after a failure there is none, and
    // pointers to the old SDL surface are dead either way.
    free_image();
    if (width <= 0 || height <= 0) {
        return false;
    }
    auto image = std::make_unique<Image>();
    ::Display* display = connection_->display;
    // Made without memory at first: Xlib works out the length of a row, which the size of the
    // segment depends on.
    image->image = XShmCreateImage(
        display, connection_->visual, static_cast<unsigned>(connection_->depth), ZPixmap, nullptr,
        &image->segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image->image || image->image->bits_per_pixel != 32 ||
        image->image->byte_order != LSBFirst) {
        if (image->image) {
            XDestroyImage(image->image);
        }
        return false;
    }
    // Rows may be padded, so the size comes from Xlib's row length. At 640 x 480 with 2560 bytes a
    // row it is 1,228,800 bytes.
    const auto bytes =
        static_cast<std::size_t>(image->image->bytes_per_line) * static_cast<std::size_t>(height);
    image->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* memory = image->segment.shmid < 0 ? nullptr : shmat(image->segment.shmid, nullptr, 0);
    // `shmat` reports failure as -1, not null; null here means that `shmget` failed and there is
    // no segment to remove.
    if (memory == nullptr || memory == reinterpret_cast<void*>(-1)) {
        if (image->segment.shmid >= 0) {
            shmctl(image->segment.shmid, IPC_RMID, nullptr);
        }
        XDestroyImage(image->image);
        return false;
    }
    image->segment.shmaddr = static_cast<char*>(memory);
    image->image->data = image->segment.shmaddr;
    image->segment.readOnly = False;
    // Attached through XCB, whose answer says whether the server could share the memory, where
    // Xlib would end the program on the error.
    xcb_connection_t* xcb = XGetXCBConnection(display);
    const xcb_shm_seg_t segment = xcb_generate_id(xcb);
    // Waits for the server's answer, a round trip paid once for each image and not for each frame.
    xcb_generic_error_t* error = xcb_request_check(
        xcb,
        xcb_shm_attach_checked(xcb, segment, static_cast<std::uint32_t>(image->segment.shmid), 0));
    // Freed once both sides have let go of it, even if the program ends without a word.
    shmctl(image->segment.shmid, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(image->segment.shmaddr);
        // The memory has just been unmapped; cleared so that XDestroyImage finds no pointer to it.
        image->image->data = nullptr;
        XDestroyImage(image->image);
        return false;
    }
    // Xlib's later calls name the segment by the id that XCB generated, as both work on the same
    // connection.
    image->segment.shmseg = segment;
    image->attached = true;
    image->surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image->segment.shmaddr, width, height, 32,
                                           image->image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
    // Stored before the surface is checked, so that `free_image` can undo the attachment if SDL
    // made none.
    image_ = std::move(image);
    if (!image_->surface) {
        free_image();
        return false;
    }
    return true;
}

// Does nothing when there is no image, and copes with one whose SDL surface is missing.
void XShmSurface::free_image() {
    if (!image_) {
        return;
    }
    if (image_->surface) {
        SDL_FreeSurface(image_->surface);
    }
    if (image_->attached) {
        XShmDetach(connection_->display, &image_->segment);
        XSync(connection_->display, False);  // the server lets go before the memory goes
        shmdt(image_->segment.shmaddr);
    }
    image_->image->data = nullptr;
    XDestroyImage(image_->image);
    image_.reset();
}

picture::Size XShmSurface::size() {
    picture::Size size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

SDL_Surface* XShmSurface::surface() {
    const picture::Size now = size();
    // A changed window size means a new image. It starts with `last_sent` at 0, so the wait below
    // is not needed for it.
    if (!image_ || image_->surface->w != now.width || image_->surface->h != now.height) {
        if (!make_image(now.width, now.height)) {
            return nullptr;
        }
    }
    // The server may still be reading the memory. If the last areas went out as request 500 and it
    // is known to have handled 498, XSync waits for the rest; once an event or reply has shown
    // 500, there is no wait.
    if (LastKnownRequestProcessed(connection_->display) < image_->last_sent) {
        XSync(connection_->display, False);
    }
    return image_->surface;
}

bool XShmSurface::send(std::span<const SDL_Rect> areas) {
    if (!image_) {
        return false;
    }
    for (const SDL_Rect& area : areas) {
        // Source and target positions are the same, as the image covers the whole window. The
        // final False asks for no completion event; `surface` goes by request numbers instead.
        XShmPutImage(connection_->display, connection_->window, connection_->gc, image_->image,
                     area.x, area.y, area.x, area.y, static_cast<unsigned>(area.w),
                     static_cast<unsigned>(area.h), False);
    }
    // NextRequest is the number the next request will get, so one less is the last area sent:
    // three areas sent as 120, 121 and 122 leave it at 123, and 122 is kept.
    image_->last_sent = NextRequest(connection_->display) - 1;
    // Pushes the requests out of Xlib's buffer without waiting for an answer, so true means sent,
    // not yet shown.
    XFlush(connection_->display);
    return true;
}

}  // namespace plim::sdl
